#include "planning/tree_outline.h"

#include "controls/grid/data_grid.h"

namespace pelmora {
namespace {

enum TreeIcon { kAssemblyIcon = 0, kPartIcon = 1 };

}  // namespace

void ShowBranches(TkvGrid& tree) {
  const bool shows_tree = tree.FindColumn(tree.TreeCol()) >= 0;
  for (int row = 1; shows_tree && row < tree.GetMaxPos(); ++row) {
    tree.SetTreeIcon(row, HasChildren(tree, row) ? kAssemblyIcon : kPartIcon);
  }
  tree.BuildRowParents();
}

bool HasChildren(const TkvGrid& tree, int row) {
  return row + 1 < tree.GetMaxPos() && tree.RowLevels(row + 1) > tree.RowLevels(row);
}

}  // namespace pelmora
