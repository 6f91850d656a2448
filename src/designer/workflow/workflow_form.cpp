/*
 * Turns the approval flow of a document's kind into a state machine and runs it in a database
 * transaction to write the document's chain. ExecFlow sets run_, BuildFlow creates and links the
 * states, and RunFlow lets the machine enter them one after another. The enter handlers take the
 * kind, number and counters from run_, so they work only during a run. An error raised while the
 * machine runs is kept in run_ and thrown again once Execute has returned, so that ExecFlow can
 * roll back.
 */
#include "designer/workflow/workflow_form.h"

#include "designer/workflow/approval_chain.h"
#include "frame/host_objects.h"
#include "frame/scripts/script_runner.h"
#include "frame/windows/messages.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/application.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr char kConditionType[] = "条件";
constexpr int kStateGap = 30;

const FlowStep& StepOf(const TStateControl& state) { return std::any_cast<const FlowStep&>(state.DataObject); }

FlowStep ReadStep(DataSet& row) {
  return {.name = row["STEP"].AsString(),
          .user = row["USR"].AsString(),
          .type = row["CHKTYPE"].AsString(),
          .order = row["BH"].AsString(),
          .id = row["ID"].AsString(),
          .script = row["LOGIC"].AsString()};
}

void MoveTo(TStateControl& state, QPoint corner) { state.SetBoundsRect({corner, state.BoundsRect().size()}); }

}  // namespace

TStateControl* FindStateByInfo(const TStateMachine& machine, QString FlowStep::*part, const QString& value) {
  for (TStateControl* state : machine.States()) {
    // The pointer form of any_cast gives null for a state that carries no FlowStep, where the
    // reference form would throw.
    const auto* step = std::any_cast<FlowStep>(&state->DataObject);
    if (step && step->*part == value) return state;
  }
  return nullptr;
}

TfrmgrlWorkFlow& GetWorkFlowForm() {
  Weak<TForm>& shared = HostSettings->Slots().workflow_form;
  if (!shared) shared = Application().CreateForm<TfrmgrlWorkFlow>();
  return static_cast<TfrmgrlWorkFlow&>(*shared);
}

PELMORA_PUBLISH(TfrmgrlWorkFlow) {
  DEFINITION("workflow_form");
  HANDLER(FormClose);
  HANDLER(StateStart1EnterState);
}

QString TfrmgrlWorkFlow::ExecFlow(const QString& kind, const QString& number, const TGetVariableEvent& on_variable,
                                  const TGetFunctionEvent& on_function) {
  if (kind.isEmpty()) return {};
  // The machine and run_ serve all callers, so a second run started from a condition's callback
  // would rebuild the states under the first one.
  if (run_) throw Exception("另一张单据正在提交,请稍后再试");
  const ScopedValue running(run_, Run{kind, number, on_variable, on_function});
  Connection& database = *HostDB;
  try {
    BuildFlow();
    if (!database.InTransaction()) database.BeginTrans();
    RunFlow();
    database.CommitTrans();
    return run_->first_approver;
  } catch (const std::exception& error) {
    database.RollbackTrans();  // first, so that no other desk waits for the message box
    ShowInfoMessage(ErrorMessage(error));
    return {};
  }
}

void TfrmgrlWorkFlow::BuildFlow() {
  staMachine->ClearState(TStateMachine::ClearMode::kKeepStarts);
  StateStart1->DataObject = FlowStep{.name = "起点", .user = CurrentUser()};
  DataSet rows(*HostDB, {"SELECT * FROM FLOWB WHERE DJKIND=? ORDER BY BH, ID", {run_->kind}});
  // The steps are stacked below the start in BH order. With the start at top 10 and 40 high, they
  // get the tops 80, 150 and so on; LinkState then moves the successors.
  for (int top = StateStart1->Top(); !rows.Eof(); rows.Next()) {
    top += StateStart1->Height() + kStateGap;
    TStateControl& state = AddState(ReadStep(rows), top);
    // Only the first row finds the start without a transition, so the flow begins with the lowest
    // BH, and with the lowest ID among equals.
    if (!StateStart1->DefaultTransition()) StateStart1->SetDefaultTransition(&state);
  }
  // A second pass, because NEXTID and FNXTID may name a row that comes later and whose state the
  // first pass had yet to make.
  for (rows.First(); !rows.Eof(); rows.Next()) LinkState(rows);
  staMachine->SetState(StateStart1);
  staMachine->Adjust();
}

