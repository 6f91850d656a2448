// Putting a document into the form: a new one, a stored one, or a copy.

#include "controls/data/protocol.h"
#include "controls/popups/message_dialog.h"
#include "docbase/document_form.h"
#include "frame/binding/options.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/scripts/numbering.h"
#include "frame/text/conversions.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/combo_box.h"

namespace pelmora {
namespace {

/// A document that shows only a part of what is stored must not pass for loaded: saving it would go wrong.
void RequireLoaded(int answer) {
  // When OpenBill is loading, this abort also sets off its scope guard, which clears the
  // half-filled form.
  if (answer == kDataFailed) throw EAbort();
}

/// The cells are what is calculated with and saved, so an entered figure comes back with the decimals it was given.
void RestoreRoundedFigures(TkvGrid& grid, DataSet& records) {
  // If a stored 1.23456 is shown as 1.23 in a column of two decimals, its five decimals exceed two
  // and the cell takes 1.23456.
  constexpr int kDecimals = 8;
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    const TCDColumn& column = *grid.Columns()[col];
    const Field* field = records.FindField(column.FieldName());
    const bool is_number = column.DataType() == cdNumeric || column.DataType() == cdCurrency;
    // Scripted columns are left to their scripts, and a column with eight decimals or more has
    // nothing to regain here.
    if (!is_number || !column.Script().isEmpty() || column.Decimal() >= kDecimals) continue;
    if (!field || !IsNumberType(field->DataType())) continue;
    // Each column walks the records from the start. Row n is taken to hold record n, so the grid
    // must have been filled from these records in this order.
    records.First();
    for (int row = 1; !records.Eof(); ++row, records.Next()) {
      const long double stored = field->AsFloat();
      const QString exact = FormatNumber(kDecimals, column.IgnoreZero(), true, stored, false);
      // A cell that no longer shows the formatted stored value has been given another one since,
      // and that is kept.
      if (exact.section(u'.', 1).size() > column.Decimal() && grid.GetCells(col, row) == column.FormatValue(stored))
        grid.SetCells(col, row, exact);
    }
  }
}

void ShowRecords(TkvGrid& grid, DataSet& records) {
  // The order matters: the figures are restored after the grid is filled and before the totals are
  // taken, so the totals count the full decimals.
  RequireLoaded(grid.Perform(CDBGetData, &records, 0).Number());
  RestoreRoundedFigures(grid, records);
  grid.CalcTotal();
}

}  // namespace

// Brings the form to an empty document, as the starting point for entry and for loading alike.
// Only kEntry goes on to fetch a number; kLoading leaves it blank for LoadBill to fill.
void TfdCustomBaseClass::NewBill(NewBillPurpose purpose) {
  const ScopedValue clearing(LoadState, DocumentLoadState::kClearing);
  // Another desk or an import may have changed the options and the rule since the last document.
  ReloadOptions();
  FollowNumberDisplaySettings(*Grid1, shown_numbers_);
  ReadNumberingMoment();
  // LoadBill sets this to false once it has found the document, so a number that is not found
  // leaves a new document in the form.
  is_new_ = true;
  rule_number_.clear();
  stored_head_.Clear();
  stored_lines_.Clear();
  copied_lines_.Clear();
  for (int col = 0; col < Grid1->ColCount(); ++col) Grid1->SetBCells(col, {});
  Grid1->Reset();
  lblAttSum->SetTag(0);
  ForgetLists();
  InitNewBill();
  // Has to follow InitNewBill, which clears the controls, and to precede NextNumber, which passes
  // this date on.
  Date1->SetDateTime(Now());
  lUser->SetCaption(CurrentUser());
  ShowStatus();
  LoadAttachmentList();
  if (purpose == NewBillPurpose::kEntry) {
    meoattrBZChange();
    // rule_number_ keeps the number that the rule gave, apart from what the user may type over it.
    // If numbers are given at saving, the field stays empty until then.
    if (!NumbersAtSaving()) DanJiHao->SetText(rule_number_ = NextNumber());
  }
  // The steps above fill controls and can mark the document as edited, so both marks are reset
  // after them.
  remarks_edited_ = false;
  ClearModified();
  FocusFirstControl();
  ShowBillState();
}

void TfdCustomBaseClass::InitNewBill() {
  SendMessageToControlList(HeadContainers(), CDBClearData, {}, 0, kDataFailed, false);
  Grid1->Perform(CDBClearData);
}

