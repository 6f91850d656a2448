// Auditing and closing a stored document, their reversals, and handing it in for approval.

#include "controls/popups/message_dialog.h"
#include "docbase/document_form.h"
#include "docbase/head_version.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"

namespace pelmora {

/// One of the two marks, to be set or taken away.
struct TfdCustomBaseClass::StatusChange {
  // Head column that takes the tick; the column named the same with 人 appended takes the user who
  // set it.
  const char* column;
  // Entry in the list under 状态, whose parts are separated by semicolons.
  const char* word;
  bool sets;

  /// Sealed forbids everything, and closed all but reopening.
  bool IsAllowedIn(const QString& status) const {
    // The comparison with sets also refuses a change without effect: setting a word that is
    // already there, or removing one that is absent.
    if (status.contains(kSealedWord) || status.contains(word) == sets) return false;
    return QString(word) == kClosedWord || !status.contains(kClosedWord);
  }
};

void TfdCustomBaseClass::AuditBill() { ChangeStatus({"审核", kAuditedWord, true}); }
// Closing weighs like auditing, whichever way it is reached: a button, a shortcut that a layout gives, a script.
void TfdCustomBaseClass::CloseBill() {
  // The right is tested here and not in ChangeStatus, which knows nothing of rights.
  if (!HasRight(Right::kAudit)) return ShowInfoMessage("不具有结案权限");
  ChangeStatus({"结案", kClosedWord, true});
}

void TfdCustomBaseClass::ReopenBill() {
  if (!HasRight(Right::kUnaudit)) return ShowInfoMessage("不具有反结案权限");
  ChangeStatus({"结案", kClosedWord, false});
}

// A failure, such as a document changed elsewhere, ends here as a warning. The other three changes
// let the exception pass to their caller.
void TfdCustomBaseClass::UnauditBill() {
  try {
    ChangeStatus({"审核", kAuditedWord, false});
  } catch (const Exception& error) {
    MessageDlg2(error.Message(), mtWarning, {mbOK});
  }
}

void TfdCustomBaseClass::ChangeStatus(const StatusChange& change) {
  // This first test uses the head the form has loaded and stops silently. The same test runs again
  // below on the row read inside the transaction, and there a refusal throws.
  if (IsNewBill() || !change.IsAllowedIn(stored_head_.GetValue("状态", 1))) return;
  Transaction transaction(*HostDB);
  DataSet head(*HostDB, HeadQuery(StoredNumber()));
  TCellString stored;
  stored.LoadFromDataSet(head);
  const QString status = stored.GetValue("状态", 1);
  // A mark vouches for what the user has seen.
  if (!IsSameVersion(stored, stored_head_) || !change.IsAllowedIn(status)) throw Exception(kChangedElsewhere);

  // The new 状态 is built from the row just read, so other words in the list survive. Taking a mark
  // away empties both its columns.
  const std::pair<QString, QString> values[] = {
      {change.column, change.sets ? "√" : ""},
      {QString(change.column) + "人", change.sets ? CurrentUser() : ""},
      {"状态", (change.sets ? AddListItemText : RemoveListItemText)(status, change.word, ";")}};
  head.Edit();
  for (const auto& [column, text] : values) head[column].SetAsString(text);
  head.Post();
  transaction.Commit();

  // Follows the commit, so an exception in a step above leaves the form's fields as they were.
  for (const auto& [column, text] : values) SetFieldValue(column, 1, text);
  ShowStatus();
}

void TfdCustomBaseClass::ShowStatus() {
  chkCheck->SetChecked(!stored_head_.GetValue("审核", 1).trimmed().isEmpty());
  CheckName->SetCaption(stored_head_.GetValue("审核人", 1));
  // Audited is judged by the 审核 column, closed by the word in 状态. Undoing either takes the same
  // right.
  aUnAutiding->SetEnabled(chkCheck->Checked() && HasRight(Right::kUnaudit));
  aFGZ->SetEnabled(stored_head_.GetValue("状态", 1).contains(kClosedWord) && HasRight(Right::kUnaudit));
  ShowApprovalChain();
}

void TfdCustomBaseClass::chkCheckClick() { lblSHCaption->SetCaption(chkCheck->Checked() ? kAuditedWord : ""); }

/// A user who declines to save still means the stored document.
bool TfdCustomBaseClass::IsReadyForStatusChange() { return CheckSaveBill(SaveMode::kAsk) != SaveResult::kRefused; }

// AuditBill itself does not ask about unsaved input, so the action settles that first.
void TfdCustomBaseClass::aAutidingExecute() {
  if (IsReadyForStatusChange()) AuditBill();
}

void TfdCustomBaseClass::aGZExecute() {
  if (IsReadyForStatusChange()) CloseBill();
}

void TfdCustomBaseClass::SendApprovalNotice() {
  if (IsNewBill()) return ShowInfoMessage("请先保存,再提交");
  const QString kind = FILEINFO->BillName();
  Transaction transaction(*HostDB);
  DataSet inbox(*HostDB, {"SELECT * FROM BILLCHECKDATAB WHERE DH=? AND DJKIND=?", {StoredNumber(), kind}});
  // A row with this number and kind means the notice was already given: nothing is added and
  // nobody gets a second message.
  if (!inbox.IsEmpty()) return;
  inbox.Append();
  inbox["DH"].SetAsString(StoredNumber());
  inbox["CREDATE"].SetAsDateTime(Date1->GetDateTime());
  inbox["DJKIND"].SetAsString(kind);
  inbox.Post();

  Messenger* messenger = HostSettings->Slots().messenger;
  // Flow nodes without a parent come first in the chain. ISNULL lets a NULL parent count like an
  // empty one.
  DataSet approvers(*HostDB, {"SELECT NODE FROM BILLFLOWB WHERE DJKIND=? AND ISNULL(PARENTNODE,'')=''", {kind}});
  // Without a messenger the loop is skipped, but the inbox row is still committed.
  for (; messenger && !approvers.Eof(); approvers.Next()) {
    messenger->Send(approvers[0].AsString(),
                    CurrentUser() + " 录入了 " + kind + ",单号为: " + StoredNumber() + "  待您处理");
  }
  transaction.Commit();
}

}  // namespace pelmora
