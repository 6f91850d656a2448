// Design mode on and off, and the selection.
#include "designer/stage/design_register.h"

#include "designer/stage/partners.h"
#include "platform/ui/form.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TDesignRegister) {
  PROPERTY(DesignStage);
  PROPERTY(DesignPanel);
  PROPERTY(DesignInspector);
  PROPERTY(ArrowButton);
}

void TDesignRegister::SetDesignStage(TDesignStage* stage) {
  // Null only clears the link; the pen and the grid keep their last values.
  stage_ = stage;
  if (!stage) return;
  const TRubberband& band = stage->Rubberband();
  pen_ = {band.Color(), band.PenWidth()};
  grid_ = {band.MoveWidth(), band.MoveHeight()};
  stage->register_ = this;
}

void TDesignRegister::AddPartners(TDesignPartner& partner) { partners_.emplace_back(&partner); }

void TDesignRegister::RemovePartners(TDesignPartner& partner) {
  std::erase_if(partners_, [&](const Weak<TDesignPartner>& each) { return each == &partner; });
}

void TDesignRegister::SetDesigning(bool designing) {
  // exchange returns the old state, so asking for the state that already holds does nothing, and
  // BeforeDestruction can switch off without a test.
  if (std::exchange(designing_, designing) == designing) return;
  for (const Weak<TDesignPartner>& partner : partners_)
    if (partner) partner->SetDesigning(designing);
  designing ? StartDesigning() : StopDesigning();
}

void TDesignRegister::StartDesigning() {
  if (stage_) {
    stage_->register_ = this;
    // The walk starts at the stage itself, so the stage has an agent too when its cover query
    // allows it.
    SetSubClass(*stage_);
    CreateContextMenu();
    stage_->SetFocus();
    stage_->SetDesignState(true);
  }
  if (TCustomCmpPlt* palette = DesignPanel()) {
    palette->SetArrowButton(ArrowButton());
    if (ArrowButton()) ArrowButton()->SetDesignPanel(palette);
    palette->SetDesigning(true);
  }
  if (TCustomInspector* inspector = DesignInspector()) {
    inspector->SetDesigning(true);
    inspector->SetRegister(this);
  }
}

void TDesignRegister::StopDesigning() {
  // Clearing the agents gives the controls their own window procedures and cursors back. The list
  // is released last, after the handler and the property tables that were linked to it; the next
  // call of Targets() builds all three anew.
  DropOutline();
  agents_.clear();
  if (stage_) stage_->SetDesignState(false);
  DestroyContextMenu();
  if (TCustomCmpPlt* palette = DesignPanel()) {
    palette->SetDesigning(false);
    palette->SetTemplate(nullptr);
  }
  if (DesignInspector()) DesignInspector()->SetDesigning(false);
  props_.reset();
  handler_.reset();
  targets_.reset();
}

void TDesignRegister::SetSubClass(TControl& control) {
  auto* parent = dynamic_cast<TWinControl*>(&control);
  // Only windowed controls are asked about. Others count as accepted here, because the loop below
  // has already left them out where the parent answered caChildrenAccept.
  const TCoverAccept cover = parent ? stage_->CoverQuery(control) : caAllAccept;
  if (cover == caNoAccept) return;
  if (cover == caAllAccept) {
    agents_.push_back(std::make_unique<TDesignCtrl>(control, *this));
    // Brings the control's end to ComponentRemoved, which drops the agent.
    control.FreeNotification(this);
  }
  if (!parent) return;
  for (TControl* child : parent->Controls()) {
    // A label goes with the control that it stands on.
    const bool reachable = cover == caAllAccept || dynamic_cast<TWinControl*>(child);
    // Inner parts are skipped because the TDesignCtrl made for their parent has already put child
    // agents on them.
    if (reachable && !IsInnerPart(*child)) SetSubClass(*child);
  }
}

TTargetList& TDesignRegister::Targets() {
  if (!targets_) CreateList();
  return *targets_;
}

void TDesignRegister::CreateList() {
  targets_ = std::make_unique<TTargetList>(this);
  handler_ = CreateHandler();
  // The settings must be complete before the handler joins the list, since it passes them to each
  // set of handles it makes. on_resized in particular is called at the end of a resize without a
  // test for empty.
  handler_->settings.outline = pen_;
  handler_->settings.grid = grid_;
  handler_->settings.on_resized = std::bind_front(&TDesignRegister::Resized, this);
  targets_->SelectNotification(handler_.get());
  if (DesignInspector()) {
    props_ = std::make_unique<TMultiProps>(*DesignInspector());
    targets_->SelectNotification(props_.get());
  }
  for (const Weak<TReceiveTargets>& receiver : notifies_) targets_->SelectNotification(receiver);
}

bool TDesignRegister::SameParent() const {
  // An empty selection gives true: all_of then never runs the test, so item 0 is not asked for.
  return !targets_ || std::ranges::all_of(targets_->Items(), [this](const TControl* control) {
    return control->Parent() == targets_->GetItems(0)->Parent();
  });
}

bool TDesignRegister::CheckCanSelect(TControl& control) const {
  if (!stage_ || !control.Parent() || !stage_->ContainsControl(control.Parent())) return false;
  if (control.Parent()->ParentForm() != stage_->ParentForm()) return false;
  // A label is judged by the cover answer for its parent, as in SetSubClass, but SelectQuery is
  // asked about the label itself.
  TControl& window = dynamic_cast<TWinControl*>(&control) ? control : *control.Parent();
  return stage_->CoverQuery(window) == caAllAccept && stage_->SelectQuery(control).Has(saMove);
}

void TDesignRegister::ClearSelect() {
  if (targets_) targets_->Clear();
}

void TDesignRegister::Resized(TControl&, const QRect&) { Targets().SetPosition(); }

void TDesignRegister::ComponentRemoved(TComponent* component) {
  // Comes before the selection is looked at, since a control can have an agent without being
  // selected.
  std::erase_if(agents_, [component](const auto& agent) { return agent->Control() == component; });
  const int index = targets_ ? targets_->IndexOf(component) : -1;
  if (index < 0) return;
  DropOutline();
  // Both calls take the same index, so ItemDeath has to run while the item is still in its place.
  targets_->ItemDeath(index);
  targets_->Delete(index);
  if (!SameParent()) targets_->Clear();
  targets_->SetPosition();
}

}  // namespace pelmora
