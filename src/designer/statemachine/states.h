// The kinds of state. A link to a state is cleared when that state is destroyed.
#pragma once

#include "designer/statemachine/state_control.h"

namespace pelmora {

class TStateBoolean;

PELMORA_ENUM(TLinkDirection, ldIncoming, ldOutgoing);
using TBooleanStateEvent = Event<void(TStateBoolean* sender, bool& result)>;

/// A node that is put on a machine without a state becomes its state.
class TStateNodeBase : public TStateControl {
  PELMORA_CLASS(TStateNodeBase, TStateControl);

 protected:
  void ParentChanged() override;
};

/// A step: its handler runs, and the machine goes on to DefaultTransition.
class TStateNode : public TStateNodeBase {
  PELMORA_CLASS(TStateNode, TStateNodeBase);

 public:
  TStateControl* DefaultTransition() const { return default_transition_; }
  void SetDefaultTransition(TStateControl* state);
  /// The same under the name that older form files use.
  TStateControl* NextState() const { return DefaultTransition(); }
  void SetNextState(TStateControl* state);

  TNotifyEvent OnEnterState;
  TNotifyEvent OnExitState;

  void DoOnEnter() override { OnEnterState(this); }
  void DoOnExit() override { OnExitState(this); }
  bool DoDefault() override { return GoOnTo(default_transition_); }
  void PaintConnector(QPainter& painter) override;

 protected:
  bool IsIncomplete() const override { return !OnEnterState && !IsDesigning(); }

 private:
  Weak<TStateControl> default_transition_;
  TStateConnector& connector_ = AddOutgoingConnector();
};

class TStateStart : public TStateNode {
  PELMORA_CLASS(TStateStart, TStateNode);

 protected:
  void PrepareCanvas(TVisualElement element, QPainter& painter) const override;
};

class TStateStop : public TStateControl {
  PELMORA_CLASS(TStateStop, TStateControl);

 protected:
  void PrepareCanvas(TVisualElement element, QPainter& painter) const override;
};

/// A two-way branch. Without a handler, or without a state on the chosen branch, DefaultState chooses.
class TStateBoolean : public TStateNodeBase {
  PELMORA_CLASS(TStateBoolean, TStateNodeBase);

 public:
  // One state cannot be on both branches: setting it on one takes it off the other.
  TStateControl* TrueState() const { return true_state_; }
  void SetTrueState(TStateControl* state);
  TStateControl* FalseState() const { return false_state_; }
  void SetFalseState(TStateControl* state);
  NOTIFYING_PROPERTY(bool, DefaultState, RedrawMachine, true);

  /// The result starts as DefaultState.
  TBooleanStateEvent OnEnterState;
  TNotifyEvent OnExitState;

  void DoOnEnter() override;
  void DoOnExit() override { OnExitState(this); }
  bool DoDefault() override { return GoOnTo(Branch(DefaultState())); }
  void PaintConnector(QPainter& painter) override;

 protected:
  void PrepareCanvas(TVisualElement element, QPainter& painter) const override;
  bool IsIncomplete() const override { return !OnEnterState && !IsDesigning(); }
  void DoPaint(QPainter& painter) const override;

 private:
  TStateControl* Branch(bool result) const { return result ? true_state_ : false_state_; }

  Weak<TStateControl> true_state_;
  Weak<TStateControl> false_state_;
  TStateConnector& true_connector_ = AddOutgoingConnector();
  TStateConnector& false_connector_ = AddOutgoingConnector();
};

/// Stands between FromState and ToState, and lets no other state pass.
class TStateTransition : public TStateControl {
  PELMORA_CLASS(TStateTransition, TStateControl);

 public:
  TStateTransition() { SetWidth(89); }

  TStateControl* ToState() const { return to_state_; }
  void SetToState(TStateControl* state);

  TNotifyEvent OnTransition;

  void DoOnEnter() override { OnTransition(this); }
  bool DoDefault() override { return GoOnTo(to_state_); }
  void CheckTransition(const TStateControl* other, TTransitionDirection direction) const override;
  void PaintConnector(QPainter& painter) override;
  TStateConnector* HitTest(QPoint point) override;

 protected:
  void ResetOffsets() override;
  bool IsIncomplete() const override { return !FromState() || !to_state_; }
  void DoPaint(QPainter& painter) const override;

 private:
  Weak<TStateControl> to_state_;
  TStateConnector& to_connector_ = AddOutgoingConnector();
};

class TStateLinkBase : public TStateControl {
  PELMORA_CLASS(TStateLinkBase, TStateControl);
};

/// Links come in pairs, to spare a long line: an outgoing one jumps to an incoming one, which leads on to a state.
class TStateLink : public TStateLinkBase {
  PELMORA_CLASS(TStateLink, TStateLinkBase);

 public:
  TStateLink() { SetSize(side_, side_); }

  TStateControl* Destination() const { return destination_; }
  /// Also sets the direction that fits.
  void SetDestination(TStateControl* state);
  TLinkDirection Direction() const { return direction_; }
  /// Turning it round drops the destination.
  void SetDirection(TLinkDirection direction);

  bool DoDefault() override { return GoOnTo(destination_); }
  void CheckTransition(const TStateControl* other, TTransitionDirection direction) const override;
  void PaintConnector(QPainter& painter) override;

 protected:
  bool IsIncomplete() const override { return !destination_; }
  void DoPaint(QPainter& painter) const override;
  /// Keeps it square.
  void Resize() override;

 private:
  Weak<TStateControl> destination_;
  TLinkDirection direction_ = ldOutgoing;
  int side_ = 41;
  TStateConnector& connector_ = AddOutgoingConnector();
};

/// Makes the machine and its states known to form files.
void RegisterStateClasses();

}  // namespace pelmora
