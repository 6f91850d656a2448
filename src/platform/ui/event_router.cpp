#include "platform/ui/event_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "platform/ui/application.h"
#include "platform/ui/dragging.h"
#include "platform/ui/form.h"
#include "platform/ui/look.h"
#include "platform/ui/menu.h"

namespace pelmora {
namespace {

/// The control on which the left button went down for a click.
Weak<TControl> pressed_control;

bool IsRouted(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ContextMenu:
    case QEvent::ToolTip:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Paint:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: return true;
    default: return false;
  }
}

TMouseButton ButtonOf(const QMouseEvent& event) {
  return event.button() == Qt::LeftButton ? mbLeft : event.button() == Qt::RightButton ? mbRight : mbMiddle;
}

/// What a key types. The control characters are worked out here, since platforms differ on them.
QString TextOf(const QKeyEvent& event) {
  const int key = KeyOf(event);
  const TShiftState shift = ShiftStateOf(event);
  if (shift.Has(ssAlt) && !shift.Has(ssCtrl)) return {};
  if (shift.Has(ssCtrl) && !shift.Has(ssAlt))
    return key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key - Qt::Key_A + 1)) : QString();
  switch (key) {
    case Qt::Key_Return: return "\r";
    case Qt::Key_Backspace: return "\b";
    case Qt::Key_Escape: return "\x1B";
    case Qt::Key_Tab: return "\t";
    case Qt::Key_Delete: return {};
    default: return event.text();
  }
}

}  // namespace

bool EventRouter::Route(QWidget& receiver, QEvent& event, const std::function<bool()>& deliver) {
  TControl* control = IsRouted(event.type()) ? TControl::FromWidget(&receiver) : nullptr;
  if (!control || control->IsDestroying()) return deliver();
  EventRouter router(*control, receiver, event, deliver);
  Guarded([&] { router.Dispatch(); });
  return router.result_;
}

EventRouter::EventRouter(TControl& control, QWidget& receiver, QEvent& event, const std::function<bool()>& deliver)
    : control_(&control),
      windowed_(dynamic_cast<TWinControl*>(&control)),
      receiver_(&receiver),
      event_(event),
      deliver_(deliver) {}

void EventRouter::Deliver() {
  if (receiver_ && control_) result_ = deliver_();
}

void EventRouter::Dispatch() {
  if (const auto window_proc = control_->WindowProc; window_proc && window_proc(*receiver_, event_)) return;
  if (!control_ || control_->WidgetEvent(*receiver_, event_) || !control_) return;
  switch (event_.type()) {
    case QEvent::Paint: return Paint();
    case QEvent::Move:
    case QEvent::Resize: return GeometryChanged();
    case QEvent::FocusIn:
    case QEvent::FocusOut: return FocusChanged();
    default:
      const bool works_alone = qobject_cast<QScrollBar*>(receiver_) || qobject_cast<QMenuBar*>(receiver_);
      const bool for_control = receiver_->isEnabled() && !control_->IsDesigning() && !works_alone;
      return for_control ? Input() : Deliver();
  }
}

void EventRouter::Input() {
  switch (event_.type()) {
    case QEvent::KeyPress: return windowed_ ? KeyPressed(static_cast<QKeyEvent&>(event_)) : Deliver();
    case QEvent::KeyRelease: return windowed_ ? KeyReleased(static_cast<QKeyEvent&>(event_)) : Deliver();
    case QEvent::InputMethod: return windowed_ ? InputMethod(static_cast<QInputMethodEvent&>(event_)) : Deliver();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return MousePressed(static_cast<QMouseEvent&>(event_));
    case QEvent::MouseMove: return MouseMoved(static_cast<QMouseEvent&>(event_));
    case QEvent::MouseButtonRelease: return MouseReleased(static_cast<QMouseEvent&>(event_));
    case QEvent::Wheel: return Wheel(static_cast<QWheelEvent&>(event_));
    case QEvent::ContextMenu: return ContextMenu(static_cast<QContextMenuEvent&>(event_));
    case QEvent::ToolTip: return ToolTip(static_cast<QHelpEvent&>(event_));
    case QEvent::Enter:
    case QEvent::Leave:
      Deliver();
      if (!control_ || receiver_ != control_->Surface()) return;
      return event_.type() == QEvent::Enter ? control_->MouseEnter() : control_->MouseLeave();
    default: return Deliver();
  }
}

