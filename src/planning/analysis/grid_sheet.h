// A grid as the engine's sheet.
#pragma once

#include "controls/grid/data_grid.h"
#include "planning/engine/sheet.h"

namespace pelmora {

class GridSheet final : public Sheet {
 public:
  explicit GridSheet(TkvGrid& grid);
  /// If rows were added, gives up the spare ones and brings the outline and the totals up to date.
  ~GridSheet();

 private:
  void MakeRoomFor(int row) override;
  void InsertRow(int row) override;
  void RemoveRow(int row) override { grid_.DeleteLine(row); }

  TkvGrid& grid_;
  const GridCells::QuietWrites quiet_;
  bool has_grown_ = false;
};

/// Gives the rows of a tree grid their levels and icons, from their 层级.
void ShowOutline(TkvGrid& tree);

/// Whether the text in that cell is still being typed, so that it may be half a code.
bool IsBeingTyped(const TkvGrid& grid, int col, int row);

/// Whether the grid's column at that position is `col`.
inline bool IsColumn(const TkvGrid& grid, int position, Col col) { return grid.FindColumn(HeaderOf(col)) == position; }

}  // namespace pelmora
