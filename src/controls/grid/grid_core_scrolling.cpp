// Where the cells lie, and the scroll bars.
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>

#include "controls/grid/grid_core.h"
#include "platform/core/scope_guards.h"

namespace pelmora {
namespace {

/// The first and the last pixel of those cells from `first` to `last` that are on the screen.
std::optional<std::pair<int, int>> PixelRange(const TGridAxisDrawInfo& axis, int first, int last) {
  std::optional<std::pair<int, int>> range;
  for (const CellSpan& span : axis.Spans()) {
    if (span.index < first || span.index > last) continue;
    // The first cell sets the start, and each further one moves the end. Cells from 20 to 50 and
    // from 51 to 90 in a view of 80 give 20 and 79; the 1 is taken off because the last pixel is
    // included.
    range = {range ? range->first : span.start, std::min(span.End(), axis.Axis().available) - 1};
  }
  return range;
}

}  // namespace

QSize GridCore::ViewSize() const {
  // Until the grid is shown the surface is not asked for its size; the bounds less the frame on
  // both sides stand in.
  return Showing() ? Surface()->size() : BoundsRect().size() - 2 * QSize(1, 1) * Area().frameWidth();
}

// Builds a new layout from the present fields on each call. Its `extent` keeps a pointer to the
// grid, so a layout must not outlive it, and one held across a scroll still has the old first
// cell.
TGridAxisDrawInfo GridCore::ColumnLayout() const {
  return TGridAxisDrawInfo({.count = col_count_,
                            .fixed = fixed_cols_,
                            .first = top_left_.X,
                            .offset = ScrollsByPixels() ? col_offset_ : 0,
                            .line_width = options_.HasAny({goFixedVertLine, goVertLine}) ? GridLineWidth() : 0,
                            .available = ViewSize().width(),
                            .extent = [this](int col) { return GetColWidths(col); }});
}

TGridAxisDrawInfo GridCore::RowLayout() const {
  return TGridAxisDrawInfo({.count = row_count_,
                            .fixed = fixed_rows_,
                            .first = top_left_.Y,
                            .line_width = options_.HasAny({goFixedHorzLine, goHorzLine}) ? GridLineWidth() : 0,
                            .available = ViewSize().height() - BottomBandHeight(),
                            .extent = [this](int row) { return IsRowVisible(row) ? heights_[row] : -1; }});
}

QRect GridCore::BoxRect(int left, int top, int right, int bottom) const {
  const auto x = PixelRange(ColumnLayout(), left, right);
  const auto y = PixelRange(RowLayout(), top, bottom);
  return x && y ? QRect(QPoint(x->first, y->first), QPoint(x->second, y->second)) : QRect();
}

TGridCoord GridCore::MouseCoord(int x, int y) const {
  const TGridCoord cell{ColumnLayout().CellAt(x), RowLayout().CellAt(y)};
  // A point that misses on one axis is no cell at all, so callers need to test only one of the
  // two.
  return cell.X < 0 || cell.Y < 0 ? TGridCoord() : cell;
}

void GridCore::MouseToCell(int x, int y, int& col, int& row) const {
  const TGridCoord cell = MouseCoord(x, y);
  col = cell.X;
  row = cell.Y;
}

void GridCore::ClampInView(TGridCoord cell) {
  // Before the grid is shown nothing is scrolled; WidgetEvent makes up for it on the Show event.
  if (!Showing() || cell.X < 0 || cell.Y < 0) return;
  MoveTopLeft(ColumnLayout().FirstToReveal(cell.X), RowLayout().FirstToReveal(cell.Y));
}

void GridCore::MoveTopLeft(int left, int top) {
  // The lower limit is applied last and wins when there are only fixed cells: one row that is
  // fixed gives a top row of 1, not 0.
  const TGridCoord wanted{std::max(std::min(left, col_count_ - 1), fixed_cols_),
                          std::max(std::min(top, row_count_ - 1), fixed_rows_)};
  if (wanted == top_left_) return;
  top_left_ = wanted;
  UpdateScrollPositions();
  InvalidateGrid();
  TopLeftChanged();
}

void GridCore::InvalidateGrid() {
  // The flag stays set until Paint clears it, so many changes in a row lead to one Invalidate.
  if (!std::exchange(repaint_pending_, true)) Invalidate();
}

void GridCore::InvalidateLayout() {
  InvalidateGrid();
  // A load adds its rows one by one; the scroll bars catch up once, afterwards.
  if (std::exchange(layout_pending_, true)) return;
  RunLater([self = Weak<GridCore>(this)] {
    // The grid may be gone by now, or a Show event may already have updated the range and cleared
    // the flag.
    if (self && self->layout_pending_) self->UpdateScrollRange();
  });
}

void GridCore::UpdateScrollRange() {
  // While the grid is not shown the request stays pending, so that further ones cost nothing.
  if (!Showing()) return;
  // Has to be cleared before the calls below, since UpdateScrollPositions does nothing while it is
  // set.
  layout_pending_ = false;
  const int last_left = SetScrollRange(Qt::Horizontal, ColumnLayout(), col_stops_);
  const int last_top = SetScrollRange(Qt::Vertical, RowLayout(), row_stops_);
  // Brings the view back when rows or columns have gone and the old first cell lies too far down
  // or right.
  MoveTopLeft(std::min(LeftCol(), last_left), std::min(TopRow(), last_top));
  // Needed even after MoveTopLeft, which returns early when the top left does not change.
  UpdateScrollPositions();
  LayoutUpdated();
}

/// Answers the largest first cell of the axis.
int GridCore::SetScrollRange(Qt::Orientation orientation, const TGridAxisDrawInfo& layout, ScrollStops& stops) {
  const GridAxis& axis = layout.Axis();
  const bool horizontal = orientation == Qt::Horizontal;
  const int last_first = layout.FirstToShow(axis.count - 1);
  stops = {.first = axis.fixed, .listed = {}};
  // Only an axis that may hide cells gets a list of stops. For plain rows the position is the
  // index less the fixed rows, which costs no memory however many there are.
  if (horizontal || MayHideRows()) {
    for (int index = axis.fixed; index < last_first; ++index) {
      if (axis.extent(index) >= 0) stops.listed.push_back(index);
    }
    // Listed without a test, so the list is never empty. With one fixed column, column 2 hidden
    // and 4 as the largest first cell, the stops are 1, 3 and 4 and the bar's maximum is 2.
    stops.listed.push_back(last_first);
  }

  // Setting a range can change the bar's value; the flag keeps ScrollBarMoved from taking that for
  // the user's doing.
  const ScopedValue setting(setting_scroll_bars_, true);
  QScrollBar& bar = horizontal ? *Area().horizontalScrollBar() : *Area().verticalScrollBar();
  const bool by_pixels = horizontal && ScrollsByPixels();
  bar.setTracking(options_.Has(goThumbTracking));
  bar.setSingleStep(by_pixels ? bar.fontMetrics().horizontalAdvance(u'0') : 1);
  bar.setPageStep(by_pixels ? axis.available : layout.WholeCount());
  // By pixels, the bar covers the part of column 0 that does not fit: a width of 500 in a view of
  // 300 gives a maximum of 200.
  bar.setMaximum(by_pixels ? std::max(GetColWidths(0) - axis.available, 0) : stops.Position(last_first));
  if (by_pixels) col_offset_ = std::min(col_offset_, bar.maximum());
  return last_first;
}

void GridCore::UpdateScrollPositions() {
  // The stops are out of date while a layout is pending; UpdateScrollRange calls this again once
  // they are rebuilt.
  if (layout_pending_) return;
  const ScopedValue setting(setting_scroll_bars_, true);
  Area().horizontalScrollBar()->setValue(ScrollsByPixels() ? col_offset_ : col_stops_.Position(LeftCol()));
  Area().verticalScrollBar()->setValue(row_stops_.Position(TopRow()));
}

void GridCore::ScrollBarMoved() {
  if (setting_scroll_bars_) return;
  // Both values are read before MoveTopLeft, which sets the bars itself.
  const int across = Area().horizontalScrollBar()->value();
  const int down = Area().verticalScrollBar()->value();
  if (ScrollsByPixels()) col_offset_ = across;
  // A change of the pixel offset alone leaves the top left as it was, and MoveTopLeft would then
  // not repaint.
  InvalidateGrid();
  MoveTopLeft(ScrollsByPixels() ? LeftCol() : col_stops_.Cell(across), row_stops_.Cell(down));
}

int GridCore::ScrollStops::Cell(int position) const {
  return listed.empty() ? first + position : listed[std::min<int>(position, listed.size() - 1)];
}

int GridCore::ScrollStops::Position(int cell) const {
  // A hidden cell gets the position of the next one listed: with stops 1, 3 and 4, cell 2 is at
  // position 1, which Cell turns into 3.
  return listed.empty() ? cell - first : static_cast<int>(std::ranges::lower_bound(listed, cell) - listed.begin());
}

void GridCore::Resize() {
  InvalidateLayout();
  TCustomControl::Resize();
}

bool GridCore::WidgetEvent(QWidget& receiver, QEvent& event) {
  if (&receiver == Widget() && event.type() == QEvent::Show) {
    // The range comes first, as ClampInView should scroll from a top left that is already within
    // it.
    UpdateScrollRange();
    ClampInView(current_);
  }
  if (&receiver == Surface() && event.type() == QEvent::MouseButtonDblClick) {
    mouse_ = static_cast<QMouseEvent&>(event).position().toPoint();
  }
  // The release of the button may never arrive after this, so a running gesture ends without
  // taking effect.
  if (event.type() == QEvent::Hide || event.type() == QEvent::WindowDeactivate) CancelGesture();
  return TCustomControl::WidgetEvent(receiver, event);
}

}  // namespace pelmora
