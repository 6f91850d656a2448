/*
 * Keeps the counts, sizes, options, cursor and anchor of a grid consistent with each other. Public
 * setters check their input, change the state, ask for a repaint or new layout, and then tell the
 * subclass through virtual hooks. Cursor moves that may be refused go through MoveCurrent, which
 * the subclass supplies, while PlaceCursor sets the cell without asking. The selection is not
 * stored: it is worked out from the cursor and the anchor, so code that changes either one must
 * keep both inside the counts.
 */
#include "controls/grid/grid_core.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "controls/grid/cell_painting.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kMostCells = 0x7FFFFFD;

void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) throw EInvalidGridOperation::IndexOutOfRange();
}

// The fixed count stays below the full count, so at least one cell is left to scroll. With a count
// of 1 only 0 passes.
void CheckFixedCount(int fixed, int count, const QString& of) {
  if (fixed < 0) throw EInvalidGridOperation::IndexOutOfRange();
  if (fixed >= count) throw EInvalidGridOperation(QString("Fixed %1 count must be less than %1 count").arg(of));
}

}  // namespace

PELMORA_PUBLISH(GridCore) {
  PROPERTY(BorderStyle);
  PROPERTY(ColCount);
  PROPERTY(RowCount);
  PROPERTY(FixedRows);
  PROPERTY(DefaultColWidth);
  PROPERTY(DefaultRowHeight);
  PROPERTY(DefaultDrawing);
  PROPERTY(GridLineWidth);
  PROPERTY(Options);
  PROPERTY(ScrollBars);
  // The count and the default width have to be set before this list: SetSizeList ignores sizes
  // beyond the count, and a default that is set later drops them all.
  publisher.Property(
      "ColWidths", +[](Self& grid) { return grid.widths_.List(); },
      [](Self& grid, const auto& sizes) { grid.SetSizeList(sizes, true); });
  publisher.Property(
      "RowHeights", +[](Self& grid) { return grid.heights_.List(); },
      [](Self& grid, const auto& sizes) { grid.SetSizeList(sizes, false); });
  EVENT(OnDrawCell);
  EVENT(OnSelectCell);
  EVENT(OnColumnMoved);
  EVENT(OnRowMoved);
  EVENT(OnTopLeftChanged);
}

GridCore::GridCore()
    : TCustomControl(std::make_unique<QAbstractScrollArea>()),
      scroll_timer_(new QTimer(Widget())),
      text_painter_(std::make_unique<CellTextPainter>()) {
  constexpr int kScrollIntervalMs = 60;
  SetClicksByMouse(false);
  SetTabStop(true);
  SetSize(320, 120);
  // Moves must arrive without a pressed button too, so that the mouse position is known while
  // hovering.
  Surface()->setMouseTracking(true);
  // Qt no longer clears the background, so Paint has to cover the whole surface.
  Surface()->setAttribute(Qt::WA_OpaquePaintEvent);
  ApplyFrame();
  scroll_timer_->setInterval(kScrollIntervalMs);
  Connect(scroll_timer_, &QTimer::timeout, [this] { TimedScroll(); });
  for (QScrollBar* bar : {Area().horizontalScrollBar(), Area().verticalScrollBar()}) {
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    Connect(bar, &QScrollBar::valueChanged, [this] { ScrollBarMoved(); });
  }
}

// Defined here because the unique_ptr needs the complete CellTextPainter, which the header only
// declares.
GridCore::~GridCore() = default;

// The cast holds because the constructor hands a QAbstractScrollArea to the base class.
QAbstractScrollArea& GridCore::Area() const { return *static_cast<QAbstractScrollArea*>(Widget()); }

