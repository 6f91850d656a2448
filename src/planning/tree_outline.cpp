#include "planning/tree_outline.h"

#include <algorithm>
#include <vector>

#include "controls/grid/data_grid.h"

namespace pelmora {
namespace {

enum TreeIcon { kAssemblyIcon = 0, kPartIcon = 1 };

}  // namespace

void ShowBranches(TkvGrid& tree) {
  std::vector<int> levels(std::max(tree.GetMaxPos() - 1, 0));
  for (int row = 1; row < tree.GetMaxPos(); ++row) levels[row - 1] = tree.RowLevels(row);
  ShowBranches(tree, levels);
}

void ShowBranches(TkvGrid& tree, std::span<const int> levels) {
  const bool shows_tree = tree.FindColumn(tree.TreeCol()) >= 0;
  for (size_t at = 0; shows_tree && at < levels.size(); ++at) {
    const int row = static_cast<int>(at) + 1;
    const bool has_children = at + 1 < levels.size() && levels[at + 1] > levels[at] && !tree.RowBeginsTree(row + 1);
    tree.SetTreeIcon(row, has_children ? kAssemblyIcon : kPartIcon);
  }
  tree.BuildRowParents();
}

bool HasChildren(const TkvGrid& tree, int row) {
  return row + 1 < tree.GetMaxPos() && tree.RowLevels(row + 1) > tree.RowLevels(row) && !tree.RowBeginsTree(row + 1);
}

}  // namespace pelmora
