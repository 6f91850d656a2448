// Checking, saving and deleting a document, each in one transaction.

#include "controls/data/protocol.h"
#include "controls/popups/message_dialog.h"
#include "docbase/document_belongings.h"
#include "docbase/document_form.h"
#include "docbase/head_version.h"
#include "frame/data/operation_log.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// Checks a document, stores its head and lines as one unit, and deletes it in the same manner.
// CheckSaveBill commits typing and runs the checks that may ask the user; SaveBillTransaction then
// repeats the decisive ones inside the transaction, where other desks can no longer interfere. The
// head is saved before the lines, because it settles the number that they bear. If a step fails,
// guards roll back the database and restore the typed number and row ids. The kept state in memory
// is replaced only after the commit, and later checks compare the stored head with it.
constexpr int kLinesOptionalBit = 1;
constexpr char kLogType[] = "信息";

/// Saves and deletes under way, and DocumentsTogether guards alive.
int document_depth = 0;

/// The transaction of a save or a delete. It takes over one that the caller has open, and ends it. Only when one
/// document saves another does the inner one leave the end to the outer, so that both are stored or neither.
class DocumentTransaction {
 public:
  // The depth is read before it is raised, so the outermost save sees 0 and ends everything, while
  // one nested in it sees 1 or more and does not.
  DocumentTransaction() : ends_all_(document_depth == 0), own_work_(*HostDB) { ++document_depth; }
  // Runs on every way out, exceptions included, so the depth cannot stay raised after a failure.
  ~DocumentTransaction() {
    --document_depth;
    if (ends_all_) HostDB->GetConnection().RollbackTrans();
  }

  void Commit() {
    own_work_.Commit();
    if (ends_all_) HostDB->GetConnection().CommitTrans();
  }

 private:
  bool ends_all_;
  Transaction own_work_;
};

/// Puts the record ids of the grids' rows back, unless the save that changes them succeeds.
class RowIdKeeper {
 public:
  explicit RowIdKeeper(const std::vector<TkvGrid*>& grids) {
    for (TkvGrid* grid : grids) {
      // Slot 0 belongs to the header row and stays unused, so that index and grid row agree.
      std::vector<int>& ids = kept_.emplace_back(grid, std::vector<int>(grid->RowCount())).second;
      for (int row = 1; row < grid->RowCount(); ++row) ids[row] = grid->GetIDs(0, row);
    }
  }
  ~RowIdKeeper() {
    for (const auto& [grid, ids] : kept_) {
      // Rows added since the ids were taken have none to go back to and get 0: with 5 rows kept
      // and 7 now, rows 5 and 6 are set to 0.
      for (int row = 1; row < grid->RowCount(); ++row) grid->SetIDs(0, row, row < std::ssize(ids) ? ids[row] : 0);
    }
  }

  // With the list empty, the destructor has nothing to put back.
  void Dismiss() { kept_.clear(); }

 private:
  std::vector<std::pair<TkvGrid*, std::vector<int>>> kept_;
};

/// Unlike the pool's queries, a failure raises: no check may take it for "nothing found".
TCellString Read(const Sql& query) {
  TCellString table;
  // An empty query gives an empty table and does not reach the database.
  if (query.IsEmpty()) return table;
  DataSet records(*HostDB, query);
  table.LoadFromDataSet(records);
  return table;
}

// Row 0 is not a record, so one record found makes a row count of 2.
bool HasRecord(const TCellString& table) { return table.GetRowCount() > 1; }

void ShowSaveFailure(const Exception& error) {
  // EAbort is the customary silent exception: it ends the save without a message.
  if (!dynamic_cast<const EAbort*>(&error)) ShowInfoMessage("保存数据失败,提示:" + error.Message());
}

}  // namespace

// Raising the depth makes the saves inside the guard count as nested, so none of them commits or
// rolls back the whole.
DocumentsTogether::DocumentsTogether() : transaction_(*HostDB) { ++document_depth; }
DocumentsTogether::~DocumentsTogether() { --document_depth; }

