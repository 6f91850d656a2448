// The base of every state: what its machine asks of it while running, and the box that shows it.
#pragma once

#include <any>
#include <deque>

#include "designer/statemachine/state_connector.h"
#include "platform/ui/control.h"

namespace pelmora {

class TStateMachine;

/// tdFrom: the state is being left. tdTo: it is being entered.
enum TTransitionDirection { tdFrom, tdTo };
enum TVisualElement { veShadow, veFrame, vePanel, veText, veConnector };

class TStateControl : public TGraphicControl {
  PELMORA_CLASS(TStateControl, TGraphicControl);

 public:
  TStateControl();

  /// The machine that it was last placed on.
  TStateMachine* StateMachine() const { return machine_; }
  /// Raises when there is none.
  TStateMachine& GetCheckStateMachine() const;
  /// Whether it is its machine's current state.
  bool GetActive() const;
  void SetActive(bool active);
  /// The state that this one expects to be entered from.
  TStateControl* FromState() const { return from_state_; }
  void SetFromState(TStateControl* state);
  /// The text in the box; without one the name shows.
  void SetHint(const QString& hint);
  /// The owner's data about this state.
  std::any DataObject;

  // What the machine calls while it runs.
  virtual void DoOnEnter() {}
  virtual void DoOnExit() {}
  /// Requests the change to the successor. False when there is none.
  virtual bool DoDefault() { return false; }
  /// Raises to refuse a transition between this state and `other`.
  virtual void CheckTransition(const TStateControl* other, TTransitionDirection direction) const;

  /// The one from FromState first, then those that lead away.
  TStateConnector& Connector(int index) { return connectors_.at(index); }
  /// As form files hold them: each connector's Path and Offset.
  std::vector<int> Connectors() const;
  void SetConnectors(const std::vector<int>& numbers);
  /// On the machine's surface.
  virtual void PaintConnector(QPainter& /*painter*/) {}
  /// The connector at a point of the machine, if any.
  virtual TStateConnector* HitTest(QPoint point);
  /// The machine calls it whenever a state may have moved: routes that were shifted by hand start afresh.
  void FollowBounds();

  void Click() override;

 protected:
  TStateConnector& AddOutgoingConnector() { return connectors_.emplace_back(*this, poOwnedBySource); }
  /// DoDefault for a successor that may be missing.
  bool GoOnTo(TStateControl* successor);
  /// Raises `refusal` when `other` lies on another machine.
  void RequireSameMachine(const TStateControl* other,
                          const char* refusal = "Cannot link to state in other state machine") const;
  void RedrawMachine() const;
  virtual void ResetOffsets();

  virtual void PrepareCanvas(TVisualElement element, QPainter& painter) const;
  /// A state that can do nothing yet has a grey text.
  virtual bool IsIncomplete() const { return false; }
  virtual void DoPaint(QPainter& painter) const;
  /// Has `draw` make one shape twice, as the shadow and as the box, and answers the room inside.
  QRect DrawShadowedShape(QPainter& painter, const std::function<void(const QRectF&)>& draw) const;
  void DrawText(QPainter& painter, const QRect& box) const;
  void DrawConnector(QPainter& painter, TStateConnector& connector, int width, TColor color = clDefault) const;

  void Paint(QPainter& painter) override;
  void ParentChanged() override;
  void EndReading() override;

 private:
  Weak<TStateMachine> machine_;
  Weak<TStateControl> from_state_;
  std::deque<TStateConnector> connectors_;
  QRect known_bounds_;
};

}  // namespace pelmora
