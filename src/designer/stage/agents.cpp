/*
 * Puts the events of a designed control through an agent before the control sees them. The base
 * class replaces WindowProc and restores it at its end; TDesignCtrl decides which events to
 * swallow and turns mouse events into calls on the register. Child agents on the inner parts of a
 * compound control forward to the same TDesignCtrl, so the whole compound shares one shares_mouse_
 * state.
 */
#include "designer/stage/agents.h"

#include <QMouseEvent>
#include <QTabBar>

#include "designer/design_messages.h"
#include "designer/stage/design_register.h"

namespace pelmora {

TAgent::TAgent(TControl& control) : control_(&control), previous_(control.WindowProc) {
  control.WindowProc = [this, previous = previous_](QWidget& receiver, QEvent& event) {
    return ClientWndProc(receiver, event) || (previous && previous(receiver, event));
  };
  // On the widgets, since the Cursor property is the designer's to edit.
  for (QWidget* widget : control.Widget()->findChildren<QWidget*>() + QWidgetList{control.Widget()}) {
    // findChildren also returns the widgets of child controls, which are left to their own agents.
    // A widget without a cursor of its own shows its parent's, so it needs no change.
    if (TControl::FromWidget(widget) != &control || !widget->testAttribute(Qt::WA_SetCursor)) continue;
    cursors_.emplace_back(widget, widget->cursor());
    widget->setCursor(Qt::ArrowCursor);
  }
}

void TAgent::EndSubClassing() {
  if (!control_) return;
  control_->WindowProc = previous_;
  // Only a cursor that is still the arrow is put back; one that was changed in the meantime stays.
  for (const auto& [widget, cursor] : cursors_)
    if (widget && widget->cursor().shape() == Qt::ArrowCursor) widget->setCursor(cursor);
}

TDesignCtrl::TDesignCtrl(TControl& control, TDesignRegister& design_register)
    : TAgent(control), register_(design_register) {
  TakeOverParts(control, false);
}

// The constructor starts with `all` false, so only inner parts of the control itself are taken.
// Below such a part everything belongs to the compound, hence true for the recursion.
void TDesignCtrl::TakeOverParts(const TControl& control, bool all) {
  const auto* parent = dynamic_cast<const TWinControl*>(&control);
  if (!parent) return;
  for (TControl* child : parent->Controls()) {
    if (!all && !IsInnerPart(*child)) continue;
    parts_.push_back(std::make_unique<TChildAgent>(*child, *this));
    TakeOverParts(*child, true);
  }
}

bool TDesignCtrl::ClientWndProc(QWidget& receiver, QEvent& event) {
  TDesignStage* stage = register_.DesignStage();
  if (!stage || !Control()) return false;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      // Decided once at the press and kept, so that a control that got the press also gets the
      // moves and the release of the same drag.
      shares_mouse_ = WantsMouse(receiver, static_cast<QMouseEvent&>(event));
      stage->SetFocus();
      [[fallthrough]];
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const bool shared = shares_mouse_;
      // Cleared after `shared` was copied, so this release still reaches the control. A double
      // click comes after the first release and is therefore swallowed.
      if (event.type() == QEvent::MouseButtonRelease) shares_mouse_ = false;
      ClientMouse(static_cast<QMouseEvent&>(event), shared);
      return !shared;
    }
    case QEvent::FocusIn:
      if (Control() == stage) return false;
      stage->SetFocus();
      return true;
    case QEvent::Wheel: return Control() != stage;
    case QEvent::ContextMenu: return true;
    default: return false;
  }
}

/// Tabs go on working, so that each page can be designed.
bool TDesignCtrl::WantsMouse(QWidget& receiver, const QMouseEvent& press) const {
  if (press.button() != Qt::LeftButton) return false;
  const QPoint point = Control()->ScreenToClient(press.globalPosition().toPoint());
  return qobject_cast<QTabBar*>(&receiver) || Control()->Perform(kDesignHitTest, {}, point).Number() == 1;
}

void TDesignCtrl::ClientMouse(const QMouseEvent& event, bool shared) {
  TControl& target = *Control();
  auto* windowed = dynamic_cast<TWinControl*>(&target);
  // A label has no window of its own, so its parent becomes the sender and the label stays the
  // target.
  TWinControl& sender = windowed ? *windowed : *target.Parent();
  const QPoint point = SenderArea(sender).mapFromGlobal(event.globalPosition().toPoint());
  const TShiftState shift = ShiftStateOf(event);
  const bool left = event.button() == Qt::LeftButton;

  // What the control drags for itself must not drag the control.
  if (shared && event.type() != QEvent::MouseButtonPress) register_.MoseMove(sender, point, {});
  if (event.type() == QEvent::MouseMove) return register_.MoseMove(sender, point, shift);
  if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::RightButton)
    return register_.CallPopupMenu(sender, target, point);
  if (!left) return;
  if (event.type() == QEvent::MouseButtonPress) return register_.MouseDown(sender, target, point, shift);
  if (event.type() == QEvent::MouseButtonRelease) return register_.MoseUp(sender, point, shift);
  // Moves, presses and releases have all returned by now, which leaves the left double click.
  register_.DbClick(target);
}

bool IsInnerPart(const TControl& control) {
  const TWinControl* parent = control.Parent();
  // A part owned by its compound, while the compound is owned by the form, has a different owner
  // from its parent and counts as inner. If both belong to the form, it is designed by itself.
  return parent && !parent->AcceptsControls() && control.Owner() != parent->Owner();
}

QWidget& SenderArea(const TWinControl& sender) {
  return sender.AcceptsControls() ? *sender.ClientWidget() : *sender.Widget();
}

}  // namespace pelmora