SaveResult TfdCustomBaseClass::Refuse(const QString& message) {
  ShowInfoMessage(message);
  return SaveResult::kRefused;
}

void TfdCustomBaseClass::aSaveExecute() {
  CommitTyping();
  if (IsNewBill() && !IsModified()) return ShowInfoMessage("请录入单据数据");
  // The document is opened again under the number it was stored with, which may differ from the
  // one typed.
  if (CheckSaveBill(SaveMode::kAtOnce) == SaveResult::kDone) OpenBill(StoredNumber());
}

void TfdCustomBaseClass::CommitTyping() {
  TWinControl* active = ActiveControl();
  if (active) active->CommitPendingInput();
  for (TkvGrid* grid : Grids()) grid->HideEdit();
  // An edit completes its text as it is left. Leaving the number box would offer to load another document.
  active = ActiveControl();
  const bool is_head_edit =
      dynamic_cast<TkvCustomEdit*>(active) && active != DanJiHao && topGroup->ContainsControl(active);
  // A hidden form, such as the one PrintBills uses, has no focus to move.
  if (Visible() && is_head_edit) SelectNext(active);
}

SaveResult TfdCustomBaseClass::CheckSaveBill(SaveMode mode) {
  // Typing still pending could be the only change, so it is committed before IsModified is asked.
  CommitTyping();
  if (!IsModified()) return SaveResult::kDone;
  try {
    if (const SaveResult result = CheckBeforeSave(mode); result != SaveResult::kDone) return result;
  } catch (const Exception& error) {
    ShowSaveFailure(error);
    return SaveResult::kRefused;
  }
  if (IsNewBill() && !HasRight(Right::kEntry)) return Refuse("不具有录入权限");
  if (!IsNewBill() && !HasRight(Right::kModify)) return Refuse("不具有修改权限");
  // Exceptions from the saving itself are caught inside, so the caller gets a result either way.
  return SaveBillTransaction() ? SaveResult::kDone : SaveResult::kRefused;
}

SaveResult TfdCustomBaseClass::CheckBeforeSave(SaveMode mode) {
  if (!IsModified()) return SaveResult::kDone;
  if (mode == SaveMode::kAsk) {
    const int answer = MessageDlg2("单据数据已改动,是否保存这张单据", mtConfirmation, {mbYes, mbNo, mbCancel});
    // "No" and "cancel" differ: kNotSaved lets a caller such as printing go on without the
    // changes, kRefused stops it.
    if (answer != mrYes) return answer == mrNo ? SaveResult::kNotSaved : SaveResult::kRefused;
  }
  // Done before lines are counted, so that a document holding nothing but empty lines is refused
  // as incomplete.
  RemoveEmptyLines();
  // A number given by the rule is not refused when taken, since TakeFreeNumber exchanges it during
  // the save. One typed by the user is.
  if (const QString refusal = IsRuleNumber() ? QString() : NumberRefusal(); !refusal.isEmpty()) return Refuse(refusal);

  const bool needs_lines = !FILEINFO->ItemTableName().isEmpty() && !(FILEINFO->Tag() & kLinesOptionalBit);
  // GetMaxPos is the first free row, so a value below 2 means that no line is filled.
  if (needs_lines && Grid1->GetMaxPos() < 2) return Refuse("数据不完整,请录入单据数据!");
  // A new document may lack a number if it gets one at saving.
  const bool number_is_to_come = IsNewBill() && NumbersAtSaving();
  if (!number_is_to_come && Trim(Number()).isEmpty()) return Refuse("数据不完整,请输入单据号!");
  if (const QString refusal = StoredHeadRefusal(); !refusal.isEmpty()) return Refuse(refusal);
  if (IsInClosedPeriod()) return Refuse("单据时间所在区间已经结帐,不能再修改此区间的单据,或在此区间增加单据");
  return CheckBillData();
}

