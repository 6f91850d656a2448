/*
 * Ties a state to its machine and looks after the connectors that draw its links. The machine is
 * picked up from the parent, and setters that change a link or a connector ask it to redraw. Calls
 * that cannot do without a machine raise when there is none. Connector routes and offsets are
 * published as one list of numbers, and an offset lasts only while the state keeps its bounds.
 */
#include "designer/statemachine/state_control.h"

#include "designer/statemachine/state_machine.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TStateControl) {
  PROPERTY(Hint);
  PROPERTY(FromState);
  PROPERTY(Connectors);
}

TStateControl::TStateControl() {
  // Connector 0 is the incoming link, owned at its destination end, so SetFromState fills in the
  // source.
  connectors_.emplace_back(*this, poOwnedByDestination);
  SetSize(69, 41);
  SetShowHint(true);
}

void TStateControl::ParentChanged() {
  auto* machine = dynamic_cast<TStateMachine*>(Parent());
  // A parent of another kind leaves the machine as it was; only having no parent at all clears it.
  if (machine || !Parent()) machine_ = machine;
}

TStateMachine& TStateControl::GetCheckStateMachine() const {
  if (!machine_) throw Exception("Orphan " + ClassName());
  return *machine_;
}

void TStateControl::RequireSameMachine(const TStateControl* other, const char* refusal) const {
  if (other && other->StateMachine() != &GetCheckStateMachine()) throw Exception(refusal);
}

void TStateControl::RedrawMachine() const {
  if (machine_) machine_->Invalidate();
}

bool TStateControl::GetActive() const { return machine_ && machine_->State() == this; }
void TStateControl::SetActive(bool active) { GetCheckStateMachine().SetState(active ? this : nullptr); }

void TStateControl::SetFromState(TStateControl* state) {
  // Checked before anything is stored, so a refused state leaves both the link and its connector
  // unchanged. Null passes and removes the link.
  RequireSameMachine(state);
  from_state_ = state;
  Connector(0).SetPeer(TStateConnector::End::kSource, state);
  RedrawMachine();
}

void TStateControl::SetHint(const QString& hint) {
  Inherited::SetHint(hint);
  Invalidate();
}

bool TStateControl::GoOnTo(TStateControl* successor) {
  if (successor) GetCheckStateMachine().ChangeState(successor);
  return successor != nullptr;
}

void TStateControl::CheckTransition(const TStateControl* other, TTransitionDirection) const {
  if (!other) throw Exception("nil State");
}

void TStateControl::Click() {
  // The inherited click may destroy this state, so each later step first checks that it still
  // exists.
  const Weak self(this);
  Inherited::Click();
  if (self) SetActive(true);
  if (self && machine_ && machine_->Active()) machine_->ChangeState(this);
}

std::vector<int> TStateControl::Connectors() const {
  std::vector<int> numbers;
  // Two numbers for each connector, route then offset, in connector order; SetConnectors reads
  // them the same way.
  for (const TStateConnector& connector : connectors_)
    numbers.insert(numbers.end(), {connector.Path(), connector.Offset()});
  return numbers;
}

void TStateControl::SetConnectors(const std::vector<int>& numbers) {
  // Only whole pairs count: five numbers set at most two connectors, and connectors without a pair
  // keep their values. A route out of range becomes spAuto, but its offset is still taken.
  for (size_t i = 0; i < std::min(connectors_.size(), numbers.size() / 2); ++i) {
    const int path = numbers[2 * i];
    connectors_[i].SetPath(path >= spAuto && path <= spRightBottom ? TStatePath(path) : spAuto);
    connectors_[i].SetOffset(numbers[2 * i + 1]);
  }
  RedrawMachine();
}

// Offers only connectors owned at their source end, so the incoming one is never returned.
TStateConnector* TStateControl::HitTest(QPoint point) {
  for (TStateConnector& connector : connectors_)
    if (connector.OwnerEnd() == poOwnedBySource && connector.HitTest(point)) return &connector;
  return nullptr;
}

void TStateControl::FollowBounds() {
  // The new bounds are remembered even while loading, but offsets are reset only afterwards, when
  // the state has really moved or changed size.
  if (std::exchange(known_bounds_, BoundsRect()) != BoundsRect() && !IsLoading()) ResetOffsets();
}

void TStateControl::EndReading() {
  known_bounds_ = BoundsRect();  // the offsets just read belong to this place
  Inherited::EndReading();
}

void TStateControl::ResetOffsets() {
  for (TStateConnector& connector : connectors_)
    if (connector.OwnerEnd() == poOwnedBySource) connector.SetOffset(0);
}

}  // namespace pelmora
