// Re-routing a connector with the mouse while its machine is designed. The middle handle shifts the middle segment;
// an end handle flips the route when it crosses the straight line between the two states.

#include <QMouseEvent>
#include <QPainter>

#include "designer/design_messages.h"
#include "designer/statemachine/state_machine.h"
#include "platform/ui/form.h"

namespace pelmora {
namespace {

// Turns one end of the route by a right angle and leaves the other end as it was. At the start,
// spLeftRight becomes spTopLeft: it now leaves vertically and still arrives horizontally. Doing
// the same flip twice gives back the first route, and a direct route has nothing to flip.
TStatePath Flipped(TStatePath route, bool at_start) {
  switch (route) {
    case spLeftRight: return at_start ? spTopLeft : spRightBottom;
    case spTopBottom: return at_start ? spRightBottom : spTopLeft;
    case spTopLeft: return at_start ? spLeftRight : spTopBottom;
    case spRightBottom: return at_start ? spTopBottom : spLeftRight;
    default: return route;
  }
}

}  // namespace

/// A designed control is not sent the mouse, so it has to take what is its own.
bool TStateMachine::WidgetEvent(QWidget&, QEvent& event) {
  const auto* mouse = dynamic_cast<QMouseEvent*>(&event);
  if (!mouse || !IsDesigning()) return false;
  const QPoint point = mouse->position().toPoint();
  const bool left = mouse->button() == Qt::LeftButton;
  // The hit test also changes the selection, so it stands last and runs for a left press only.
  if (event.type() == QEvent::MouseButtonPress && left && CMDesignHitTest(point)) {
    MouseDown(mbLeft, ShiftStateOf(*mouse), point.x(), point.y());
    return true;
  }
  // Outside a drag the event is left to others. During one, every mouse event is taken, whether or
  // not it is acted on below.
  if (dragged_handle_ == kNoHandle) return false;
  if (event.type() == QEvent::MouseMove) MouseMove(ShiftStateOf(*mouse), point.x(), point.y());
  if (event.type() == QEvent::MouseButtonRelease && left) MouseUp(mbLeft, ShiftStateOf(*mouse), point.x(), point.y());
  return true;
}

bool TStateMachine::CMDesignHitTest(QPoint point) {
  // The selected connector is tried first, by its actual segments, so a press on its line or
  // handles is not lost to another connector whose area overlaps it.
  if (dragged_handle_ != kNoHandle || IsOnSelectedRoute(point)) return true;
  TStateConnector* hit = nullptr;
  for (TStateControl* state : States())
    if (!hit) hit = state->HitTest(point);
  // A miss selects null, which clears the old selection.
  Select(hit);
  return hit != nullptr;
}

bool TStateMachine::IsOnSelectedRoute(QPoint point) {
  RoutePoints route;
  const auto is_near = [point](QPoint a, QPoint b) { return TStateConnector::AreaNear(a, b).contains(point); };
  // GetLines has to fill the route before it is searched. adjacent_find hands over neighbouring
  // points in pairs, so the four segments are tested one after another.
  return selected_ && selected_->GetLines(route) && std::ranges::adjacent_find(route, is_near) != route.end();
}

void TStateMachine::Select(TStateConnector* connector) {
  if (selected_) selected_->SetSelected(false);
  selected_ = connector;
  if (selected_) selected_->SetSelected(true);
  Invalidate();
}

void TStateMachine::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!IsDesigning()) return Inherited::MouseDown(button, shift, x, y);
  RoutePoints route;
  if (button != mbLeft || !selected_ || !selected_->GetLines(route)) return;
  // Where handles lie on top of each other, the lowest number wins. HasHandle goes by the route
  // that GetLines has just settled.
  for (const int handle : {1, 2, 3}) {
    if (!selected_->HasHandle(handle) || !TStateConnector::AreaNear(route[handle], route[handle]).contains(x, y))
      continue;
    dragged_handle_ = handle;
    // Remembers the side on which the drag begins, so that DragHandleTo can notice a crossing.
    pointer_side_ = selected_->SideOf({x, y});
    Widget()->setCursor(Qt::SizeAllCursor);
    return Invalidate();
  }
}

void TStateMachine::MouseMove(TShiftState shift, int x, int y) {
  if (!IsDesigning()) return Inherited::MouseMove(shift, x, y);
  // A segment dragged off the machine could never be picked up again.
  if (dragged_handle_ != kNoHandle) DragHandleTo({std::clamp(x, 0, Width()), std::clamp(y, 0, Height())});
}

void TStateMachine::DragHandleTo(QPoint point) {
  RoutePoints route;
  if (!selected_ || !selected_->GetLines(route)) return;
  if (dragged_handle_ == kMiddleHandle) {
    // The route is worked out afresh on each move, so this is the distance from where the handle
    // is now. With the handle at x 100, the pointer at 112 and an offset of 5, the offset becomes
    // 17 and the segment lands under the pointer.
    const QPoint shift = point - route[kMiddleHandle];
    if (selected_->Route() == spLeftRight) selected_->SetOffset(selected_->Offset() + shift.x());
    if (selected_->Route() == spTopBottom) selected_->SetOffset(selected_->Offset() + shift.y());
  } else if (const int side = selected_->SideOf(point); side != 0 && std::exchange(pointer_side_, side) == -side) {
    // Reached only when the pointer has gone from one side to the other. A point exactly on the
    // line gives 0 and leaves the remembered side alone, so a crossing that pauses there still
    // counts once.
    selected_->SetPath(Flipped(selected_->Route(), dragged_handle_ < kMiddleHandle));
  }
  Invalidate();
}

void TStateMachine::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!IsDesigning()) return Inherited::MouseUp(button, shift, x, y);
  // Clears the handle and tests it in one step, so a release without a drag does not report a
  // modified design.
  if (std::exchange(dragged_handle_, kNoHandle) == kNoHandle) return;
  Widget()->unsetCursor();
  Invalidate();
  if (TForm* form = ParentForm()) form->Perform(kDesignModified, this);
}

void TStateMachine::PaintDrag(QPainter& painter) {
  RoutePoints route;
  if (dragged_handle_ == kNoHandle || !selected_ || !selected_->GetLines(route)) return;
  painter.setPen(QPen(ToQColor(clHighlight), 3));
  painter.drawPolyline(route.data(), int(route.size()));
  if (dragged_handle_ != kMiddleHandle) selected_->PaintFlipLine(painter);
}

}  // namespace pelmora