// Drop-down lists show open quantities and recent entries, so each document reads them anew.
void TfdCustomBaseClass::ForgetLists() {
  // Only the head's boxes are marked here. The grid's editors follow in Grid1CanInitEditorData,
  // when a column is first edited after this set was emptied.
  fresh_lists_.clear();
  for (TControl* control : DataChildrenOf(*topGroup)) {
    if (auto* box = dynamic_cast<TkvCustomEdit*>(control)) ForgetList(*box);
  }
}

void TfdCustomBaseClass::BillNotify(int code) {
  if (code == kMaterialsChanged) fresh_lists_.clear();
}

void TfdCustomBaseClass::ForgetList(TkvCustomEdit& box) {
  box.SetLastListScript({});
  box.SetListStale(true);
}

// Columns are known by their header text in fresh_lists_. The first editor in a column discards
// its old list, and later cells of that column reuse the new one.
void TfdCustomBaseClass::Grid1CanInitEditorData(TObject*, TControl* editor, int col, int, bool&) {
  auto* box = dynamic_cast<TkvCustomEdit*>(editor);
  if (!box || fresh_lists_.contains(Grid1->GetCells(col, 0))) return;
  ForgetList(*box);
  fresh_lists_.insert(Grid1->GetCells(col, 0));
}

void TfdCustomBaseClass::StartEntry() { NewBill(NewBillPurpose::kEntry); }

void TfdCustomBaseClass::aNewExecute() {
  if (CheckSaveBill(SaveMode::kAsk) != SaveResult::kRefused) StartEntry();
}

void TfdCustomBaseClass::FocusFirstControl() {
  // While the list is docked, the user walks through it with the keys.
  if (focus_target_ && !(panelSearch->Visible() && panelSearch->ContainsFocus())) focus_target_->SetFocus();
}

QString TfdCustomBaseClass::NumberingRule(const QString& column) const {
  // A placeholder can stand only for a value, so the column name is joined into the statement
  // itself.
  return GetSQLValue({"SELECT " + column + " FROM DJBHRULE WHERE 单据名称=?", {FILEINFO->BillName()}});
}

QString TfdCustomBaseClass::NextNumber() {
  return MakeBillNumber(*FILEINFO, Date1->GetDateTime(),
                        std::bind_front(&TfdCustomBaseClass::ScriptParser1Variable, this));
}

// Supplies the variables of the numbering rule. A date part is formatted with as many letters as
// its digits setting says: 4 for the year gives yyyy, as in 2024, and 2 gives yy, as in 24. A
// setting of 0 or none yields empty text. Other names go to GetVarValue, with empty text as the
// starting value.
Variant TfdCustomBaseClass::ScriptParser1Variable(TObject*, const QString& name) {
  if (name == "单号前辍") return NumberingRule(name);
  for (const auto& [part, letter] : {std::pair{"年份", u'y'}, {"月份", u'm'}, {"日期", u'd'}}) {
    if (name != part) continue;
    const int digits = StrToIntDef(NumberingRule(name + "位数"), 0);
    return digits > 0 ? FormatDateTime(QString(digits, letter), Now()) : QString();
  }
  Variant value = "";
  GetVarValue(name, value);
  return value;
}

void TfdCustomBaseClass::OpenBill(const QString& number) {
  const QString wanted = number;  // the caller's text may be a control's, which is about to be cleared
  if (CheckSaveBill(SaveMode::kAsk) == SaveResult::kRefused) return;
  NewBill(NewBillPurpose::kLoading);
  // If LoadBill throws, the form is cleared again, so that no half-loaded document can be edited
  // or saved; Dismiss calls this off after success.
  ScopeExit drop_half_document([this] { Guarded([this] { NewBill(NewBillPurpose::kLoading); }); });
  LoadBill(wanted);
  drop_half_document.Dismiss();
  ClearModified();
}

// Must end in its WHERE condition, because IsListed appends the user filter to it.
Sql TfdCustomBaseClass::HeadQuery(const QString& number) const {
  return {"SELECT * FROM " + FILEINFO->TableName() + " WHERE " + FILEINFO->KeyFieldName() + "=?", {number}};
}

Sql TfdCustomBaseClass::BuildItemQuery(const QString& number) {
  if (FILEINFO->ItemTableName().isEmpty()) return {};
  return Sql("SELECT * FROM " + FILEINFO->ItemTableName() + " WHERE " + FILEINFO->KeyFieldName() + "=?", {number}) +
         Sql(GetItemOrderField()).Enclosed(" ORDER BY ");
}