TStateControl& TfrmgrlWorkFlow::AddState(const FlowStep& step, int top) {
  TStateControl* state = nullptr;
  if (step.type == kConditionType) {
    auto* condition = Create<TStateBoolean>(this);
    condition->OnEnterState = std::bind_front(&TfrmgrlWorkFlow::StateBoolean1EnterState, this);
    state = condition;
  } else {
    auto* node = Create<TStateNode>(this);
    // Steps share the start's handler, so the submission and the approvers' rows are written by
    // the same code, which tells them apart by the sender.
    node->OnEnterState = StateStart1->OnEnterState;
    state = node;
  }
  state->SetParent(staMachine);
  state->SetBounds(StateStart1->Left(), top, StateStart1->Width(), StateStart1->Height());
  state->SetHint(step.name + ":" + step.user);
  state->DataObject = step;
  return *state;
}

void TfrmgrlWorkFlow::LinkState(DataSet& row) {
  const auto named_in = [&](const char* column) {
    return FindStateByInfo(*staMachine, &FlowStep::id, row[column].AsString());
  };
  TStateControl& state = *named_in("ID");
  TStateControl* next = named_in("NEXTID");
  // The start stays where it is, or the drawing would creep away with every run.
  const auto place = [&](TStateControl* other, QPoint shift) {
    if (other && other != StateStart1) MoveTo(*other, state.BoundsRect().topLeft() + shift);
  };
  place(next, {0, state.Height() + kStateGap});

  auto* condition = dynamic_cast<TStateBoolean*>(&state);
  // The cast holds because AddState makes nothing but TStateBoolean and TStateNode, and the former
  // has just been ruled out.
  if (!condition) return static_cast<TStateNode&>(state).SetDefaultTransition(next);
  condition->SetTrueState(next);
  // Without a false branch the true one is taken either way, which is right when both name one step.
  if (TStateControl* otherwise = named_in("FNXTID"); otherwise != next) {
    condition->SetFalseState(otherwise);
    place(otherwise, {state.Width() + kStateGap, 0});
  }
}

/// The machine is stopped with MarkStopped throughout: Stop would let the user's clicks into the open transaction.
void TfrmgrlWorkFlow::RunFlow() {
  staMachine->OnException = [this](TStateMachine* machine, TStateControl*, const std::exception&) {
    // The exception is kept whole and not as text, so that it keeps its type when it is thrown
    // again below.
    run_->failure = std::current_exception();
    machine->MarkStopped();
  };
  staMachine->Execute();
  if (run_->failure) std::rethrow_exception(run_->failure);
}

void TfrmgrlWorkFlow::StateStart1EnterState(TObject* sender) {
  const FlowStep& step = StepOf(static_cast<TStateControl&>(*sender));
  // ISNULL lets a row whose USR or STEP is null match a step where that value is empty; a plain
  // comparison with null would miss it and the flow could go round again.
  DataSet chain(*HostDB, PendingStepsQuery(run_->kind, run_->number) +
                             Sql(" AND ISNULL(USR,'')=? AND ISNULL(STEP,'')=?", {step.user, step.name}));
  // The flow has led back to the start, or to a step that it has passed.
  if (!chain.IsEmpty()) return staMachine->MarkStopped();

  const bool is_submission = sender == StateStart1;
  chain.Append();
  chain["DJKIND"].SetAsString(run_->kind);
  chain["DH"].SetAsString(run_->number);
  chain["STEP"].SetAsString(step.name);
  chain["USR"].SetAsString(step.user);
  chain["TYP"].SetAsString(step.type);
  if (is_submission) {
    for (const char* column : {"FTME", "CKTME"}) chain[column].SetAsDateTime(Now());
    // The submission's own row is complete at once. For a flow start, A, B, rows_written is 0, 1
    // and 2 on entry: the start is marked OK, A gets the arrival time, the sender and the
    // submission's ID, and B gets none of these yet.
    chain["OK"].SetAsString("Y");
  } else if (run_->rows_written == 1) {
    chain["FTME"].SetAsDateTime(Now());
    chain["FUSR"].SetAsString(CurrentUser());
    chain["FID"].SetValue(run_->submission_id);
    run_->first_approver = step.user;
  }
  chain.Post();
  // Read after Post, when the row is stored, and used as FID in the next row.
  if (is_submission) run_->submission_id = chain["ID"].Value();
  ++run_->rows_written;
  // A condition may be met again once a row has been written. Such a loop still ends, at the
  // latest when it reaches a step that is already in the chain.
  run_->conditions.clear();
}

void TfrmgrlWorkFlow::StateBoolean1EnterState(TStateBoolean* sender, bool& result) {
  const FlowStep& step = StepOf(*sender);
  // Coming back to a condition with no row written in between would go round without end, since
  // the check for passed steps is made only where rows are written.
  if (run_->conditions.contains(sender))
    throw Exception(run_->kind + "的审批流程有误: 条件“" + step.name + "”循环回到了自己");
  run_->conditions.insert(sender);
  result = RegExCalc(step.script, run_->on_variable, run_->on_function).ToBool();
}

}  // namespace pelmora
