/*
 * Gives rows with children the assembly icon and others the part icon, then has the grid build the
 * row parents, even where no tree column exists and the icons are skipped.
 */
#include "planning/tree_outline.h"

#include <algorithm>
#include <vector>

#include "controls/grid/data_grid.h"

namespace pelmora {
namespace {

enum TreeIcon { kAssemblyIcon = 0, kPartIcon = 1 };

}  // namespace

void ShowBranches(TkvGrid& tree) {
  // Index 0 stands for row 1; max prevents a negative size.
  std::vector<int> levels(std::max(tree.GetMaxPos() - 1, 0));
  for (int row = 1; row < tree.GetMaxPos(); ++row) levels[row - 1] = tree.RowLevels(row);
  ShowBranches(tree, levels);
}

void ShowBranches(TkvGrid& tree, std::span<const int> levels) {
  const bool shows_tree = tree.FindColumn(tree.TreeCol()) >= 0;
  for (size_t at = 0; shows_tree && at < levels.size(); ++at) {
    const int row = static_cast<int>(at) + 1;
    tree.SetTreeIcon(row, tree.RowHasChildren(row) ? kAssemblyIcon : kPartIcon);
  }
  tree.BuildRowParents();
}

}  // namespace pelmora
