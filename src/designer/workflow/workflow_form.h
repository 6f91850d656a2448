// Submitting a document for approval. Its kind's flow in FLOWB is built as a state machine and run once: every step
// on the way writes a row of the document's chain into FLOWSTEPB, and every condition picks the way by its script.
// The approving itself is done in other modules.
#pragma once

#include <QSet>
#include <optional>

#include "designer/statemachine/state_machine.h"
#include "designer/statemachine/states.h"
#include "platform/ui/form.h"
#include "script/callbacks.h"

namespace pelmora {

class DataSet;

/// What each state of a flow carries as its DataObject.
struct FlowStep {
  QString name = {};
  QString user = {};
  QString type = {};
  QString order = {};
  /// Empty for the start, so a step that names no successor leads back there, which ends the run.
  QString id = {};
  QString script = {};
};

/// The first state whose step has exactly that value; null when there is none.
TStateControl* FindStateByInfo(const TStateMachine& machine, QString FlowStep::*part, const QString& value);

/// Never shown. One serves every document.
class TfrmgrlWorkFlow : public TForm {
  PELMORA_CLASS(TfrmgrlWorkFlow, TForm);

 public:
  /// Writes the document's chain and answers its first approver, if any. The callbacks answer the conditions' names.
  /// It joins an open transaction, and ends it. A run that fails is rolled back, shows why, and names nobody.
  QString ExecFlow(const QString& kind, const QString& number, const TGetVariableEvent& on_variable,
                   const TGetFunctionEvent& on_function);

  COMPONENT(TStateMachine, staMachine);
  COMPONENT(TStateStart, StateStart1);

 private:
  struct Run {
    QString kind;
    QString number;
    TGetVariableEvent on_variable;
    TGetFunctionEvent on_function;
    int rows_written = 0;
    Variant submission_id = {};
    QString first_approver = {};
    /// Those passed since the last row was written.
    QSet<const TStateBoolean*> conditions = {};
    std::exception_ptr failure = {};
  };

  void BuildFlow();
  TStateControl& AddState(const FlowStep& step, int top);
  void LinkState(DataSet& row);
  void RunFlow();
  void StateStart1EnterState(TObject* sender);
  void StateBoolean1EnterState(TStateBoolean* sender, bool& result);
  void FormClose(TObject*, TCloseAction& action) { action = caHide; }

  std::optional<Run> run_;
};

/// Made on first use.
TfrmgrlWorkFlow& GetWorkFlowForm();

}  // namespace pelmora
