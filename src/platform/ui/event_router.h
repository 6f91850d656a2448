// Turns the events of widgets into the virtual calls of their controls.
//
// It sits in the application's `notify`, so it sees each event once, for the widget it was meant for, and not again
// as Qt hands an unused one up to the parents.
#pragma once

#include <functional>

#include "platform/ui/control.h"

namespace pelmora {

class EventRouter {
 public:
  /// `deliver` lets Qt handle the event in its own way.
  static bool Route(QWidget& receiver, QEvent& event, const std::function<bool()>& deliver);

 private:
  EventRouter(TControl& control, QWidget& receiver, QEvent& event, const std::function<bool()>& deliver);

  void Dispatch();
  void Deliver();
  void Paint();
  void GeometryChanged();
  void FocusChanged();
  void Input();

  void KeyPressed(QKeyEvent& event);
  void KeyReleased(QKeyEvent& event);
  void InputMethod(QInputMethodEvent& event);
  bool TakenByForm(int key, TShiftState shift);
  bool Typed(const QKeyEvent& event);

  void MousePressed(QMouseEvent& event);
  void MouseMoved(QMouseEvent& event);
  void MouseReleased(QMouseEvent& event);
  void Wheel(QWheelEvent& event);
  void ContextMenu(QContextMenuEvent& event);
  void ToolTip(QHelpEvent& event);
  QPoint OnSurface(const QSinglePointEvent& event) const;

  Weak<TControl> control_;
  Weak<TWinControl> windowed_;
  QPointer<QWidget> receiver_;
  QEvent& event_;
  const std::function<bool()>& deliver_;
  bool result_ = true;
};

}  // namespace pelmora
