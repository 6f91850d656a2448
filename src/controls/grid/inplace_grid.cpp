/*
 * Turns the grid core into a list of texts in which whole rows are selected and row -1 means that
 * none is. MoveCurrent is the way to a new row: it asks SelectCell, places the cursor, scrolls and
 * reports through `on_row_set`. The texts live in `cells_`, which has to be changed together with
 * the core's counts and order. Notices to the owner are posted, so that they run after the present
 * event and not within it.
 */
#include "controls/grid/inplace_grid.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/grid/cell_painting.h"
#include "platform/ui/application.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TkvXXCustomGrid) { PROPERTY(FixedRowVisible); }

PELMORA_PUBLISH(TkvXXDrawGrid) {
  PROPERTY(VisibleString);
  PROPERTY(CompleteCol);
}

PELMORA_PUBLISH(TkvInplaceGrid) {}

TkvXXCustomGrid::TkvXXCustomGrid() {
  for (const TGridOption option : {goFixedVertLine, goFixedHorzLine, goHorzLine}) PutOption(option, false);
  PutOption(goRowSelect, true);
  GridCore::SetColCount(2);
  GridCore::SetRowCount(2);
  PlaceCursor({0, -1}, true);
  SetSize(128, 48);
}

void TkvXXCustomGrid::SetColCount(int count) {
  GridCore::SetColCount(count);
  PutOption(goVertLine, ColCount() > 1);
}

// A negative row passes the test on purpose of clearing the choice, while a negative column is
// refused. With goRowSelect the column asked for is replaced by the first scrolled one.
void TkvXXCustomGrid::MoveCurrent(int col, int row, bool move_anchor, bool show) {
  if (col < 0 || col >= ColCount() || row >= RowCount() || !SelectCell(col, row)) return;
  PlaceCursor({Options().Has(goRowSelect) ? FixedCols() : col, row}, move_anchor);
  if (show) ClampInView({Col(), Row()});
  if (on_row_set) on_row_set(row);
}

void TkvXXCustomGrid::ResetPosition() {
  GridCore::ResetPosition();
  PlaceCursor({0, -1}, true);
}

void TkvXXCustomGrid::SizeChanged(int /*old_col_count*/, int /*old_row_count*/) {
  // Moving to the last row instead would pick an entry that the user never chose.
  PlaceCursor({std::min(Col(), ColCount() - 1), Row() < RowCount() ? Row() : -1}, true);
}

void TkvXXCustomGrid::OptionsChanged() {
  // Runs the position through MoveCurrent again, which puts the column where row selection wants
  // it.
  if (Options().Has(goRowSelect)) MoveCurrent(Col(), Row(), true, false);
}

void TkvXXCustomGrid::FontChanged() {
  GridCore::FontChanged();
  SetDefaultRowHeight(Widget()->fontMetrics().height() + 4);
}

// An object in row 0 hides its column; WidenColumns skips such a column by the negative width.
int TkvInplaceGrid::GetColWidths(int col) const { return GetObjects(col, 0) ? -1 : GetColWidths2(col); }

bool TkvInplaceGrid::IsRowVisible(int row) const {
  return TkvXXDrawGrid::IsRowVisible(row) &&
         (VisibleString().isEmpty() || cells_.Text(VisibleCol(), row).startsWith(VisibleString()));
}

int TkvInplaceGrid::FindStr(const QString& text, int col) const {
  if (text.isEmpty() || col >= ColCount()) return -1;
  for (int row = 1; row < RowCount(); ++row) {
    if (cells_.Text(col, row).startsWith(text, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

// `col` is a result: the column of the match, or 0 when there is none. Columns up to and including
// CompleteCol() are searched, the first one completely before the next.
int TkvInplaceGrid::FindS(const QString& text, int& col) const {
  for (col = 0; col <= CompleteCol() && col < ColCount(); ++col) {
    if (const int row = FindStr(text, col); row >= 0) return row;
  }
  col = 0;
  return -1;
}

int TkvInplaceGrid::InsertLine(int row) {
  // The new line goes below `row`, at the end if need be: of 5 rows, 2 gives 3 and 9 gives 5,
  // while -1 puts it at the top.
  const int added = std::min(row + 1, RowCount());
  cells_.InsertRow(added);
  SetRowCount(RowCount() + 1);
  return added;
}

int TkvInplaceGrid::DeleteLine(int row) {
  if (row >= RowCount()) return -1;
  cells_.RemoveRows(row, 1);
  SetRowCount(RowCount() - 1);
  InvalidateLayout();
  return row;
}

// Measures only the rows on the screen, which keeps the cost low in a long list. Columns grow but
// never shrink, and stop at half the screen's width: 960 on a screen of 1920.
void TkvInplaceGrid::WidenColumns() {
  const QFontMetrics metrics = Widget()->fontMetrics();
  const TGridAxisDrawInfo rows = RowLayout();
  bool widened = false;
  for (int col = 0; col < ColCount(); ++col) {
    if (GetColWidths(col) < 0) continue;
    int needed = 0;
    for (const CellSpan& row : rows.Spans()) {
      needed = std::max(needed, metrics.horizontalAdvance(cells_.Text(col, row.index)) + 2 * kCellPadding);
    }
    needed = std::min(needed, ScreenSize().width() / 2);
    if (needed <= GetColWidths(col)) continue;
    SetColWidths(col, needed);
    widened = true;
  }
  // One notice serves all columns, after the last width is set.
  if (widened) PostNotice(&TkvInplaceGrid::on_column_widened);
}

void TkvInplaceGrid::DrawCell(QPainter& painter, int col, int row, QRect rect, TGridDrawState /*state*/) {
  // Taken from Row() and not from the draw state, so the bar does not depend on the focus.
  const bool current = row == Row();
  // The last column's ground runs on to the edge, so that the current row is one bar.
  QRect ground = rect;
  // Stepping back from the column count finds the last column even when those at the end are
  // hidden.
  if (col == ColumnLayout().Step(ColCount(), -1)) ground.setRight(std::max(rect.right(), ViewSize().width()));
  painter.fillRect(ground, current ? grid_colors::kHighlight : QColor(Qt::white));
  painter.setPen(current ? Qt::white : Qt::black);
  TextPainter().Draw(painter, rect.adjusted(kCellPadding, 0, -kCellPadding, 0), Qt::AlignVCenter,
                     cells_.Text(col, row));
}

void TkvInplaceGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Posted before the inherited call, after which the grid may no longer exist.
  if (button == mbLeft) PostNotice(&TkvInplaceGrid::on_released);
  TkvXXDrawGrid::MouseUp(button, shift, x, y);
}

void TkvInplaceGrid::ColumnMoved(int from, int to) {
  // The texts move first, so that whatever the inherited ColumnMoved runs finds them in the new
  // order.
  cells_.MoveColumn(from, to);
  TkvXXDrawGrid::ColumnMoved(from, to);
}

void TkvInplaceGrid::RowMoved(int from, int to) {
  cells_.MoveRow(from, to);
  TkvXXDrawGrid::RowMoved(from, to);
}

void TkvInplaceGrid::PostNotice(std::function<void()> TkvInplaceGrid::*notice) {
  RunLater([self = Weak<TkvInplaceGrid>(this), notice] {
    if (!self) return;
    // The receiver is looked up only now, so one set or cleared since the posting counts. It is
    // copied because the call may replace it or destroy the grid that holds it.
    if (const std::function<void()> receiver = self.get()->*notice) receiver();
  });
}

}  // namespace pelmora
