#include "planning/tree_outline.h"

#include "controls/grid/data_grid.h"

namespace pelmora {
namespace {

enum TreeIcon { kAssemblyIcon = 0, kPartIcon = 1 };

}  // namespace

void ShowBranches(TkvGrid& tree) {
  const int tree_col = tree.FindColumn(tree.TreeCol());
  for (int row = 1; tree_col >= 0 && row < tree.GetMaxPos(); ++row) {
    tree.SetIcons(tree_col, row, HasChildren(tree, row) ? kAssemblyIcon : kPartIcon);
  }
  tree.BuildRowParents();
}

bool HasChildren(const TkvGrid& tree, int row) {
  return row + 1 < tree.GetMaxPos() && tree.RowLevels(row + 1) > tree.RowLevels(row);
}

}  // namespace pelmora