void EventRouter::Paint() {
  Deliver();
  if (!control_ || receiver_ != control_->Surface()) return;
  QPainter painter(receiver_);
  painter.setPen(receiver_->palette().color(QPalette::WindowText));
  GuardedPainting([&] { control_->Paint(painter); });
}

void EventRouter::GeometryChanged() {
  Deliver();
  if (!control_ || control_->placing_) return;
  if (receiver_ == control_->Widget()) {
    if (receiver_->isWindow() && control_->is_window_) control_->Place(receiver_->geometry());
  } else if (receiver_ == control_->Surface() && event_.type() == QEvent::Resize) {
    control_->LayOutChildren();
    control_->Resize();
  }
}

void EventRouter::FocusChanged() {
  Deliver();
  if (!windowed_) return;
  const bool gained = event_.type() == QEvent::FocusIn;
  const Qt::FocusReason reason = static_cast<QFocusEvent&>(event_).reason();
  const bool window_changed = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  TForm* form = windowed_->ParentForm();
  if (!form) {
    if (!window_changed) gained ? windowed_->DoEnter() : windowed_->DoExit();
  } else if (gained && form != windowed_ && form->ActiveControl() != windowed_ && !form->IsDestroying()) {
    // Only the user's own choice moves the focus; where Qt has picked a widget, the form's choice holds.
    const bool picked_by_qt = window_changed || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (picked_by_qt && form->ActiveControl()) return form->GiveKeyboardToActiveControl();
    form->MoveFocusTo(windowed_);
  }
  if (windowed_) windowed_->FocusChanged(gained);
}

void EventRouter::KeyPressed(QKeyEvent& event) {
  int key = KeyOf(event);
  const TShiftState shift = ShiftStateOf(event);
  if (key == Qt::Key_Escape && FinishDrag(false)) return;
  if (TakenByForm(key, shift)) return;
  TForm* form = windowed_ ? windowed_->ParentForm() : nullptr;
  if (form && form != windowed_ && form->KeyPreview()) form->KeyDown(key, shift);
  if (windowed_ && key != 0) windowed_->KeyDown(key, shift);
  if (!windowed_ || key == 0 || Typed(event)) return;
  windowed_->DefaultKeyDown(key, shift);
  // An accelerator that nobody has must not be typed as a letter.
  const bool accelerator = shift == TShiftState{ssAlt} && key < Qt::Key_Escape;
  if (key != 0 && !accelerator) Deliver();
}

bool EventRouter::TakenByForm(int key, TShiftState shift) {
  const Weak<TForm> form = windowed_->ParentForm();
  if (!form) return false;
  for (const TWinControl* control = windowed_; control != form; control = control->Parent())
    if (control->WantsKey(key, shift)) return false;

  const QKeySequence keys = ShortCutOf(key, shift);
  for (TWinControl* control = windowed_; control != form->Parent(); control = control->Parent()) {
    TPopupMenu* menu = control->PopupMenu();
    if (!menu) continue;
    menu->SetPopupComponent(control);
    if (menu->Items()->RunShortCut(keys)) return true;
  }

  // In the frame, the child whose tab is selected comes first, wherever the focus is.
  const Weak<TForm> frame = Application().MainForm();
  const bool in_frame = frame && frame->ContainsControl(form);
  TForm* first = in_frame && Application().ActiveChildForm() ? Application().ActiveChildForm() : form.get();
  if (first->IsShortCut(key, shift) || (in_frame && frame != first && frame->IsShortCut(key, shift))) return true;
  return form->DialogKey(key, shift);
}

/// True when nothing is left for the widget.
bool EventRouter::Typed(const QKeyEvent& event) {
  const QString text = TextOf(event);
  if (text.size() <= 1) return !text.isEmpty() && windowed_->TypeCharacter(text[0]);
  windowed_->TypeText(text);
  return true;
}

