// What the data grid and the drop-down list share: rows and columns on the screen, scrolling, the current cell, and
// the keys and mouse gestures that move, size and select. It knows nothing of what the cells hold.
#pragma once

#include <memory>

#include "controls/grid/axis_layout.h"
#include "controls/grid/extents.h"
#include "controls/grid/grid_types.h"
#include "platform/ui/control.h"

class QAbstractScrollArea;
class QTimer;

namespace pelmora {

class CellTextPainter;

class GridCore : public TCustomControl {
  PELMORA_CLASS(GridCore, TCustomControl);

 public:
  GridCore();
  ~GridCore() override;

  /// The counts include the fixed cells and are at least 1.
  int ColCount() const { return col_count_; }
  int RowCount() const { return row_count_; }
  virtual void SetColCount(int count);
  virtual void SetRowCount(int count);
  /// A change puts the grid back to its first cell. Raises unless the value is below the count.
  int FixedCols() const { return fixed_cols_; }
  int FixedRows() const { return fixed_rows_; }
  void SetFixedCols(int count);
  void SetFixedRows(int count);

  /// Setting a default drops the sizes that were set one by one.
  int DefaultColWidth() const { return widths_.Default(); }
  int DefaultRowHeight() const { return heights_.Default(); }
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  /// -1 for a hidden column.
  virtual int GetColWidths(int col) const { return widths_[col]; }
  /// The width that the column has when it is shown.
  int GetColWidths2(int col) const { return widths_[col]; }
  virtual void SetColWidths(int col, int width);
  /// -1 for a hidden row.
  virtual int GetRowHeights(int row) const { return IsRowVisible(row) ? heights_[row] : -1; }
  void SetRowHeights(int row, int height);
  bool GetTabStops(int col) const;
  void SetTabStops(int col, bool stops);
  /// Whether the cursor may stop in the column.
  virtual bool IsColVisible(int /*col*/) const { return true; }
  virtual bool IsRowVisible(int /*row*/) const { return true; }

  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions options);
  NOTIFYING_PROPERTY(int, GridLineWidth, InvalidateLayout, 1);
  NOTIFYING_PROPERTY(TColor, FixedColor, InvalidateGrid, clBtnFace);
  /// Whether the grid paints backgrounds, selection and focus before DrawCell.
  NOTIFYING_PROPERTY(bool, DefaultDrawing, InvalidateGrid, true);
  NOTIFYING_PROPERTY(TScrollStyle, ScrollBars, ApplyFrame, ssBoth);
  NOTIFYING_PROPERTY(TBorderStyle, BorderStyle, ApplyFrame, bsSingle);

  // The current cell. A move that OnSelectCell refuses changes nothing.
  int Col() const { return current_.X; }
  int Row() const { return current_.Y; }
  void SetCol(int col);
  void SetRow(int row);
  /// Moves there, brings the cell into view and raises OnClick.
  virtual void FocusCell(int col, int row, bool move_anchor = true);
  void MoveColRow(int col, int row, bool move_anchor, bool show) { MoveCurrent(col, row, move_anchor, show); }
  /// The block between the current cell and the anchor.
  TGridRect Selection() const;
  void SetSelection(const TGridRect& selection);
  /// Steps to the next or previous visible row; without one, `row` stays.
  void MoveToNextRow(int& row, int col = 0) const;
  void MoveToLastRow(int& row, int col = 0) const;

  // The first scrolled cell on the screen.
  int LeftCol() const { return top_left_.X; }
  int TopRow() const { return top_left_.Y; }
  void SetLeftCol(int col) { MoveTopLeft(col, TopRow()); }
  void SetTopRow(int row) { MoveTopLeft(LeftCol(), row); }
  /// How many scrolled cells are shown whole.
  int VisibleColCount() const { return ColumnLayout().WholeCount(); }
  int VisibleRowCount() const { return RowLayout().WholeCount(); }
  int GridWidth() const { return ColumnLayout().CellsEnd(); }
  int GridHeight() const { return RowLayout().CellsEnd(); }
  /// In client pixels, without the lines; empty for what is not on the screen.
  QRect CellRect(int col, int row) const { return BoxRect(col, row, col, row); }
  QRect BoxRect(int left, int top, int right, int bottom) const;
  /// The cell at a client point, or (-1, -1).
  TGridCoord MouseCoord(int x, int y) const;
  void MouseToCell(int x, int y, int& col, int& row) const;
  /// Whether a size or a place is being dragged, or a press at that point would start sizing.
  bool Sizing(int x, int y) const;

  /// The cells, the size and the cursor go along.
  void MoveColumn(int from, int to);
  void MoveRow(int from, int to);
  virtual void DeleteColumn(int col);
  virtual void DeleteRow(int row);

  /// Repaints soon. It costs next to nothing, so there is no call for a smaller part.
  void InvalidateGrid();
  /// The same after a change in which rows or columns are shown: the scroll bars follow too.
  void InvalidateLayout();

