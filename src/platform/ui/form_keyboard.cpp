// A form's focus, shortcuts and dialog keys.
#include "platform/core/scope_guards.h"
#include "platform/ui/action.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/pages.h"

namespace pelmora {
namespace {

// The first match in tab order wins. A button that cannot take the focus is passed over, so a
// later one with the same role can answer instead.
TButton* FindButton(const TForm& form, bool (TButton::*has_role)() const) {
  for (TWinControl* control : form.TabOrderList()) {
    auto* button = dynamic_cast<TButton*>(control);
    if (button && (button->*has_role)() && button->CanFocus()) return button;
  }
  return nullptr;
}

bool RunAccelerator(const TWinControl& container, const QKeySequence& keys) {
  for (TControl* control : container.Controls()) {
    // Skipping a hidden or disabled container skips everything inside it too.
    if (!control->Visible() || !control->Enabled()) continue;
    // A control whose caption matches but whose Accelerate returns false does not end the search,
    // so several controls may share a letter.
    if (QKeySequence::mnemonic(control->Caption()) == keys && control->Accelerate()) return true;
    const auto* inner = dynamic_cast<TWinControl*>(control);
    if (inner && RunAccelerator(*inner, keys)) return true;
  }
  return false;
}

void ScrollTo(const TControl& control) {
  // Boxes can lie within boxes, so each one around the control is scrolled, the innermost first.
  for (TWinControl* above = control.Parent(); above; above = above->Parent())
    if (auto* box = dynamic_cast<TScrollBox*>(above)) box->ScrollInView(control);
}

/// Turns the innermost pages around the focus.
bool TurnPage(TWinControl* focused, bool forward) {
  for (TWinControl* control = focused; control; control = control->Parent()) {
    if (auto* pages = dynamic_cast<TPageControl*>(control)) {
      pages->SelectNextPage(forward);
      return true;
    }
  }
  return false;
}

}  // namespace

void TForm::SetActiveControl(TWinControl* control) {
  // Before the form is shown the control is only remembered, without any enter or exit handler.
  // FocusFirstControl picks it up later if it can take the focus then.
  if (IsLoading() || !shown_) {
    active_control_ = control;
  } else {
    control ? control->SetFocus() : MoveFocusTo(nullptr);
  }
}

void TForm::FocusFirstControl() {
  MoveFocusTo(active_control_ && active_control_->CanFocus() ? active_control_.get() : FindNextControl(nullptr, true));
}

// Climbs out of entered_ with DoExit until it reaches a container that holds the new control, then
// goes down to that control with DoEnter, outermost first. Moving from a in panel A to b in panel
// B runs exit a, exit A, enter B, enter b.
void TForm::MoveFocusTo(TWinControl* control) {
  const Weak self(this);
  const Weak target(control);
  // Each call takes a new number. When a handler calls MoveFocusTo again, the number no longer
  // matches and the outer call stops both of its loops.
  const int move = ++focus_moves_;
  // A handler that moves the focus itself, or frees something, has the last word.
  const auto overtaken = [&] { return !self || focus_moves_ != move || target != control; };
  active_control_ = control;
  if (IsDestroying()) return;
  GiveKeyboardToActiveControl();

  while (!overtaken() && entered_ && entered_ != this && !entered_->ContainsControl(control)) {
    // entered_ moves up before DoExit runs, so a move started inside the handler goes on from the
    // parent and does not leave the same control twice.
    const Weak<TWinControl> leaving = std::exchange(entered_, entered_->Parent());
    // An error on leaving keeps the user where the fault is.
    ScopeExit stay([&] {
      if (!self || !leaving) return;
      active_control_ = entered_ = leaving;
      GiveKeyboardToActiveControl();
    });
    if (!leaving->IsDestroying()) leaving->DoExit();
    stay.Dismiss();
  }
  while (!overtaken() && control && entered_ != control) {
    TWinControl* next = control;
    while (next->Parent() && next->Parent() != this && next->Parent() != entered_) next = next->Parent();
    entered_ = next;
    next->DoEnter();
  }
}

void TForm::GiveKeyboardToActiveControl() {
  // A child that is not in front must not take the keyboard from the one that is.
  if (Parent() && !Widget()->isVisibleTo(Widget()->window())) return;
  QWidget* widget = active_control_ ? active_control_->Widget() : Widget();
  const QWidget* holder = widget->window()->focusWidget();
  // If the focus is already in a widget that FromWidget maps to the active control, it stays there
  // instead of being pulled to the control's own widget.
  if (holder != widget && (!active_control_ || FromWidget(holder) != active_control_)) widget->setFocus();
}

bool TForm::IsShortCut(int key, TShiftState shift) {
  const QKeySequence keys = ShortCutOf(key, shift);
  // The menu is asked before the action lists, so its item wins when both know the shortcut.
  if (menu_ && menu_->Items()->RunShortCut(keys)) return true;
  for (TComponent* component : Components())
    if (auto* list = dynamic_cast<TActionList*>(component); list && list->RunShortCut(keys)) return true;
  return false;
}

bool TForm::DialogKey(int key, TShiftState shift) {
  if (key == Qt::Key_Tab && !shift.Has(ssAlt)) {
    const bool forward = !shift.Has(ssShift);
    if (shift.Has(ssCtrl)) return TurnPage(active_control_ ? active_control_.get() : this, forward);
    // An editor that lies in a tab stop leaves together with it.
    TWinControl* from = active_control_;
    // Only going backward, the search starts from the nearest enclosing tab stop instead of from
    // the editor inside it.
    for (TWinControl* above = from; !forward && from && !from->TabStop() && above != this; above = above->Parent())
      if (above->TabStop()) from = above;
    SelectNext(from, forward);
    if (active_control_) ScrollTo(*active_control_);
    return true;
  }
  if (shift == TShiftState{ssAlt}) return RunAccelerator(*this, ShortCutOf(key, shift));
  // Return and Escape count only without modifiers; with Ctrl or Shift they are left to others.
  if (!shift.IsEmpty() || (key != Qt::Key_Return && key != Qt::Key_Escape)) return false;

  // A focused button takes Return itself, even when another one is the default. Escape goes to the
  // cancel button wherever the focus is.
  TButton* button = key == Qt::Key_Return ? dynamic_cast<TButton*>(active_control_.get()) : nullptr;
  if (!button) button = FindButton(*this, key == Qt::Key_Return ? &TButton::Default : &TButton::Cancel);
  if (button) button->Click();
  return button != nullptr;
}

}  // namespace pelmora
