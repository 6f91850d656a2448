// Submitting a document to its kind's approval flow, and showing its chain in the status bar.

#include "designer/workflow/approval_chain.h"
#include "designer/workflow/workflow_form.h"
#include "docbase/document_form.h"
#include "docbase/head_version.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"

namespace pelmora {
namespace {

constexpr int kChainLabelTag = 7;
constexpr int kLeastPanelWidth = 320;
constexpr int kSpaceAfterChain = 12;

}  // namespace

void TfdCustomBaseClass::OfferWorkflow() {
  palWorkFlow->SetVisible(SystemSetting("checkflow") == 1 && HostSettings->IsOn("WKFLOW"));
}

void TfdCustomBaseClass::ShowApprovalChain() {
  if (!palWorkFlow->Visible()) return;
  ShowFlowSteps(*palWorkFlow, FILEINFO->BillName(), StoredNumber(), kChainLabelTag);
  FitApprovalChain();
}

/// A chain grows with every submission. When the status bar cannot hold it beside its other panes, the earliest
/// approvers make way, for the latest are the ones still to act.
void TfdCustomBaseClass::FitApprovalChain() {
  if (!palWorkFlow->Visible()) return;
  const TWinControl& bar = *palWorkFlow->Parent();
  int room = bar.ClientWidth();
  for (const TControl* pane : bar.Controls())
    if (pane != palWorkFlow && pane->Visible() && pane->Align() != alClient) room -= pane->Width();

  std::vector<TControl*> chain;
  int wanted = kSpaceAfterChain;
  for (TControl* control : palWorkFlow->Controls()) {
    if (control->Tag() == kChainLabelTag) {
      chain.push_back(control);
      control->SetVisible(true);
    }
    if (control->Visible()) wanted += control->Width();
  }
  // An approver and the arrow after it go together, and the last approver always stays.
  for (size_t first = 0; wanted > std::max(room, kLeastPanelWidth) && first + 1 < chain.size(); first += 2) {
    for (TControl* label : {chain[first], chain[first + 1]}) {
      label->SetVisible(false);
      wanted -= label->Width();
    }
  }
  palWorkFlow->SetWidth(std::max(kLeastPanelWidth, wanted));
}

void TfdCustomBaseClass::wkPutinExecute() {
  CommitTyping();
  if (IsNewBill() || IsModified()) return ShowInfoMessage("请先保存,再提交");
  const QString kind = FILEINFO->BillName();
  const QString number = StoredNumber();

  // The run ends this transaction. Until then no other desk can submit or change the document.
  Transaction transaction(*HostDB);
  if (!DataSet(*HostDB, PendingStepsQuery(kind, number)).IsEmpty()) {
    transaction.Rollback();
    ShowApprovalChain();
    return ShowInfoMessage("单据已被提交");
  }
  // The conditions read the form, so it must show what is stored.
  DataSet head(*HostDB, HeadQuery(number));
  TCellString stored;
  stored.LoadFromDataSet(head);
  if (!IsSameVersion(stored, stored_head_)) throw Exception(kChangedElsewhere);
  const QString approver = GetWorkFlowForm().ExecFlow(kind, number, ScriptVariables(), ScriptFunctions());

  ShowApprovalChain();
  if (Messenger* messenger = HostSettings->Slots().messenger; messenger && !approver.isEmpty())
    messenger->Send(approver, CurrentUser() + "录入了,单号为: " + number + "的" + kind + ",待您处理");
}

}  // namespace pelmora