void TfdCustomBaseClass::RemoveEmptyLines() {
  // The hint names the quantity column. With no hint or no such column the index is negative, and
  // no line is removed.
  const int col = Trim(panelMain900->Hint()).isEmpty() ? -1 : Grid1->FindColumn(Trim(panelMain900->Hint()));
  // Goes upwards, because deleting a line moves those below it and a downward loop would skip one.
  for (int row = Grid1->GetMaxPos() - 1; col >= 0 && row >= 1; --row) {
    const QString quantity = Grid1->GetCells(col, row);
    // Of a fraction such as 1/3, the numerator tells.
    if (TextToFloatDef(quantity.section(u'/', 0, 0), 0) == 0) Grid1->DeleteLine(row);
  }
}

QString TfdCustomBaseClass::NumberRefusal() const {
  // A stored document may keep its own number, even in other letter case; without this test it
  // would collide with itself.
  if (Number().isEmpty() || SameText(Number(), StoredNumber()) || !HasRecord(Read(HeadQuery(Number())))) return {};
  return Number() + (IsNewBill() ? "此单号已经存在" : ", 此单据号已经存在,不允许更改到此单号!");
}

bool TfdCustomBaseClass::IsRuleNumber() const {
  // Once the user changes the number in the box, it is treated as typed and no longer exchanged.
  return IsNewBill() && !rule_number_.isEmpty() && Number() == rule_number_;
}

/// Empty, or the number that the rule gave at opening, which another desk has saved since.
QString TfdCustomBaseClass::TakeFreeNumber() {
  if (!IsRuleNumber() || !HasRecord(Read(HeadQuery(Number())))) return {};
  DanJiHao->SetText(NextNumber());
  return rule_number_;
}

QString TfdCustomBaseClass::StoredHeadRefusal() const {
  // A new document has no stored head to compare.
  if (IsNewBill()) return {};
  const TCellString head = Read(HeadQuery(StoredNumber()));
  const QString status = head.GetValue("状态", 1);
  if (!Trim(head.GetValue("审核", 1)).isEmpty()) return "此单已审核了,不能修改!";
  if (status.contains(kSealedWord)) return "此单已封存,不能修改!";
  if (!Trim(head.GetValue("结案", 1)).isEmpty() || status.contains(kClosedWord)) return "此单已结案,不能修改!";
  return IsSameVersion(head, stored_head_) ? QString() : kChangedElsewhere;
}

bool TfdCustomBaseClass::IsInClosedPeriod() {
  constexpr int kLastUnusedYear = 2000;
  if (FILEINFO->BillKind() != kPeriodBoundKind) return false;
  DataSet closing(*HostDB, "SELECT TOP 1 年份, 月份 FROM JCRECORD ORDER BY 年份 DESC, 月份 DESC");
  // A last closing in 2000 or earlier counts as none.
  if (closing["年份"].AsInteger() <= kLastUnusedYear) return false;
  const TDateTime closed_until = MonthEndTime(closing["年份"].AsInteger(), closing["月份"].AsInteger());
  // Giving a document a later date would change the closed month too.
  const auto stored_date = TryStrToDateTime(stored_head_.GetValue(Date1->FieldName(), 1));
  // A document of a closed May that is moved to June is still refused by its stored date. A stored
  // date that cannot be read does not count.
  return Date1->GetDateTime() < closed_until || (stored_date && *stored_date < closed_until);
}