void EventRouter::KeyReleased(QKeyEvent& event) {
  int key = KeyOf(event);
  TForm* form = windowed_->ParentForm();
  if (form && form != windowed_ && form->KeyPreview()) form->KeyUp(key, ShiftStateOf(event));
  if (windowed_ && key != 0) windowed_->KeyUp(key, ShiftStateOf(event));
  if (key != 0) Deliver();
}

void EventRouter::InputMethod(QInputMethodEvent& event) {
  if (event.commitString().isEmpty()) return Deliver();

  QInputMethodEvent end_composing;
  end_composing.setCommitString({}, event.replacementStart(), event.replacementLength());
  QApplication::sendEvent(receiver_, &end_composing);
  if (windowed_) windowed_->TypeText(event.commitString());

  if (event.preeditString().isEmpty() || !QApplication::focusWidget()) return;
  QInputMethodEvent go_on_composing(event.preeditString(), event.attributes());
  QApplication::sendEvent(QApplication::focusWidget(), &go_on_composing);
}

QPoint EventRouter::OnSurface(const QSinglePointEvent& event) const {
  const QPoint point = event.position().toPoint();
  return receiver_ == control_->Surface() ? point : control_->ScreenToClient(receiver_->mapToGlobal(point));
}

void EventRouter::MousePressed(QMouseEvent& event) {
  const QPoint point = OnSurface(event);
  const TShiftState shift = ShiftStateOf(event);
  const bool left = event.button() == Qt::LeftButton;
  NoteDragOrigin(event.globalPosition().toPoint());
  pressed_control = left && !shift.Has(ssDouble) ? control_ : nullptr;
  Deliver();
  if (control_ && left && shift.Has(ssDouble)) control_->DblClick();
  if (control_) control_->MouseDown(ButtonOf(event), shift, point.x(), point.y());
  if (control_ && pressed_control && control_->DragMode() == dmAutomatic) control_->BeginDrag(false);
}

void EventRouter::MouseMoved(QMouseEvent& event) {
  const QPoint point = OnSurface(event);
  // The release went to a window that a handler had opened.
  if (event.buttons() == Qt::NoButton) FinishDrag(false);
  if (ContinueDrag(*receiver_, event.globalPosition().toPoint())) return;
  Deliver();
  if (control_) control_->MouseMove(ShiftStateOf(event), point.x(), point.y());
}

void EventRouter::MouseReleased(QMouseEvent& event) {
  const QPoint point = OnSurface(event);
  const bool left = event.button() == Qt::LeftButton;
  const bool pressed_here = left && std::exchange(pressed_control, nullptr) == control_.get();
  // The widget must not see a drop: a tree would take it for a click beside its nodes, and select none.
  if (left && FinishDrag(true)) return;
  Deliver();
  if (control_ && pressed_here && control_->clicks_by_mouse_ && control_->ClientRect().contains(point))
    control_->Click();
  if (control_) control_->MouseUp(ButtonOf(event), ShiftStateOf(event), point.x(), point.y());
}

void EventRouter::Wheel(QWheelEvent& event) {
  const int delta = event.angleDelta().y();
  if (delta == 0 || !control_->DoMouseWheel(ShiftStateOf(event), delta, OnSurface(event))) Deliver();
}

void EventRouter::ContextMenu(QContextMenuEvent& event) {
  const QPoint screen_point = receiver_->mapToGlobal(event.pos());
  bool handled = false;
  for (Weak<TControl> control = control_; control && !handled;) {
    control->DoContextPopup(control->ScreenToClient(screen_point), handled);
    if (control && !handled) control->DefaultContextMenu(control->ScreenToClient(screen_point), handled);
    control = control && control != control->ParentForm() ? control->Parent() : nullptr;
  }
}

void EventRouter::ToolTip(QHelpEvent& event) {
  const QString hint = control_->HintAt(control_->ScreenToClient(event.globalPos()));
  if (hint.isEmpty()) return Deliver();
  QToolTip::showText(event.globalPos(), "<p style='white-space:pre'>" + hint.toHtmlEscaped() + "</p>", receiver_);
}

}  // namespace pelmora
