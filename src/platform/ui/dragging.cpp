#include "platform/ui/dragging.h"

#include <QApplication>

#include "platform/ui/control.h"

namespace pelmora {
namespace {

struct Drag {
  Weak<TControl> source;
  Weak<TControl> target;
  QPoint point;
  bool under_way = false;
  bool accepted = false;
};

Drag drag;
QPoint origin;

void GetUnderWay() {
  drag.under_way = true;
  QApplication::setOverrideCursor(Qt::ForbiddenCursor);
}

bool AskTarget(TDragState state) {
  if (!drag.target) return false;
  const QPoint point = drag.target->ScreenToClient(drag.point);
  bool accept = false;
  drag.target->DragOver(drag.source, point.x(), point.y(), state, accept);
  return accept;
}

TControl* ControlAt(const QWidget& receiver, QPoint screen_point) {
  const QWidget* window = receiver.window();
  const QWidget* below = window->childAt(window->mapFromGlobal(screen_point));
  return TControl::FromWidget(below ? below : QApplication::widgetAt(screen_point));
}

}  // namespace

void NoteDragOrigin(QPoint screen_point) { origin = screen_point; }

bool ContinueDrag(const QWidget& receiver, QPoint screen_point) {
  if (!drag.source) return FinishDrag(false);
  if (!drag.under_way) {
    if ((screen_point - origin).manhattanLength() < QApplication::startDragDistance()) return false;
    GetUnderWay();
  }
  drag.point = screen_point;
  if (TControl* target = ControlAt(receiver, screen_point); target != drag.target) {
    AskTarget(dsDragLeave);
    drag.target = target;
    AskTarget(dsDragEnter);
  }
  drag.accepted = AskTarget(dsDragMove);
  QApplication::changeOverrideCursor(drag.accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
  return true;
}

bool FinishDrag(bool drop) {
  const Drag ended = std::exchange(drag, {});
  if (ended.under_way) QApplication::restoreOverrideCursor();
  const bool dropped = drop && ended.accepted && ended.source && ended.target;
  const QPoint point = dropped ? ended.target->ScreenToClient(ended.point) : QPoint();
  if (dropped) ended.target->DragDrop(ended.source, point.x(), point.y());
  if (ended.source) ended.source->DoEndDrag(dropped ? ended.target.get() : nullptr, point.x(), point.y());
  return ended.under_way;
}

void TControl::BeginDrag(bool immediate) {
  if (Dragging()) return;
  FinishDrag(false);
  drag.source = this;
  if (immediate) GetUnderWay();
  OnStartDrag(this);
}

void TControl::EndDrag(bool drop) {
  if (Dragging()) FinishDrag(drop);
}

bool TControl::Dragging() const { return drag.source == this; }

}  // namespace pelmora
