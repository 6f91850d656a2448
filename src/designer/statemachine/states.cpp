/*
 * Holds the links between states and the rules for passing along them. A setter stores the target,
 * hands it to the connector that draws the line and redraws the machine, so the link and its line
 * must change together. During a run the machine asks CheckTransition of both ends, then
 * DoOnEnter, and a state that has not requested a change there is sent on by DoDefault.
 */
#include "designer/statemachine/states.h"

#include "designer/statemachine/state_machine.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr auto kDestination = TStateConnector::End::kDestination;

// False for null too, so having no state before counts as coming from an ordinary one.
bool IsLink(const TStateControl* state) { return dynamic_cast<const TStateLink*>(state) != nullptr; }

}  // namespace

void RegisterStateClasses() {
  RegisterClasses<TStateMachine, TStateNode, TStateTransition, TStateBoolean, TStateLink, TStateStart, TStateStop>();
}

PELMORA_PUBLISH(TStateNodeBase) {}
PELMORA_PUBLISH(TStateStart) {}
PELMORA_PUBLISH(TStateStop) {}
PELMORA_PUBLISH(TStateLinkBase) {}

void TStateNodeBase::ParentChanged() {
  Inherited::ParentChanged();
  if (StateMachine() && !StateMachine()->State()) SetActive(true);
}

PELMORA_PUBLISH(TStateNode) {
  PROPERTY(DefaultTransition);
  PROPERTY(NextState).NotStored();
  EVENT(OnEnterState);
  EVENT(OnExitState);
}

void TStateNode::SetDefaultTransition(TStateControl* state) {
  default_transition_ = state;
  connector_.SetPeer(kDestination, state);
  RedrawMachine();
}

void TStateNode::SetNextState(TStateControl* state) {
  if (!IsLoading()) ShowMessage("The NextState property is obsolete!\rUse DefaultTransition instead");
  // An empty NextState is ignored and so cannot wipe out a DefaultTransition already set.
  if (state) SetDefaultTransition(state);
}

PELMORA_PUBLISH(TStateBoolean) {
  PROPERTY(TrueState);
  PROPERTY(FalseState);
  PROPERTY(DefaultState);
  EVENT(OnEnterState);
  EVENT(OnExitState);
}

void TStateBoolean::SetTrueState(TStateControl* state) {
  true_state_ = state;
  true_connector_.SetPeer(kDestination, state);
  // The two setters call each other, but the null passed here fails the same test there, which
  // ends the exchange. With B on the false branch, setting B as TrueState leaves FalseState empty.
  if (state && state == false_state_) SetFalseState(nullptr);
  RedrawMachine();
}

void TStateBoolean::SetFalseState(TStateControl* state) {
  false_state_ = state;
  false_connector_.SetPeer(kDestination, state);
  if (state && state == true_state_) SetTrueState(nullptr);
  RedrawMachine();
}

void TStateBoolean::DoOnEnter() {
  if (!OnEnterState) return;
  // The handler may destroy this state, so that is tested before any member is used. If the
  // handler has called ChangeState itself, its result is ignored.
  const Weak self(this);
  const TStateMachine& machine = GetCheckStateMachine();
  const int requests = machine.RequestCount();
  bool result = DefaultState();
  OnEnterState(this, result);
  if (self && machine.RequestCount() == requests) GoOnTo(Branch(result));
}

PELMORA_PUBLISH(TStateTransition) {
  PROPERTY(ToState);
  EVENT(OnTransition);
}

void TStateTransition::SetToState(TStateControl* state) {
  // Checked before anything is stored, so a refused state leaves the old link as it was.
  RequireSameMachine(state);
  to_state_ = state;
  to_connector_.SetPeer(kDestination, state);
  RedrawMachine();
}

void TStateTransition::CheckTransition(const TStateControl* other, TTransitionDirection direction) const {
  Inherited::CheckTransition(other, direction);
  // An end that is not set accepts any state.
  if (direction == tdTo && FromState() && other != FromState()) throw Exception("FromState does not match");
  if (direction == tdFrom && ToState() && other != ToState()) throw Exception("ToState does not match");
}

TStateConnector* TStateTransition::HitTest(QPoint point) {
  if (TStateConnector* outgoing = Inherited::HitTest(point)) return outgoing;
  return Connector(0).HitTest(point) ? &Connector(0) : nullptr;
}

void TStateTransition::ResetOffsets() {
  Inherited::ResetOffsets();
  Connector(0).SetOffset(0);
}

PELMORA_PUBLISH(TStateLink) {
  PROPERTY(Direction);
  PROPERTY(Destination);
}

void TStateLink::SetDestination(TStateControl* state) {
  RequireSameMachine(state, "Cannot connect to node in other state machine");
  if (state == this) throw Exception("Cannot connect link to self");
  destination_ = state;
  // A link as destination makes this one outgoing and gets no line; any other state makes it
  // incoming and gets one. Null leaves the direction alone, which SetDirection relies on when it
  // clears the destination.
  if (state) direction_ = IsLink(state) ? ldOutgoing : ldIncoming;
  connector_.SetPeer(kDestination, IsLink(state) ? nullptr : state);
  RedrawMachine();
}

void TStateLink::SetDirection(TLinkDirection direction) {
  if (std::exchange(direction_, direction) != direction) SetDestination(nullptr);
}

void TStateLink::CheckTransition(const TStateControl* other, TTransitionDirection direction) const {
  Inherited::CheckTransition(other, direction);
  const bool outgoing = direction_ == ldOutgoing;
  // An outgoing link is entered from an ordinary state and left for a link; an incoming one is the
  // reverse.
  if (direction == tdTo && outgoing == IsLink(other)) throw Exception("Direction and previous state type is illegal");
  if (direction == tdFrom && outgoing != IsLink(other)) throw Exception("Direction and next state type is illegal");
}

void TStateLink::Resize() {
  // The dimension that differs from the old side wins, width first: from 41, a size of 60 by 41 or
  // of 41 by 60 becomes 60 by 60. Once square, another pass changes nothing.
  side_ = Width() != side_ ? Width() : Height();
  SetSize(side_, side_);
  Inherited::Resize();
}

}  // namespace pelmora
