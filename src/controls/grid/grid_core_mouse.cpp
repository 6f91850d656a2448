// Selecting, sizing and moving with the mouse.
#include <QTimer>

#include "controls/grid/grid_core.h"

namespace pelmora {
namespace {

/// The scrolled cell whose far border is within reach of `position`.
std::optional<CellSpan> SpanEndingNear(const TGridAxisDrawInfo& layout, int position) {
  constexpr int kReach = 3;
  const GridAxis& axis = layout.Axis();
  for (const CellSpan& span : layout.Spans()) {
    // The line after the cell counts as part of its border. With an end at 100 and a line of 1,
    // positions 98 to 104 are within reach. A cell that is cut off can be gripped at the edge of
    // the view.
    const int border = std::min(span.End() + axis.line_width, axis.available);
    if (span.index >= axis.fixed && std::abs(position - border) <= kReach) return span;
  }
  return std::nullopt;
}

/// -1 or 1 when `position` lies before or beyond the scrolled cells that are shown whole.
int Overshoot(const TGridAxisDrawInfo& layout, int position) {
  if (position < layout.FixedEnd()) return -1;
  return position > layout.WholeEnd() ? 1 : 0;
}

/// The scrolled cell on the screen that is nearest to `position`.
int NearestShown(const TGridAxisDrawInfo& layout, int position) {
  // This is not std::clamp, which needs its lower limit to be no greater than the upper one.
  // Should CellsEnd() - 1 fall below FixedEnd(), the outer max lets FixedEnd() win.
  const int inside = std::max(std::min(position, layout.CellsEnd() - 1), layout.FixedEnd());
  // CellAt may find no cell and answer a negative index; the first scrolled cell then stands in.
  return std::max(layout.CellAt(inside), layout.Axis().first);
}

}  // namespace

// Column borders are gripped within the fixed rows, row borders within the fixed columns. In the
// designer both work whatever the options say.
GridCore::Drag GridCore::CalcSizingState(QPoint point) const {
  const TGridAxisDrawInfo cols = ColumnLayout();
  const TGridAxisDrawInfo rows = RowLayout();
  const auto allows = [this](TGridOption option) { return options_.Has(option) || IsDesigning(); };
  if (allows(goColSizing) && point.y() < rows.FixedEnd() && point.x() > cols.FixedEnd()) {
    if (const auto span = SpanEndingNear(cols, point.x())) {
      // The offset remembers how far from the cell's end the mouse was pressed, so the border does
      // not jump. With the end at 100 and a press at 102 it is -2; a release at 132 then puts the
      // end at 130.
      return {.state = gsColSizing, .index = span->index, .offset = span->End() - point.x()};
    }
  } else if (allows(goRowSizing) && point.x() < cols.FixedEnd() && point.y() > rows.FixedEnd()) {
    if (const auto span = SpanEndingNear(rows, point.y())) {
      return {.state = gsRowSizing, .index = span->index, .offset = span->End() - point.y()};
    }
  }
  return {};
}

// Also true while a row or column is being moved, since only the normal and the selecting state
// are left out.
bool GridCore::Sizing(int x, int y) const {
  return (drag_.state != gsNormal && drag_.state != gsSelecting) || CalcSizingState({x, y}).state != gsNormal;
}

int GridCore::ColumnBorderAt(QPoint point) const {
  const Drag sizing = CalcSizingState(point);
  return sizing.state == gsColSizing ? sizing.index : -1;
}

TCursor GridCore::CursorAt(QPoint point) const {
  // A running gesture keeps its cursor wherever the mouse goes; the borders are looked up only
  // between gestures.
  const TGridState state = drag_.state == gsNormal ? CalcSizingState(point).state : drag_.state;
  if (state == gsColSizing) return crHSplit;
  return state == gsRowSizing ? crVSplit : Cursor();
}

// Tries a border first, then a cell, then the inherited handling. A press on a border ends here
// and reaches neither PressCell nor the inherited MouseDown. The weak pointer is there because
// handlers run on the way may destroy the grid.
void GridCore::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const Weak<GridCore> self(this);
  mouse_ = {x, y};
  // A double click has been handled by now, and may have opened another window.
  const bool single = !shift.Has(ssDouble);
  if (single && TabStop()) SetFocus();
  if (single && button == mbLeft) {
    if (const Drag sizing = CalcSizingState(mouse_); sizing.state != gsNormal) return BeginGesture(sizing);
    if (const TGridCoord cell = MouseCoord(x, y); cell.X >= 0 && PressCell(cell, shift)) return;
  }
  // When the guarded call answers false, the gesture that PressCell began is dropped, so that
  // later mouse moves do not go on dragging.
  if (self && !Guarded([&] { TCustomControl::MouseDown(button, shift, x, y); }) && self) CancelGesture();
}