// The first entry of the box, like any text not in it, means the plain order by ID. Otherwise ID
// follows the chosen field, so lines with equal values keep a fixed order.
QString TfdCustomBaseClass::GetItemOrderField() {
  const TCDColumn* column = Grid1->ColumnByHeader(cbxattrItemOrder->Text());
  const bool is_offered = cbxattrItemOrder->Items().IndexOf(cbxattrItemOrder->Text()) > 0;
  return is_offered && column ? column->FieldName() + ",ID" : "ID";
}

void TfdCustomBaseClass::LoadBill(const QString& number) {
  const PooledQuery head = HostDB->OpenSQL(HeadQuery(number));
  const Sql line_query = BuildItemQuery(number);
  const PooledQuery lines = HostDB->OpenSQL(line_query);
  // The line query must be open exactly when there is one: a document type without an item table
  // has an empty query. Both are checked before the form is touched.
  if (!head->Active() || lines->Active() == line_query.IsEmpty()) throw EAbort();

  const bool found = !head->IsEmpty();
  {
    const ScopedValue loading(LoadState, DocumentLoadState::kLoading);
    if (found) {
      stored_head_.LoadFromDataSet(head);
      is_new_ = false;
      RequireLoaded(SendMessageToControlList(HeadContainers(), CDBGetData, head.get(), 0, kDataFailed, false));
    }
    if (lines->Active()) {
      stored_lines_.LoadFromDataSet(lines);
      copied_lines_.Clear();
      Grid1->Reset();
      ShowRecords(*Grid1, lines);
    }
  }
  if (found) {
    ShowStatus();
    LoadAttachmentList();
    AfterLoadBill(number);
  }
  remarks_edited_ = false;
  ClearModified();
  FocusFirstControl();
  if (found) ShowBillState();
}

// The query is opened before the reset, so if it fails the grid keeps its present lines.
void TfdCustomBaseClass::LoadLines(TkvGrid& grid, const Sql& query) {
  const ScopedValue loading(LoadState, DocumentLoadState::kLoading);
  const PooledQuery lines = HostDB->OpenSQL(query);
  if (!lines->Active()) throw EAbort();
  grid.Reset();
  ShowRecords(grid, lines);
}

void TfdCustomBaseClass::CopyFrom(const QString& number) {
  const PooledQuery head = HostDB->OpenSQL(HeadQuery(number));
  if (head->IsEmpty()) return;
  {
    const ScopedValue loading(LoadState, DocumentLoadState::kLoading);
    const QString own_number = Number();
    // The source's head brings its own number along. The guard puts this document's back even if
    // loading fails, and does so while LoadState is still kLoading.
    const ScopeExit keep_own_number([&] { DanJiHao->SetText(own_number); });
    RequireLoaded(SendMessageToControlList(EditedContainers(), CDBGetData, head.get(), 0, kDataFailed, false));
    // Without the right to change dates, the user must not take over an old one by copying.
    if (!HasRight(Right::kChangeDate)) Date1->SetDateTime(Now());
  }
  if (!FILEINFO->ItemTableName().isEmpty()) {
    const Sql lines{
        "SELECT * FROM " + FILEINFO->ItemTableName() + " WHERE " + FILEINFO->KeyFieldName() + "=? ORDER BY ID",
        {number}};
    LoadLines(*Grid1, lines);
    // The lines come with the IDs of the source's rows, which this document must not carry.
    for (int row = 1; row < Grid1->RowCount(); ++row) Grid1->SetIDs(0, row, 0);
    DataSet copied(*HostDB, lines);
    copied_lines_.LoadFromDataSet(copied);
  }
  AfterLoadBill(number);
  // Unlike a loaded document, a copy exists only in the form and has yet to be saved.
  SetModified();
}

// Asks only about a number the user has changed to that of another listed document; a difference
// in case alone does not count.
void TfdCustomBaseClass::DanJiHaoExit() {
  if (!Visible() || !IsIdle() || !IsModified() || SameText(Number(), StoredNumber())) return;
  if (!Number().isEmpty() && IsListed(Number())) AskLoadExistingBill();
}

void TfdCustomBaseClass::AskLoadExistingBill() {
  if (ConfirmLoss("单据号已经存在,要调入吗")) {
    // The user has already agreed to the loss, so OpenBill should find nothing left to ask about.
    ClearModified();
    OpenBill(Number());
  } else {
    DanJiHao->SetText({});
    DanJiHao->SetFocus();
  }
}

}  // namespace pelmora
