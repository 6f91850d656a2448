// Selecting, moving and making controls with the mouse.
#include "designer/stage/design_register.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/streaming.h"

namespace pelmora {

void TDesignRegister::MouseDown(TWinControl& sender, TControl& target, QPoint point, TShiftState shift) {
  Template() ? MouseDownCreate(sender, target, point) : MouseDownMove(sender, target, point, shift);
}

void TDesignRegister::MoseMove(TWinControl& sender, QPoint point, TShiftState shift) {
  // With a template set the gesture draws a new control, and the button state is not looked at
  // here. Without one, a move with the left button up drops any outline, so a drag whose release
  // never arrived does not go on.
  if (Template()) return MouseMoveCreate(sender, point);
  shift.Has(ssLeft) ? MouseMoveMove(sender, point, shift) : DropOutline();
}

void TDesignRegister::MoseUp(TWinControl& sender, QPoint point, TShiftState shift) {
  Template() ? MouseUpCreate(sender, point) : MouseUpMove(sender, point, shift);
}

void TDesignRegister::SelectUnlessSelected(TControl& target) {
  TTargetList& targets = Targets();
  // Pressing on a control that is already selected keeps the whole selection while SameParent()
  // holds, so several controls can be dragged by any one of them. Otherwise the target becomes the
  // only entry.
  if (targets.IndexOf(&target) >= 0 && SameParent()) return;
  if (targets.GetCount() > 0) targets.Clear();
  targets.Add(&target);
}

void TDesignRegister::RButtonDown(TControl& target) {
  if (!stage_->SelectQuery(target).Has(saMove)) return;
  SelectUnlessSelected(target);
  Targets().SetPosition();
}

void TDesignRegister::MouseDownMove(TWinControl& sender, TControl& target, QPoint point, TShiftState) {
  // The old outline goes before the query, so a refused press leaves none behind and the moves and
  // the release that follow shift nothing.
  DropOutline();
  if (!stage_->SelectQuery(target).Has(saMove)) return;
  SelectUnlessSelected(target);
  container_ = target.Parent();
  // The press goes through Cutting just as Dragged does later, in the same sender's coordinates,
  // so the difference of the two is the shift to apply.
  press_ = Cutting(point);
  outline_ = CreateMoveShape();
  outline_->pen = pen_;
  outline_->origin = SenderArea(sender).mapToGlobal(press_);
  for (const TControl* control : Targets().Items()) outline_->Add(control);
  outline_->DrowOn(*container_);
}

// Needs an outline, because the outline does the confining; the callers test for one first.
QPoint TDesignRegister::Dragged(const TWinControl& sender, QPoint point) const {
  return Cutting(outline_->Confine(SenderArea(sender), point));
}

void TDesignRegister::MouseMoveMove(TWinControl& sender, QPoint point, TShiftState) {
  if (outline_) outline_->Drow(SenderArea(sender).mapToGlobal(Dragged(sender, point)));
}

void TDesignRegister::MouseUpMove(TWinControl& sender, QPoint point, TShiftState) {
  if (!targets_) return;
  // Has to be worked out before DropOutline, since Dragged reads the outline. Without an outline
  // the shift is zero: no control moves, but the receivers still get SetPosition.
  const QPoint shift = outline_ ? Dragged(sender, point) - press_ : QPoint();
  DropOutline();
  // Goes over a copy of the list, so a change of selection during MoveQuery or SetBoundsRect does
  // not upset the loop. Each control is asked for separately, and one that is refused stays while
  // the others move.
  for (TControl* control : Selection(targets_->Items()))
    if (!shift.isNull() && stage_->MoveQuery(*control)) control->SetBoundsRect(control->BoundsRect().translated(shift));
  targets_->SetPosition();
}

void TDesignRegister::BeginRectangle(std::unique_ptr<TMultiShape> outline, TWinControl& sender, QPoint point) {
  // A sender that takes no controls passes the new one to its parent, so the rectangle is kept in
  // the coordinates of container_, which may not be those of the sender.
  container_ = sender.AcceptsControls() ? &sender : sender.Parent();
  outline_ = std::move(outline);
  outline_->AddNew();
  outline_->DrowOn(*container_);
  // Comes last because InContainer reads both container_ and outline_.
  press_ = Cutting(InContainer(sender, point, false));
}

QPoint TDesignRegister::InContainer(const TWinControl& sender, QPoint point, bool snapped) const {
  const QPoint inside = snapped ? Dragged(sender, point) : outline_->Confine(SenderArea(sender), point);
  // A sender other than the container is a child of it, so its own position is added: (5, 6) in a
  // sender at (40, 24) becomes (45, 30).
  return &sender == container_ ? inside : inside + sender.BoundsRect().topLeft();
}

void TDesignRegister::StretchRectangle(QPoint corner) {
  if (!container_) return;
  // Width and height keep their sign. From a press at (50, 50) to a corner at (30, 80) they are
  // -20 and 30, while press_ stays the fixed corner.
  outline_->SetWidth(corner.x() - press_.x());
  outline_->SetHeight(corner.y() - press_.y());
  outline_->Drow(container_->ClientWidget()->mapToGlobal(press_));
}

QRect TDesignRegister::EndRectangle(QPoint corner) {
  DropOutline();
  return SpanFrom(press_, {corner.x() - press_.x(), corner.y() - press_.y()});
}

void TDesignRegister::MouseDownCreate(TWinControl& sender, TControl& target, QPoint point) {
  DropOutline();
  if (!stage_->SelectQuery(target).Has(saCreate)) return;
  std::unique_ptr<TMultiShape> outline = CreateCopyShape();
  outline->pen = pen_;
  BeginRectangle(std::move(outline), sender, point);
}

void TDesignRegister::MouseMoveCreate(TWinControl& sender, QPoint point) {
  if (outline_) StretchRectangle(InContainer(sender, point, true));
}

void TDesignRegister::MouseUpCreate(TWinControl& sender, QPoint point) {
  // Runs on every way out, so the template is given up even when nothing was made. It also runs
  // after CopyPaste, which still needs the template.
  const ScopeExit back_to_arrow([this] {
    if (!DesignPanel()) return;
    DesignPanel()->EndCreating();
    DesignPanel()->SetTemplate(nullptr);
  });
  if (!outline_ || !container_) return;
  // InContainer is evaluated before EndRectangle drops the outline that it reads.
  const QRect bounds = EndRectangle(InContainer(sender, point, true));
  TControl* made = CopyPaste(*Template(), *container_);
  if (!made) return;
  made->SetBoundsRect(bounds);
  Targets().Replace({made});
}

// Copies by describing the original and reading the description back under the new parent. The
// name is cleared first, and the callback gives a free one, so the copy does not clash with its
// original. The result is null if reading makes no control.
TControl* TDesignRegister::CopyPaste(const TComponent& original, TWinControl& parent) {
  FormObject copy = DescribeComponent(original, {.skip = {"TabOrder"}});
  copy.name.clear();
  TControl* made = nullptr;
  ReadControls({copy}, parent, [&](TControl& control) {
    GiveName(control);
    SetSubClass(control);
    made = &control;
  });
  return made;
}

void TDesignRegister::GiveName(TComponent& component) const {
  component.SetName(FirstFreeName(*stage_->GetDesignedControl(), component));
}

}  // namespace pelmora
