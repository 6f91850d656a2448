/*
 * Runs a chain of states and paints the lines between them. Execute enters the first state; from
 * there a handler's ChangeState or the state's own DoDefault asks for the next, which travels as a
 * kStateTransition message through WndProc to DoSetState, and that leaves the old state and enters
 * the new one. The nested calls share the current state, the stop flag and the request count, and
 * look at them again after each handler, because a handler may stop the run, choose the way or
 * destroy a state.
 */
#include "designer/statemachine/state_machine.h"

#include "designer/design_messages.h"
#include "designer/statemachine/states.h"
#include "platform/ui/application.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TStateMachine) {
  PROPERTY(Active);
  PROPERTY(Options);
  PROPERTY(State);
  EVENT(OnChangeState);
  EVENT(OnException);
}

TStateMachine::TStateMachine() {
  SetBevelOuter(bvLowered);
  SetBorderStyle(bsSingle);
  SetVisible(false);
}

std::vector<TStateControl*> TStateMachine::States() const {
  std::vector<TStateControl*> states;
  for (TControl* child : Controls())
    if (auto* state = dynamic_cast<TStateControl*>(child)) states.push_back(state);
  return states;
}

void TStateMachine::Execute() {
  if (!state_) throw Exception("No initial state specified");
  TStateControl* initial = std::exchange(state_, nullptr);  // so that no state is left first
  // The machine must be active before SetState, since DoSetState enters nothing on an idle one.
  // State is left where a run ends, so another Execute goes on from there unless State is set
  // again.
  SetActive(true);
  stopped_ = false;
  SetState(initial);
}

void TStateMachine::Stop() {
  MarkStopped();
  Application().ProcessMessages();
}

void TStateMachine::SetState(TStateControl* state) {
  // The OnChangeState handler may destroy the state; the weak reference then passes on null
  // instead of a dangling pointer.
  const Weak target(state);
  if (!IsBeingSetUp()) DoOnChangeState(state_, state);
  DoSetState(target);
}

void TStateMachine::ChangeState(TStateControl* state) {
  if (!state) throw Exception("Invalid transition");
  if (!Active()) throw Exception("Cannot execute transition in stopped state");
  if (Options().Has(soVerifyTransitions)) VerifyTransition(*state);
  // Counted after the checks, so a refused request does not count and EnterState may still take
  // the default way.
  ++request_count_;
  const Weak target(state);
  DoOnChangeState(state_, state);
  if (target) PostStateChange(target);
}

void TStateMachine::VerifyTransition(const TStateControl& to) const {
  try {
    // Both ends have a say. Without a current state the new one alone is asked, with null as the
    // state before it.
    if (state_) state_->CheckTransition(&to, tdFrom);
    to.CheckTransition(state_, tdTo);
  } catch (const Exception& error) {
    throw Exception(QString("Invalid transition from %1 to %2:\r%3")
                        .arg(state_ ? state_->Name() : QString(), to.Name(), error.Message()));
  }
}

/// What goes wrong in the states ahead is shown, and does not reach the state that asked.
void TStateMachine::PostStateChange(TStateControl* state) {
  Guarded([&] { Perform(kStateTransition, 0, state); });
}

void TStateMachine::WndProc(TMessage& message) {
  switch (message.Msg) {
    case kStateTransition: return SMStateTransition(message);
    case kDesignHitTest: message.Result = int(CMDesignHitTest(message.LParam.Point())); return;
    default: return Inherited::WndProc(message);
  }
}

void TStateMachine::SMStateTransition(const TMessage& message) {
  if (auto* state = message.LParam.As<TStateControl>()) DoSetState(state);
}

void TStateMachine::DoSetState(TStateControl* state) {
  if (state && state->StateMachine() != this) throw Exception("Cannot change to state in other state machine");
  // Replaced before the repaints and the exit handler, so that both boxes show their new look and
  // the handler already finds the new state as the current one.
  const Weak<TStateControl> old = std::exchange(state_, state);
  if (old) old->Repaint();
  if (state) state->Repaint();
  if (!Active() || IsBeingSetUp()) return;

  try {
    if (old) old->DoOnExit();
  } catch (const std::exception& error) {
    DoOnException(old, error);
  }
  // The exit handler may have stopped the run or destroyed the new state; either ends it here.
  stopped_ || !state_ ? SetActive(false) : EnterState();
}

void TStateMachine::EnterState() {
  // A ChangeState in the handler runs the rest of the chain before DoOnEnter returns. If the count
  // was 4 and is now 7, the way has been chosen and DoDefault must not add a second one; if it is
  // still 4, DoDefault decides, and the run ends when it has no successor.
  const int requests = request_count_;
  try {
    state_->DoOnEnter();
  } catch (const std::exception& error) {
    DoOnException(state_, error);
  }
  if (stopped_) return SetActive(false);
  if (request_count_ == requests && !(state_ && state_->DoDefault())) SetActive(false);
  if (Options().Has(soSingleStep)) MarkStopped();
}

void TStateMachine::DoOnChangeState(TStateControl* from, TStateControl* to) {
  try {
    OnChangeState(this, from, to);
  } catch (const std::exception& error) {
    DoOnException(nullptr, error);
  }
}

void TStateMachine::DoOnException(TStateControl* node, const std::exception& error) {
  if (!OnException) throw;
  OnException(this, node, error);
}

void TStateMachine::ClearState(ClearMode mode) {
  SetActive(false);
  // Goes through a copy, because Free takes the child out of the list. The class is compared
  // exactly, so a class derived from TStateStart is not kept.
  for (TControl* child : std::vector(Controls())) {
    if (mode == ClearMode::kAll || &child->ClassType() != &TStateStart::Class()) child->Free();
  }
  Invalidate();
}

void TStateMachine::Adjust() {
  Hide();
  Show();
}

void TStateMachine::Invalidate() {
  Inherited::Invalidate();
  for (TStateControl* state : States()) state->Invalidate();
}

/// Runs whenever a child comes, goes, moves or changes its size.
void TStateMachine::AlignControls() {
  Inherited::AlignControls();
  for (TStateControl* state : States()) state->FollowBounds();
  Invalidate();
}

void TStateMachine::Paint(QPainter& painter) {
  if (Options().Has(soInteractive) || IsDesigning()) Inherited::Paint(painter);
  for (TStateControl* state : States())
    if (state->Visible()) state->PaintConnector(painter);
  PaintDrag(painter);
}

}  // namespace pelmora
