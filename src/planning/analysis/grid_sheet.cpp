/*
 * Lets the engine write to a grid as to a plain sheet, keeping spare rows while it grows. The
 * destructor trims them and refreshes outline and totals, so a GridSheet must be gone before other
 * code relies on those. ShowOutline reads levels through a sheet of its own.
 */
#include "planning/analysis/grid_sheet.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "planning/tree_outline.h"
#include "platform/ui/error_boundary.h"

namespace pelmora {

GridSheet::GridSheet(TkvGrid& grid) : Sheet(grid, grid.GetMaxPos()), grid_(grid), quiet_(grid) {}

GridSheet::~GridSheet() {
  // This also ends the recursion: the sheet that ShowOutline creates never grows, so its
  // destructor does not call ShowOutline again.
  if (!has_grown_) return;
  Guarded([this] {
    grid_.SetRowCount(End() + 1);
    if (!grid_.TreeCol().isEmpty()) ShowOutline(grid_);
    grid_.UpdateTotals();
  });
}

void GridSheet::MakeRoomFor(int row) {
  has_grown_ = true;
  // Growing to about double keeps resizes few: row 10 in a full grid makes it 22 rows.
  if (row + 1 >= grid_.RowCount()) grid_.SetRowCount(2 * row + 2);
}

void GridSheet::InsertRow(int row) {
  has_grown_ = true;
  grid_.InsertLine(row - 1, -1);
}

void ShowOutline(TkvGrid& tree) {
  const GridSheet rows(tree);
  // A tree has few levels, which its rows share: the text of each is read once, and a row's id tells its level.
  std::vector<TextPool::Id> ids(std::max(rows.End() - 1, 0));
  rows.TextIds(Col::kLevel, 1, ids);
  std::vector<std::pair<TextPool::Id, int>> known;
  std::vector<int> levels(ids.size());
  for (int row = 1; row < rows.End(); ++row) {
    const TextPool::Id id = ids[row - 1];
    auto level = known.begin();
    while (level != known.end() && level->first != id) ++level;
    if (level == known.end()) level = known.insert(known.end(), {id, rows.Level(row)});
    tree.SetRowLevels(row, levels[row - 1] = level->second);
  }
  ShowBranches(tree, levels);
}

bool IsBeingTyped(const TkvGrid& grid, int col, int row) {
  return grid.InEdit() && grid.Col() == col && grid.Row() == row;
}

}  // namespace pelmora