void GridCore::ApplyFrame() {
  const auto policy = [this](TScrollStyle bar) {
    return ScrollBars() == bar || ScrollBars() == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  };
  Area().setHorizontalScrollBarPolicy(policy(ssHorizontal));
  Area().setVerticalScrollBarPolicy(policy(ssVertical));
  Area().setFrameShape(BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void GridCore::SetColCount(int count) { ChangeSize(std::max(count, 1), row_count_); }

void GridCore::SetRowCount(int count) { ChangeSize(col_count_, std::max(count, 1)); }

// The size limit is tested before anything changes, so a count that is too large leaves the grid
// as it was. SizeChanged runs before the cursor is brought inside, so an override may still see a
// current cell beyond the new end.
void GridCore::ChangeSize(int col_count, int row_count) {
  if (col_count == col_count_ && row_count == row_count_) return;
  if (std::max(col_count, row_count) > kMostCells) throw EInvalidGridOperation("Grid too large for operation");
  // Done while the old count still stands, against which SetFixedCols checks. It also sends the
  // cursor and the view back to the first scrolled cell.
  if (col_count <= fixed_cols_) SetFixedCols(col_count - 1);
  const int old_col_count = std::exchange(col_count_, col_count);
  const int old_row_count = std::exchange(row_count_, row_count);
  widths_.Truncate(col_count);
  heights_.Truncate(row_count);
  // Cuts flags of removed columns, so that columns added later start as tab stops. The list may be
  // shorter than the count and is not lengthened here.
  if (std::ssize(skipped_by_tab_) > col_count) skipped_by_tab_.resize(col_count);
  // The lower limit is applied last, so the view does not start inside the fixed cells.
  top_left_.X = std::max(std::min(top_left_.X, col_count - 1), fixed_cols_);
  top_left_.Y = std::max(std::min(top_left_.Y, row_count - 1), fixed_rows_);
  InvalidateLayout();
  SizeChanged(old_col_count, old_row_count);

  // A cursor at (4, 9) in a grid cut to 3 columns and 5 rows lands at (2, 4). The anchor goes
  // along, so a change of size also collapses a selected block.
  const TGridCoord inside{std::min(current_.X, col_count_ - 1), std::min(current_.Y, row_count_ - 1)};
  const bool moves = inside != current_;
  // Placed first, so that the cursor is inside the grid even when a handler refuses the cell.
  PlaceCursor(inside, true);
  if (moves) MoveCurrent(inside.X, inside.Y, true, true);
}

void GridCore::SetFixedCols(int count) {
  if (count == fixed_cols_) return;
  CheckFixedCount(count, col_count_, "column");
  fixed_cols_ = count;
  ResetPosition();
}

void GridCore::SetFixedRows(int count) {
  if (count == fixed_rows_) return;
  CheckFixedCount(count, row_count_, "row");
  fixed_rows_ = count;
  ResetPosition();
}

// Sets the cursor directly, so SelectCell is not asked and cannot refuse.
void GridCore::ResetPosition() {
  top_left_ = {fixed_cols_, fixed_rows_};
  PlaceCursor(top_left_, true);
  InvalidateLayout();
}

void GridCore::SetDefaultColWidth(int width) {
  widths_ = Extents(width);
  ColWidthsChanged();
}

void GridCore::SetDefaultRowHeight(int height) {
  heights_ = Extents(height);
  RowHeightsChanged();
}

void GridCore::SetColWidths(int col, int width) {
  CheckIndex(col, col_count_);
  if (width == widths_[col]) return;
  widths_.Set(col, width);
  ColWidthsChanged();
}

void GridCore::SetRowHeights(int row, int height) {
  CheckIndex(row, row_count_);
  if (height == heights_[row]) return;
  heights_.Set(row, height);
  RowHeightsChanged();
}

void GridCore::SetSizeList(const std::vector<int>& sizes, bool of_columns) {
  // Surplus sizes are ignored, and cells beyond a short list keep their size.
  const int count = std::min<int>(sizes.size(), of_columns ? col_count_ : row_count_);
  for (int i = 0; i < count; ++i) of_columns ? SetColWidths(i, sizes[i]) : SetRowHeights(i, sizes[i]);
}

bool GridCore::GetTabStops(int col) const {
  // The flags are stored inverted and only once SetTabStops is called, so a column without an
  // entry is a stop.
  return col < 0 || col >= std::ssize(skipped_by_tab_) || !skipped_by_tab_[col];
}

void GridCore::SetTabStops(int col, bool stops) {
  CheckIndex(col, col_count_);
  skipped_by_tab_.resize(col_count_);
  skipped_by_tab_[col] = !stops;
}

void GridCore::SetOptions(TGridOptions options) {
  // Removed before the comparison, so that passing the same combination again counts as no change.
  if (options.Has(goRowSelect)) options.Exclude(goAlwaysShowEditor);
  if (options == options_) return;
  options_ = options;
  // The anchor depends on the options: without goRangeSelect it joins the cursor, and with
  // goRowSelect it goes to the last column.
  PlaceCursor(current_, false);
  InvalidateLayout();
  OptionsChanged();
}

void GridCore::SetCol(int col) {
  if (col != Col()) FocusCell(col, Row());
}

void GridCore::SetRow(int row) {
  if (row != Row()) FocusCell(Col(), row);
}

void GridCore::FocusCell(int col, int row, bool move_anchor) {
  MoveCurrent(col, row, move_anchor, true);
  Click();
}

bool GridCore::SelectCell(int col, int row) {
  // Stays true unless a handler changes it, so a grid without a handler lets the cursor go
  // anywhere.
  bool can_select = true;
  OnSelectCell(this, col, row, can_select);
  return can_select;
}

void GridCore::PlaceCursor(TGridCoord cell, bool move_anchor) {
  current_ = cell;
  if (move_anchor || !options_.Has(goRangeSelect)) anchor_ = cell;
  // The block runs from the current column to the last one: in 5 columns, a cursor at (0, 3) gets
  // its anchor at (4, 3).
  if (options_.Has(goRowSelect)) anchor_.X = col_count_ - 1;
  InvalidateGrid();
}

// Extends the block while the cursor stays. Without range selection, or while editing, the cursor
// itself moves instead.
void GridCore::MoveAnchor(TGridCoord cell) {
  if (!options_.Has(goRangeSelect) || IsEditing()) return MoveCurrent(cell.X, cell.Y, true, true);
  anchor_ = cell;
  PlaceCursor(current_, false);
  // The view follows the moving end of the block, not the cursor.
  ClampInView(cell);
}

// The anchor may lie on either side: current (1, 5) and anchor (4, 2) give left 1, top 2, right 4,
// bottom 5.
TGridRect GridCore::Selection() const {
  return {std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y), std::max(current_.X, anchor_.X),
          std::max(current_.Y, anchor_.Y)};
}

// The bottom right cell becomes the current one. SelectCell is not asked and the view does not
// scroll.
void GridCore::SetSelection(const TGridRect& selection) {
  CheckIndex(selection.Right, col_count_);
  CheckIndex(selection.Bottom, row_count_);
  anchor_ = {selection.Left, selection.Top};
  current_ = {selection.Right, selection.Bottom};
  InvalidateGrid();
}

void GridCore::MoveToNextRow(int& row, int /*col*/) const { row = RowLayout().Step(row, 1); }

void GridCore::MoveToLastRow(int& row, int /*col*/) const { row = RowLayout().Step(row, -1); }

void GridCore::MoveColumn(int from, int to) {
  if (from == to) return;
  CheckIndex(from, col_count_);
  CheckIndex(to, col_count_);
  widths_.Move(from, to);
  MoveEntry(skipped_by_tab_, from, to);
  anchor_.X = IndexAfterMove(anchor_.X, from, to);
  // Placed anew because with goRowSelect the anchor has to return to the last column after the
  // move. ColumnMoved follows, so handlers already see the new cursor.
  PlaceCursor({IndexAfterMove(current_.X, from, to), current_.Y}, false);
  ColumnMoved(from, to);
  ColWidthsChanged();
}

void GridCore::MoveRow(int from, int to) {
  if (from == to) return;
  CheckIndex(from, row_count_);
  CheckIndex(to, row_count_);
  heights_.Move(from, to);
  anchor_.Y = IndexAfterMove(anchor_.Y, from, to);
  // Set directly, since a row move leaves the anchor's column alone; RowHeightsChanged brings the
  // repaint.
  current_.Y = IndexAfterMove(current_.Y, from, to);
  RowMoved(from, to);
  RowHeightsChanged();
}

// Moves the column to the end and cuts it off there: of 4 columns, column 1 goes to 3 and the
// count drops to 3. ColumnMoved therefore runs too, unless the column was already last. A single
// column stays, because the count does not go below 1.
void GridCore::DeleteColumn(int col) {
  MoveColumn(col, col_count_ - 1);
  SetColCount(col_count_ - 1);
}

void GridCore::DeleteRow(int row) {
  MoveRow(row, row_count_ - 1);
  SetRowCount(row_count_ - 1);
}

}  // namespace pelmora
