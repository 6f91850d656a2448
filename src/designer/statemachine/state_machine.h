// A state machine in the shape of a panel: its child controls are its states (states.h). A run is one chain of nested
// calls, so Execute returns only when a handler has stopped the machine or a state has no successor.
#pragma once

#include "designer/statemachine/state_control.h"
#include "platform/ui/panel.h"

namespace pelmora {

PELMORA_ENUM(TStateMachineOption, soInteractive, soSingleStep, soVerifyTransitions);
using TStateMachineOptions = EnumSet<TStateMachineOption>;

/// The message that carries a requested transition to its machine; LParam is the state to enter.
inline constexpr int kStateTransition = 1024;

using TChangeStateEvent = Event<void(TStateMachine* sender, TStateControl* from, TStateControl* to)>;
using TStateExceptionEvent = Event<void(TStateMachine* sender, TStateControl* node, const std::exception& error)>;

class TStateMachine : public TCustomPanel {
  PELMORA_CLASS(TStateMachine, TCustomPanel);

 public:
  enum class ClearMode { kAll = 0, kKeepStarts = 1 };

  TStateMachine();

  TStateControl* State() const { return state_; }
  /// A running machine enters the state.
  void SetState(TStateControl* state);
  /// The machine is running.
  PLAIN_PROPERTY(bool, Active, false);
  PLAIN_PROPERTY(TStateMachineOptions, Options, soVerifyTransitions);
  /// Its child controls that are states, in their order.
  std::vector<TStateControl*> States() const;

  /// Before every change of state.
  TChangeStateEvent OnChangeState;
  /// Handles the errors of the states' handlers and of OnChangeState. Without it an error ends the run: that of the
  /// initial state leaves Execute, a later one is shown.
  TStateExceptionEvent OnException;

  /// Runs from State.
  void Execute();
  /// Goes from the current state to that one, and returns when all that follows from it has run.
  void ChangeState(TStateControl* state);
  /// Grows with each ChangeState, which tells whether a handler has chosen the way itself.
  int RequestCount() const { return request_count_; }
  /// No further state is entered.
  void MarkStopped() { stopped_ = true; }
  /// The same, and the application handles what is waiting.
  void Stop();
  bool IsStopped() const { return stopped_; }
  /// Ends the run and destroys the child controls.
  void ClearState(ClearMode mode);
  /// Shows it afresh.
  void Adjust();
  /// Redraws the machine and its states, whose look follows their links.
  void Invalidate();

  void WndProc(TMessage& message) override;
  // While it is designed, these re-route the selected connector.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  virtual void DoOnChangeState(TStateControl* from, TStateControl* to);
  /// Only from a catch block.
  virtual void DoOnException(TStateControl* node, const std::exception& error);

  void Paint(QPainter& painter) override;
  void AlignControls() override;
  bool WidgetEvent(QWidget& receiver, QEvent& event) override;

 private:
  static constexpr int kNoHandle = 0;
  static constexpr int kMiddleHandle = 2;

  bool IsBeingSetUp() const { return IsLoading() || IsDesigning(); }
  void VerifyTransition(const TStateControl& to) const;
  void PostStateChange(TStateControl* state);
  void SMStateTransition(const TMessage& message);
  void DoSetState(TStateControl* state);
  void EnterState();

  // connector_editing.cpp
  /// Selects the connector at a point. False leaves the click to the form designer.
  bool CMDesignHitTest(QPoint point);
  bool IsOnSelectedRoute(QPoint point);
  void Select(TStateConnector* connector);
  void DragHandleTo(QPoint point);
  void PaintDrag(QPainter& painter);

  Weak<TStateControl> state_;
  bool stopped_ = false;
  int request_count_ = 0;

  Weak<TStateConnector> selected_;
  int dragged_handle_ = kNoHandle;
  /// The side of the selected connector's straight line on which the pointer last was.
  int pointer_side_ = 0;
};

}  // namespace pelmora
