/*
 * Turns Qt's modifiers, buttons and key codes into the shift states and keys that handlers
 * receive. ShiftStateOf() reads them from one event, CurrentShiftState() from the application, and
 * both share ShiftState() for the mapping.
 */
#include "platform/ui/input.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace pelmora {
namespace {

TShiftState ShiftState(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons) {
  TShiftState shift;
  shift.Put(ssShift, keys & Qt::ShiftModifier);
  shift.Put(ssAlt, keys & Qt::AltModifier);
  shift.Put(ssCtrl, keys & Qt::ControlModifier);
  shift.Put(ssLeft, buttons & Qt::LeftButton);
  shift.Put(ssRight, buttons & Qt::RightButton);
  shift.Put(ssMiddle, buttons & Qt::MiddleButton);
  return shift;
}

}  // namespace

TShiftState ShiftStateOf(const QInputEvent& event) {
  // Only single-point events carry buttons, and the test makes the cast valid. A key event
  // therefore reports no mouse button.
  const auto* pointer = event.isSinglePointEvent() ? static_cast<const QSinglePointEvent*>(&event) : nullptr;
  TShiftState shift = ShiftState(event.modifiers(), pointer ? pointer->buttons() : Qt::NoButton);
  shift.Put(ssDouble, event.type() == QEvent::MouseButtonDblClick);
  return shift;
}

int KeyOf(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Enter) return Qt::Key_Return;
  if (event.key() == Qt::Key_Backtab) return Qt::Key_Tab;
  // 0 is kept for a key that a handler has consumed, so a key without a code must arrive as
  // something else.
  return event.key() == 0 ? Qt::Key_unknown : event.key();
}

// Mouse buttons and ssDouble in the shift state are ignored, since a key sequence cannot hold
// them.
QKeySequence ShortCutOf(int key, TShiftState shift) {
  Qt::KeyboardModifiers keys;
  keys.setFlag(Qt::ShiftModifier, shift.Has(ssShift));
  keys.setFlag(Qt::AltModifier, shift.Has(ssAlt));
  keys.setFlag(Qt::ControlModifier, shift.Has(ssCtrl));
  return QKeyCombination(keys, Qt::Key(key));
}

TShiftState CurrentShiftState() {
  return ShiftState(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons());
}

}  // namespace pelmora