// A press on a fixed cell never changes the current cell; at most it starts a move, and in the
// corner where both are fixed not even that. True would make MouseDown skip the inherited
// handling, but each path here answers false.
bool GridCore::PressCell(TGridCoord cell, TShiftState shift) {
  const bool fixed_col = cell.X < fixed_cols_;
  const bool fixed_row = cell.Y < fixed_rows_;
  // Index and target start out equal, so DrawGesture shows no mark until another cell is reached.
  if (fixed_col && !fixed_row && options_.Has(goRowMoving)) BeginGesture({gsRowMoving, cell.Y, cell.Y});
  if (fixed_row && !fixed_col && options_.Has(goColMoving)) BeginGesture({gsColMoving, cell.X, cell.X});
  if (fixed_col || fixed_row) return false;

  if (IsEditing()) {
    PressEditableCell(cell);
    // No gesture begins while editing, so EndGesture will not report this click and it has to
    // happen here.
    Click();
  } else {
    BeginGesture({gsSelecting});
    // Shift sends only the anchor to the pressed cell, and the current cell stays where it is.
    shift.Has(ssShift) ? MoveAnchor(cell) : MoveCurrent(cell.X, cell.Y, true, true);
  }
  return false;
}

void GridCore::PressEditableCell(TGridCoord cell) {
  if (cell != current_) MoveCurrent(cell.X, cell.Y, true, true);
}

void GridCore::BeginGesture(const Drag& drag) {
  drag_ = drag;
  InvalidateGrid();
}

void GridCore::MouseMove(TShiftState shift, int x, int y) {
  // A move event at an unchanged position must not count as dragging.
  const bool moved = std::exchange(mouse_, {x, y}) != QPoint(x, y);
  if (!shift.Has(ssLeft)) CancelGesture();  // a dialog may have swallowed the release
  if (drag_.state != gsNormal && moved) FollowMouse();
  Surface()->setCursor(ToQtCursor(CursorAt(mouse_)));
  TCustomControl::MouseMove(shift, x, y);
}

// Sizing only repaints its line; the new size is applied in EndGesture. For the other gestures the
// nearest cell on the screen is taken, so that a mouse outside the cells still has a target.
void GridCore::FollowMouse() {
  InvalidateGrid();
  if (drag_.state == gsColSizing || drag_.state == gsRowSizing) return;
  if (!scroll_timer_->isActive()) scroll_timer_->start();
  const TGridCoord cell{NearestShown(ColumnLayout(), mouse_.x()), NearestShown(RowLayout(), mouse_.y())};
  if (drag_.state != gsSelecting) {
    drag_.target = drag_.state == gsColMoving ? cell.X : cell.Y;
  } else if (cell != anchor_ && cell.Y <= LastSelectableRow()) {
    MoveAnchor(cell);
  }
}

// Scrolls one cell while the mouse is beyond the cells that are shown whole. Moving a row scrolls
// only up and down, moving a column only sideways.
void GridCore::TimedScroll() {
  const TGridAxisDrawInfo cols = ColumnLayout();
  const TGridAxisDrawInfo rows = RowLayout();
  const int across = drag_.state == gsRowMoving ? 0 : Overshoot(cols, mouse_.x());
  const int down = drag_.state == gsColMoving ? 0 : Overshoot(rows, mouse_.y());
  if (across == 0 && down == 0) return;
  MoveTopLeft(std::min(cols.Step(LeftCol(), across), cols.FirstToShow(col_count_ - 1)),
              std::min(rows.Step(TopRow(), down), rows.FirstToShow(row_count_ - 1)));
  // The mouse may be resting, yet other cells now lie near it, so the target or the anchor has to
  // catch up.
  FollowMouse();
}

void GridCore::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const Weak<GridCore> self(this);
  // The button may be released at a point that no move event has reported.
  if (std::exchange(mouse_, {x, y}) != QPoint(x, y) && drag_.state != gsNormal) FollowMouse();
  EndGesture();
  if (self) TCustomControl::MouseUp(button, shift, x, y);
}

// The drag is copied and cleared before it takes effect, so that handlers run by Click,
// ColumnSized or MoveRow already find the grid in its normal state.
void GridCore::EndGesture() {
  const Drag drag = drag_;
  CancelGesture();
  const auto dragged_size = [&drag](const TGridAxisDrawInfo& layout, int position) {
    const auto span = layout.SpanOf(drag.index);
    // New size, counted from the cell's start: start 40, offset -2 and release at 132 give 90. A
    // cell that has left the screen gives 0, and sizes below 2 are ignored by the callers.
    return span ? position + drag.offset - span->start : 0;
  };
  switch (drag.state) {
    case gsNormal: break;
    case gsSelecting: Click(); break;
    case gsColSizing:
      if (const int width = dragged_size(ColumnLayout(), mouse_.x()); width > 1) ColumnSized(drag.index, width);
      break;
    case gsRowSizing:
      if (const int height = dragged_size(RowLayout(), mouse_.y()); height > 1) SetRowHeights(drag.index, height);
      break;
    case gsColMoving:
      if (drag.target != drag.index) ColumnDragged(drag.index, drag.target);
      break;
    case gsRowMoving: MoveRow(drag.index, drag.target); break;
  }
}

// Without a gesture this does nothing, so it may be called at any time. The repaint removes the
// line or mark that DrawGesture left.
void GridCore::CancelGesture() {
  if (std::exchange(drag_, {}).state == gsNormal) return;
  scroll_timer_->stop();
  InvalidateGrid();
}

}  // namespace pelmora
