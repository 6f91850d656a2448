// The search panel: the list of stored documents, newest first, and the ways from it to a document.

#include "controls/data/data_combo_boxes.h"
#include "docbase/document_form.h"
#include "frame/binding/item_lists.h"
#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "frame/grids/column_choice.h"
#include "frame/grids/grid_loading.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "frame/windows/panel_popup.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/combo_box.h"

namespace pelmora {
namespace {

// Fills the search panel with the documents that the user may see, and leads from a typed number
// or a chosen row to loading or copying a document. btnRefreshClick turns the dates and columns
// into a query, and LoadList runs it for both the grid and the number box. The panel is either
// docked in the form or shown in a popup, with spdbtnLockSelect telling which. Rows are found
// again by document number, and row 0 is the header, so a usable row is at least 1.
constexpr int kDefaultListMonths = 12;
constexpr int kMostListMonths = 1200;
constexpr int kDaysPerMonth = 30;

}  // namespace

// The list begins a number of 30-day months back. A DJMS of 3 gives 90 days; a missing, unreadable
// or non-positive one gives 12 months, or 360 days; 5000 is cut to 1200 months.
void TfdCustomBaseClass::PrepareList() {
  const int months = StrToIntDef(HostSettings->Value("DJMS"), 0);
  dateFrom->SetDateTime(Today() -
                        kDaysPerMonth * (months > 0 ? std::min(months, kMostListMonths) : kDefaultListMonths));
  dateTo->SetDateTime(Today() + EncodeTime(23, 59, 59, 100));
  schGrid->SetValueCells("单号", 0, DanJiHao->FieldName());
  schGrid->SetValueCells("日期", 0, Date1->FieldName());
  // An unseen form is filled from code, and nobody would read its list.
  if (!HostSettings->IsOn("MUSTDJ")) btnRefreshClick();
}

// Shared by the list and IsListed, so a number hidden from the user is treated as not found.
Sql TfdCustomBaseClass::GetListFilter() { return BuildVisibleUserFilter(CurrentUser(), Tag(), " AND "); }

void TfdCustomBaseClass::btnRefreshClick() {
  Sql condition;
  if (!dateFrom->IsBlank())
    condition += Sql(" AND " + Date1->FieldName() + ">=?", {Variant::FromDate(DateOf(dateFrom->GetDateTime()))});
  // The limit is the start of the following day, exclusive: with 5 May chosen, a document of 5 May
  // at 18:00 is still listed.
  if (!dateTo->IsBlank())
    condition += Sql(" AND " + Date1->FieldName() + "<?", {Variant::FromDate(DateOf(dateTo->GetDateTime()) + 1)});
  // The number is queried even if the user's columns leave it out.
  TStringList columns = SplitCommaText(schGrid->GetSQLDATA());
  if (columns.IndexOf(DanJiHao->FieldName()) < 0) columns.Add(DanJiHao->FieldName());
  LoadList(Sql(columns.Lines().join(u',')), condition);
}

void TfdCustomBaseClass::LoadList(const Sql& columns, const Sql& condition) {
  const QString by_number = FILEINFO->KeyFieldName() + " DESC";
  const QString order = cbxattrPX->Text() == "时间" ? Date1->FieldName() + " DESC, " + by_number : by_number;
  // The 1=1 lets the filter and the condition both begin with AND, or be empty. Grid and box share
  // this whole tail and so list the same documents in the same order.
  const Sql rest =
      Sql(" FROM " + FILEINFO->TableName() + " WHERE 1=1 ") + GetListFilter() + condition + Sql(" ORDER BY " + order);
  const PooledQuery documents = HostDB->OpenSQL("SELECT " + columns + rest);
  // A query that did not open leaves the former list standing.
  if (!documents->Active()) return;
  LoadDataSetToListGrid(documents, *schGrid);
  // The box takes its text from its first column, wherever the list shows the number.
  LoadSQLToGridCombo(Sql("SELECT " + DanJiHao->FieldName() + "," + Date1->FieldName()) + rest, 2, *cbxSelectDJ, true);
}

bool TfdCustomBaseClass::IsListed(const QString& number) {
  return SQLHasRecord(HeadQuery(number) + " " + GetListFilter());
}

// Gives -1 for a missing column or an empty number, so that a new document does not match an empty
// cell. Callers must test for a row of at least 1.
int TfdCustomBaseClass::ListRowOf(const QString& number) const {
  const int col = schGrid->FindColumn(FILEINFO->KeyFieldName());
  return col < 0 || number.isEmpty() ? -1 : schGrid->GetCols(col).IndexOf(number);
}

// Looks for the stored number but writes the current one, so a renumbered document keeps its row
// as long as StoredNumber still gives the old number. One that is not listed goes to the top: into
// row 1 if that is empty, otherwise into a line inserted there.
void TfdCustomBaseClass::ListSavedDocument() {
  int row = ListRowOf(StoredNumber());
  if (row < 1) {
    row = 1;
    if (schGrid->RowCount() < 2) schGrid->SetRowCount(2);
    schGrid->SetFixedRows(1);
    if (!schGrid->GetValueCells(FILEINFO->KeyFieldName(), row).isEmpty()) schGrid->InsertLine(row, 1);
  }
  schGrid->SetValueCells(FILEINFO->KeyFieldName(), row, Number());
  schGrid->SetValueCells(Date1->FieldName(), row, Date1->IsBlank() ? QString() : DateToStr(Date1->GetDateTime()));
}

void TfdCustomBaseClass::aSearchExecute() {
  // With another parent, the panel is already in its popup.
  if (panelSearch->Parent() != this) return;
  if (spdbtnLockSelect->Down()) return schGrid->SetFocus();
  cbxSelectDJ->SetText(Number());
  ShowSearchPopup();
}

void TfdCustomBaseClass::ShowSearchPopup() {
  ShowPanelInPopup(*panelSearch, this, "查询单据", cbxSelectDJ);
  // Read after the popup, because the user can press the lock button in it and so dock the panel.
  const bool is_docked = spdbtnLockSelect->Down();
  panelSearch->SetAlign(is_docked ? alLeft : alNone);
  panelSearch->SetVisible(is_docked);
}

void TfdCustomBaseClass::spdbtnLockSelectClick() {
  const bool docks = spdbtnLockSelect->Down();
  palSearchBox->SetVisible(!docks);
  palSearchButtons->SetVisible(!docks);
  // Docking from the popup ends it as a cancel, and ShowSearchPopup then aligns the panel in the
  // form.
  if (docks) return btnNoSelected->Click();
  panelSearch->SetAlign(alNone);
  aSearchExecute();
}

QString TfdCustomBaseClass::ChosenNumber() const {
  const QString typed = cbxSelectDJ->Text();
  // Typed text goes before the selected row; on the header row the empty text is returned, which
  // callers take as no choice.
  if (!typed.isEmpty() || schGrid->Row() < 1) return typed;
  return schGrid->GetValueCells(FILEINFO->KeyFieldName(), schGrid->Row());
}

void TfdCustomBaseClass::btnSelectedClick() {
  const QString number = ChosenNumber();
  if (number.isEmpty()) return;
  IsListed(number) ? OpenBill(number) : ShowInfoMessage("没有找到单据 " + number);
}

void TfdCustomBaseClass::btnSelected2Click() {
  const QString number = ChosenNumber();
  if (!number.isEmpty() && IsListed(number)) CopyFrom(number);
}

void TfdCustomBaseClass::aCopyFromExecute() {
  if (!IsNewBill()) return ShowInfoMessage("不是新增状态,不允许从其它单据复制");
  // The same button copies instead of loading while the popup is open; the scope guard puts the
  // loading handler back however this method is left.
  btnSelected->OnClick.Bind(*this, "btnSelected2Click");
  const ScopeExit back_to_loading([this] { btnSelected->OnClick.Bind(*this, "btnSelectedClick"); });
  btnRefreshClick();
  cbxSelectDJ->SetText({});
  // A docked panel lacks its box and buttons.
  spdbtnLockSelect->SetDown(false);
  palSearchBox->Show();
  palSearchButtons->Show();
  ShowSearchPopup();
}

void TfdCustomBaseClass::schGridDblClick() {
  if (schGrid->Row() < 1) return;
  cbxSelectDJ->SetText(schGrid->GetValueCells(FILEINFO->KeyFieldName(), schGrid->Row()));
  // Docked, the button's modal result would close a document that is shown over a dialog.
  panelSearch->Parent() == this ? btnSelectedClick() : btnSelected->Click();
}

void TfdCustomBaseClass::schGridSelectCell(TObject*, int, int row, bool&) {
  // Only a row chosen in the grid itself changes the text. When typing moves the row through
  // cbxSelectDJSetNewText, the focus is elsewhere and the typed text stays.
  if (row > 0 && schGrid->Focused()) cbxSelectDJ->SetText(schGrid->GetValueCells(FILEINFO->KeyFieldName(), row));
}

void TfdCustomBaseClass::cbxSelectDJSetNewText(TObject*, const QString& text) {
  if (const int row = ListRowOf(text); row > 0) schGrid->SetRow(row);
}

// A number that exists goes to btnSelected, with whichever handler is bound to it. Other text
// searches by its beginning, without the date limits: 24 lists the numbers that start with 24.
void TfdCustomBaseClass::cbxSelectDJKeyDown(TObject*, int& key, TShiftState) {
  const QString typed = cbxSelectDJ->Text();
  if (key != Qt::Key_Return || typed.isEmpty()) return;
  if (IsListed(typed)) return btnSelected->Click();
  LoadList(Sql(schGrid->GetSQLDATA()), {" AND " + FILEINFO->KeyFieldName() + " LIKE ?", {EscapeLike(typed) + u'%'}});
}

void TfdCustomBaseClass::OpenListRow(int row) {
  schGrid->SetRow(row);
  cbxSelectDJ->SetText(schGrid->GetValueCells(FILEINFO->KeyFieldName(), row));
  btnSelectedClick();
}

// Goes one row down, to an older document. From a document that is not listed it starts at row 1,
// and past the last row it does nothing.
void TfdCustomBaseClass::aLastExecute() {
  int row = ListRowOf(StoredNumber());
  row < 1 ? void(row = 1) : schGrid->MoveToNextRow(row);
  if (row >= schGrid->RowCount()) return;
  OpenListRow(row);
}

void TfdCustomBaseClass::aNextExecute() {
  if (IsNewBill()) return;
  int row = ListRowOf(StoredNumber());
  // Above the newest document comes a new one, as it does for a document that is not in the list.
  if (row <= 1) return aNewExecute();
  schGrid->MoveToLastRow(row);
  OpenListRow(row);
}

void TfdCustomBaseClass::dateToExit() {
  if (dateFrom->IsBlank() || dateTo->IsBlank() || DateOf(dateTo->GetDateTime()) >= DateOf(dateFrom->GetDateTime()))
    return;
  // An end before the start moves to one day after it: from 10 May to 3 May becomes 10 May to 11
  // May.
  dateTo->SetDateTime(dateFrom->GetDateTime() + 1);
}

void TfdCustomBaseClass::bitbtnSelectColumnClick() {
  QString columns = schGrid->GetSQLDATA();
  if (!ChooseGridColumns(FILEINFO->TableName(), columns)) return;
  schGrid->SetSQLDATA(columns);
  btnRefreshClick();
}

}  // namespace pelmora