bool TfdCustomBaseClass::SaveBillTransaction() {
  // Other desks wait for the writer's turn, and should not wait for a message box.
  const HeldMessages messages;
  RowIdKeeper row_ids(Grids());
  // Saving may put another number into the box; if it fails, the one typed comes back.
  ScopeExit keep_typed_number([this, typed = Number()] { DanJiHao->SetText(typed); });
  QString refusal;
  QString taken_number;
  TCellString head;
  TCellString lines;
  // The transaction is local to the lambda, so it has ended, by commit or rollback, before a
  // refusal or failure is reported.
  const auto save = [&] {
    DocumentTransaction transaction;
    // Another desk may have got in since the checks. From here on none can.
    taken_number = TakeFreeNumber();
    refusal = NumberRefusal();
    if (refusal.isEmpty()) refusal = StoredHeadRefusal();
    // The chain stops at the first step that says no, and leaving without Commit undoes the steps
    // before it.
    if (!refusal.isEmpty() || !BeforeSaveBill() || !SaveBillData() || !AfterSaveBill()) return false;
    // StoredNumber() still gives the old number here, so what hangs on it can be found and moved
    // to the new one.
    if (!IsNewBill() && Number() != StoredNumber()) MoveBelongings(FILEINFO->BillName(), StoredNumber(), Number());
    // Read back within the transaction, so that the kept state is what this save wrote and not a
    // later change from another desk.
    head = Read(HeadQuery(Number()));
    lines = Read(BuildItemQuery(Number()));
    // With the document, so that no document is stored without its record.
    WriteBillLog(kLogType, IsNewBill() ? LogKind::kEntry : LogKind::kModify);
    transaction.Commit();
    return true;
  };
  try {
    if (!save()) {
      if (!refusal.isEmpty()) Refuse(refusal);
      return false;
    }
  } catch (const Exception& error) {
    ShowSaveFailure(error);
    return false;
  }
  // Past the commit, the new ids and number are the valid ones and must not be put back.
  row_ids.Dismiss();
  keep_typed_number.Dismiss();
  KeepSavedState(std::move(head), std::move(lines));
  if (!taken_number.isEmpty()) ShowInfoMessage("单号" + taken_number + "已被占用,本单已存为" + Number());
  return true;
}

void TfdCustomBaseClass::KeepSavedState(TCellString head, TCellString lines) {
  // These two run while the kept head and the new-document mark still describe the state before
  // the save.
  ListSavedDocument();
  FollowRenumbering();
  stored_head_ = std::move(head);
  stored_lines_ = std::move(lines);
  copied_lines_.Clear();
  for (TControl* control : bottomPanel->Controls()) {
    if (auto* stamp = dynamic_cast<TCDBLabel*>(control))
      stamp->SetCaption(stored_head_.GetValue(stamp->FieldName(), 1));
  }
  // The deleted ids are kept until now, so that a failed save can be tried again and still delete
  // those rows.
  for (TkvGrid* grid : Grids()) grid->ForgetDeletedIds();
  is_new_ = false;
  ClearModified();
}

bool TfdCustomBaseClass::SaveBillData() {
  // Must come before the lines: it may give the document its number, and Grid1DataSave writes that
  // number into them.
  if (!SaveHead()) return false;
  if (FILEINFO->ItemTableName().isEmpty()) return true;
  const QString lines =
      "SELECT * FROM " + FILEINFO->ItemTableName() + " WHERE " + FILEINFO->KeyFieldName() + " IN (?, ?)";
  // A renumbered document has its lines under the old number: going from A1 to A2 the query covers
  // both. For a new one the two values are the same.
  return SaveLines(*Grid1, {lines, {IsNewBill() ? Number() : StoredNumber(), Number()}});
}

bool TfdCustomBaseClass::SaveHead() {
  DataSet head(*HostDB, HeadQuery(StoredNumber()));
  IsNewBill() ? head.Append() : head.Edit();
  // The controls write their fields into the open record. If one fails, the record is not posted.
  if (SendMessageToControlList(EditedContainers(), CDBSaveData, &head, 0, kDataFailed, false) == kDataFailed)
    return false;
  // Stamped after the controls have written, so that the number given here is not overwritten by
  // the box's earlier text.
  StampBill(head);
  // The box stores its text trimmed, and the lines must bear the very same.
  DanJiHao->SetText(head[FILEINFO->KeyFieldName()].AsString());
  // An exception rather than a plain false, so that the user is shown the reason.
  if (Number().isEmpty()) throw Exception("数据不完整,请输入单据号!");
  head.Post();
  return true;
}

bool TfdCustomBaseClass::SaveLines(TkvGrid& grid, const Sql& query) {
  DataSet lines(*HostDB, query);
  return grid.SaveFieldData(&lines) == kDataDone;
}

