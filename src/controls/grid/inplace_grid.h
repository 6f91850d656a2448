// The light grid, and the pick list that a combo box drops down.
#pragma once

#include <functional>

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_core.h"

namespace pelmora {

/// A grid without an editor whose fixed rows are never shown. It starts without a current row (Row is -1), and a
/// move to a cell outside the grid is ignored.
class TkvXXCustomGrid : public GridCore {
  PELMORA_CLASS(TkvXXCustomGrid, GridCore);

 public:
  TkvXXCustomGrid();

  void SetColCount(int count) override;
  bool IsRowVisible(int row) const override { return row >= FixedRows(); }
  /// 0 for a hidden row.
  int GetRowHeights(int row) const override { return std::max(GridCore::GetRowHeights(row), 0); }
  /// Kept for form files only.
  PLAIN_PROPERTY(bool, FixedRowVisible, false);

  /// Called at once whenever the current row is set, also to the row it was or to -1.
  std::function<void(int row)> on_row_set;

 protected:
  void MoveCurrent(int col, int row, bool move_anchor, bool show) override;
  void ResetPosition() override;
  void SizeChanged(int old_col_count, int old_row_count) override;
  void OptionsChanged() override;
  void FontChanged() override;
};

/// The light grid with the settings of a pick list.
class TkvXXDrawGrid : public TkvXXCustomGrid {
  PELMORA_CLASS(TkvXXDrawGrid, TkvXXCustomGrid);

 public:
  /// When not empty, only the rows whose cell in VisibleCol begins with it are shown.
  NOTIFYING_PROPERTY(QString, VisibleString, InvalidateLayout);
  NOTIFYING_PROPERTY(int, VisibleCol, InvalidateLayout, 0);
  /// The last column that FindS looks in.
  PLAIN_PROPERTY(int, CompleteCol, 1);
};

using TkvInplaceGridStrings = TStringGridStrings;

/// Row 0 holds the column titles and is hidden; the entries start at row 1. A column is hidden by giving its header
/// cell an object: `SetObjects(col, 0, 1)`.
class TkvInplaceGrid : public TkvXXDrawGrid, public GridCells {
  PELMORA_CLASS(TkvInplaceGrid, TkvXXDrawGrid);

 public:
  int GetColWidths(int col) const override;
  bool IsRowVisible(int row) const override;

  /// The first entry whose cell in `col` begins with `text`, letter case ignored; -1 when there is none.
  int FindStr(const QString& text, int col) const;
  /// The same in the columns 0 to CompleteCol, one after the other; `col` is where it was found, else 0.
  int FindS(const QString& text, int& col) const;
  /// Adds an empty row after `row` and answers its number.
  int InsertLine(int row);
  /// Answers `row`, or -1 when there is no such row.
  int DeleteLine(int row);
  /// Widens the columns to the texts of the rows now in view, up to half the screen. The list also does this by itself
  /// as it is shown, scrolled and filtered.
  void WidenColumns();

  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  /// Both are called from the event loop, after the handling that caused them.
  std::function<void()> on_column_widened;
  std::function<void()> on_released;

 protected:
  bool MayHideRows() const override { return !VisibleString().isEmpty(); }
  void DrawCell(QPainter& painter, int col, int row, QRect rect, TGridDrawState state) override;
  void TopLeftChanged() override { InvalidateLayout(); }
  void LayoutUpdated() override { WidenColumns(); }
  void ColumnMoved(int from, int to) override;
  void RowMoved(int from, int to) override;

  QSize CellCounts() const override { return {ColCount(), RowCount()}; }
  void TextsWritten(int /*first_col*/, int /*end_col*/, int /*row*/) override { InvalidateLayout(); }
  void ObjectWritten() override { InvalidateLayout(); }
  QString AddedBlank() const override { return " "; }

 private:
  void PostNotice(std::function<void()> TkvInplaceGrid::*notice);
};

}  // namespace pelmora
