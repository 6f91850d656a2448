// Working a window as a user does. Everything goes through real events, and what they set off has happened when the
// function returns. A control that a user could not reach, because it is hidden or disabled, fails the test; one on
// another page has its tab chosen first.
#pragma once

#include <QString>
#include <optional>

#include "platform/core/exception.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/inspection.h"
#include "support/modals.h"
#include "support/printers.h"

namespace pelmora {

/// A shown form that the application owns, from the text of a form file.
TForm& ShowFormFrom(const QString& text);

/// Raises when the owner has no such component.
template <class T = TComponent>
T& Find(const TComponent& owner, const QString& name) {
  T* found = owner.FindComponent<T>(name);
  if (!found) throw Exception(QString("%1 has no %2 named %3").arg(owner.ClassName(), T::Class().Name(), name));
  return *found;
}

/// Clicks a control or a menu item, or runs an action.
void Click(const TComponent& owner, const QString& name);
void Click(TComponent& component);

// At a point of the control's surface.
void ClickAt(TControl& control, QPoint point, TShiftState shift = {});
void DoubleClickAt(TControl& control, QPoint point);
/// Also asks for the context menu.
void RightClickAt(TControl& control, QPoint point);
/// `to` may lie outside the control.
void DragMouse(TControl& control, QPoint from, QPoint to, TShiftState shift = {});
void MoveMouse(TControl& control, QPoint point);
/// Positive is away from the user.
void TurnWheel(TControl& control, int notches, TShiftState shift = {});

// These go to the control that has the focus in `window`, a form or any control in one. A control that does not
// hold the focus gets it first.

/// Keys as menus name them: "Return", "Ctrl+S", "Shift+Tab", or several: "Down, Down, Esc".
void Press(TWinControl& window, const QString& keys);
/// ASCII by its keys ("\n" is Enter, "\t" Tab), and everything else as the commits of an input method.
void Type(TWinControl& window, const QString& text);
/// One commit of the input method, whatever the text.
void Commit(TWinControl& window, const QString& text);
/// Text that the input method shows but has not committed.
void Compose(TWinControl& window, const QString& text);

/// Types over all that the named control holds.
void Type(const TComponent& owner, const QString& name, const QString& text);

/// Fails the test for every fault that LayoutFaults finds.
void ExpectSoundLayout(TWinControl& window);

/// Saves `<name>.png` in the folder that PELMORA_PICTURES names, if it is set: to look at a window in a test.
void KeepPicture(TControl& window, const QString& name);

}  // namespace pelmora