void TfdCustomBaseClass::Grid1DataSave(TObject* sender, DataSet& line, int row) {
  line[FILEINFO->KeyFieldName()].SetAsString(Number());
  auto& grid = dynamic_cast<TkvGrid&>(*sender);
  row_data_.SaveGridRow(grid, row, LoadedCellsOf(grid, row));
}

void TfdCustomBaseClass::StampBill(DataSet& head) {
  if (!IsNewBill()) {
    head["修改时间"].SetAsString(DateToStr(Now()));
    head["修改人"].SetAsString(CurrentUser());
    head[kRevision].SetAsInteger(head[kRevision].AsInteger() + 1);
    return;
  }
  head["建档时间"].SetAsString(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()));
  head["制单"].SetAsString(CurrentUser());
  // Tag 1 replaces whatever was typed, tag 0 fills in a number only where the box is empty, and
  // other tags keep the box as it is.
  if (NumbersAtSaving() && (Label5->Tag() == 1 || (Label5->Tag() == 0 && Number().isEmpty()))) {
    DanJiHao->SetText(NextNumber());
    head[FILEINFO->KeyFieldName()].SetAsString(Number());
  }
}

void TfdCustomBaseClass::WriteBillLog(const QString& text, LogKind kind) {
  const QString action = kind == LogKind::kEntry ? "录入" : kind == LogKind::kDelete ? "删除" : "修改";
  // A new document is logged by its current number, the others by the stored one; a renumbering
  // reads ":A1->A2".
  QString subject = kind == LogKind::kEntry ? ": " + Number() : ":" + StoredNumber();
  if (kind == LogKind::kModify && Number() != StoredNumber()) subject += "->" + Number();
  WriteOperationLog(CurrentUser(), text, action, action + FILEINFO->BillName() + subject);
}

void TfdCustomBaseClass::aDelExecute() {
  // Used twice, before the question to the user and again inside the transaction.
  const auto stored_head_refusal = [this]() -> QString {
    const TCellString head = Read(HeadQuery(StoredNumber()));
    if (!Trim(head.GetValue("审核", 1)).isEmpty()) return "此单已审核了,不能删除!";
    return IsSameVersion(head, stored_head_) ? QString() : kChangedElsewhere;
  };
  if (IsNewBill()) return ShowInfoMessage("请先调出需要删除的单据.");
  if (const QString refusal = stored_head_refusal(); !refusal.isEmpty()) return ShowInfoMessage(refusal);
  if (!HasRight(Right::kDelete)) return ShowInfoMessage("不具有删除本单的权限");
  if (!CanDeleteBill() || !ConfirmDelete()) return;
  {
    const HeldMessages messages;
    DocumentTransaction transaction;
    // Another desk may have got in while the question was open.
    if (const QString refusal = stored_head_refusal(); !refusal.isEmpty()) throw Exception(refusal);
    // Returning here leaves the transaction uncommitted, so lines already deleted come back.
    if (!DeleteBill() || !AfterDeleteBill()) return;
    DeleteBelongings(FILEINFO->BillName(), Sql::List({StoredNumber()}));
    WriteBillLog(kLogType, LogKind::kDelete);
    transaction.Commit();
  }
  // The list and the form change only after the commit, so a failed delete leaves the document on
  // screen. Then a fresh entry takes the place of the deleted one.
  if (const int row = ListRowOf(StoredNumber()); row > 0) schGrid->DeleteLine(row);
  StartEntry();
}

bool TfdCustomBaseClass::ConfirmDelete() { return ConfirmLoss("要删除这张单吗?"); }

bool TfdCustomBaseClass::DeleteBill() {
  const auto delete_from = [this](const QString& table) {
    // A kind without a line table has an empty name here, which counts as done.
    return table.isEmpty() ||
           HostDB->ExecSQL("DELETE FROM " + table + " WHERE " + FILEINFO->KeyFieldName() + "=?", {StoredNumber()});
  };
  // Lines go before the head, and if deleting them fails the head is not touched.
  return delete_from(FILEINFO->ItemTableName()) && delete_from(FILEINFO->TableName());
}

}  // namespace pelmora