  void KeyDown(int& key, TShiftState shift) override;
  bool WantsKey(int key, TShiftState shift) const override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int delta, QPoint position) override;

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;
  TNotifyEvent OnTopLeftChanged;

 protected:
  /// Where a key takes the cursor and the view, before both are limited to the grid.
  struct KeyTarget {
    TGridCoord current;
    TGridCoord top_left;
    bool move_anchor = true;
  };

  TGridAxisDrawInfo ColumnLayout() const;
  TGridAxisDrawInfo RowLayout() const;
  /// The client size; it is also known before the grid is first shown.
  QSize ViewSize() const;
  /// Pixels below the rows that the subclass paints itself.
  virtual int BottomBandHeight() const { return 0; }
  /// False promises that every scrolled row is visible, which spares asking them all.
  virtual bool MayHideRows() const { return false; }
  virtual int LastSelectableRow() const { return RowCount() - 1; }
  /// Whether the current cell takes typed text.
  virtual bool IsEditing() const { return options_.Has(goEditing); }

  virtual void MoveCurrent(int col, int row, bool move_anchor, bool show) = 0;
  virtual bool SelectCell(int col, int row);
  /// Only sets the current cell and the anchor.
  void PlaceCursor(TGridCoord cell, bool move_anchor);
  /// Back to the first scrolled cell, without events.
  virtual void ResetPosition();
  void MoveAnchor(TGridCoord cell);
  void ClampInView(TGridCoord cell);
  void MoveTopLeft(int left, int top);
  /// Sets one option without the consequences of SetOptions.
  void PutOption(TGridOption option, bool on) { options_.Put(option, on); }
  virtual void FindKeyTarget(int& key, TShiftState shift, KeyTarget& target);
  TGridState GridState() const { return drag_.state; }
  /// Where the mouse last was in the client area.
  QPoint MousePosition() const { return mouse_; }
  /// The column whose right border lies at that point of the header, or -1.
  int ColumnBorderAt(QPoint point) const;
  virtual TCursor CursorAt(QPoint point) const;
  /// A left press on a cell. True ends the handling of the press.
  virtual bool PressCell(TGridCoord cell, TShiftState shift);
  virtual void PressEditableCell(TGridCoord cell);
  /// The user has let go of a column's border, or of the column itself.
  virtual void ColumnSized(int col, int width) { SetColWidths(col, width); }
  virtual void ColumnDragged(int from, int to) { MoveColumn(from, to); }

  virtual void DrawCell(QPainter& painter, int col, int row, QRect rect, TGridDrawState state) = 0;
  /// Paints the bottom band.
  virtual void DrawBCells(QPainter& /*painter*/, const TGridDrawInfo& /*layout*/) {}
  QColor BackgroundColor() const;
  CellTextPainter& TextPainter() { return *text_painter_; }

  virtual void SizeChanged(int /*old_col_count*/, int /*old_row_count*/) {}
  virtual void ColWidthsChanged() { InvalidateLayout(); }
  virtual void RowHeightsChanged() { InvalidateLayout(); }
  virtual void OptionsChanged() {}
  virtual void TopLeftChanged() {}
  /// The scroll bars have caught up with a change of the layout.
  virtual void LayoutUpdated() {}
  virtual void ColumnMoved(int from, int to) { OnColumnMoved(this, from, to); }
  virtual void RowMoved(int from, int to) { OnRowMoved(this, from, to); }

  void Paint(QPainter& painter) override;
  void Resize() override;
  bool WidgetEvent(QWidget& receiver, QEvent& event) override;
  void DefaultKeyDown(int& key, TShiftState shift) override;
  void FocusChanged(bool focused) override;

 private:
  /// A gesture with the left button held.
  struct Drag {
    TGridState state = gsNormal;
    int index = -1;   ///< the row or column being sized or moved
    int target = -1;  ///< where it would be moved to
    int offset = 0;   ///< from the mouse to the sizing line
  };

  /// The first scrolled cells that a scroll bar's positions stand for.
  struct ScrollStops {
    int first = 0;
    std::vector<int> listed;  ///< empty when they are simply `first`, `first` + 1, …

    int Cell(int position) const;
    int Position(int cell) const;
  };

  QAbstractScrollArea& Area() const;
  void ApplyFrame();
  void ChangeSize(int col_count, int row_count);
  void SetSizeList(const std::vector<int>& sizes, bool of_columns);

  void UpdateScrollRange();
  int SetScrollRange(Qt::Orientation orientation, const TGridAxisDrawInfo& axis, ScrollStops& stops);
  void UpdateScrollPositions();
  void ScrollBarMoved();
  bool ScrollsByPixels() const { return col_count_ == 1; }

  void FindCtrlKeyTarget(int key, KeyTarget& target) const;
  void FindTabTarget(bool backwards, KeyTarget& target) const;
  void GoTo(KeyTarget target);

  Drag CalcSizingState(QPoint point) const;
  void BeginGesture(const Drag& drag);
  void FollowMouse();
  void TimedScroll();
  void EndGesture();
  void CancelGesture();

  void DrawLines(QPainter& painter, const TGridDrawInfo& layout) const;
  void DrawCells(QPainter& painter, const TGridDrawInfo& layout);
  void DrawGesture(QPainter& painter, const TGridDrawInfo& layout) const;

  int col_count_ = 1;
  int row_count_ = 5;
  int fixed_cols_ = 0;
  int fixed_rows_ = 1;
  Extents widths_{64};
  Extents heights_{24};
  std::vector<char> skipped_by_tab_;
  TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goThumbTracking};
  TGridCoord current_{0, 1};
  TGridCoord anchor_{0, 1};
  TGridCoord top_left_{0, 1};
  int col_offset_ = 0;  ///< a single column scrolls by pixels
  ScrollStops col_stops_;
  ScrollStops row_stops_;
  Drag drag_;
  QPoint mouse_;
  int wheel_rest_ = 0;
  QTimer* scroll_timer_;
  std::unique_ptr<CellTextPainter> text_painter_;
  bool repaint_pending_ = false;
  bool layout_pending_ = false;
  bool setting_scroll_bars_ = false;
};

}  // namespace pelmora
