// Making the form, and loading, saving and deleting the suggestions.

#include "planning/analysis/analysis_form.h"

#include "docbase/document_belongings.h"
#include "documents/materials/material_classes.h"
#include "documents/purchasing/purchase_order.h"
#include "frame/data/sql_filters.h"
#include "frame/grids/grid_lookup.h"
#include "frame/grids/number_display.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/engine/suggestions.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdAnalysisBase) {
  DEFINITION("analysis_form");
  HANDLER(aSaveExecute);
  HANDLER(Grid1DataSave);
  HANDLER(Grid1SelectCell);
  HANDLER(chkZLClick);

  HANDLER(SuggestionDataSave);
  HANDLER(SuggestionSetEditText);
  HANDLER(SuggestionEndEdit);
  HANDLER(GridRowsChanged);
  HANDLER(grdJYSelectCell);
  HANDLER(aEditWLXQExecute);
  HANDLER(aEditSCXQExecute);
  HANDLER(N5Click);
  HANDLER(N6Click);
  HANDLER(N7Click);
  HANDLER(N9Click);

  HANDLER(Button3Click);
  HANDLER(Button4Click);
  HANDLER(BitBtn1Click);
  HANDLER(BitBtn2Click);
  HANDLER(BitBtn9Click);
  HANDLER(grdJYCellDblClick);
}

void TfdAnalysisBase::Construct() {
  Inherited::Construct();
  // A form that refused the user stops here, so its class lists stay unfilled and its grids keep
  // their display settings.
  if (IsRefused()) return;
  FillMaterialClasses(*chklstWLLB, kMaterialScope);
  FillMaterialClasses(*chklstSCLB, kMaterialScope);
  for (TkvGrid* grid : {grdJY.get(), grdSCJY.get()}) ApplyNumberDisplaySettings(*grid);
  // The layout file may have been written in the edit mode.
  if (TCDColumn* key = grdSCJY->ColumnByHeader("物料编号")) key->SetReadOnly(true);
}

void TfdAnalysisBase::InitNewBill() {
  Inherited::InitNewBill();
  for (TkvGrid* grid : {grdJY.get(), grdSCJY.get()}) {
    grid->Reset();
    // The new analysis starts unmarked, yet its first save still writes both grids, because
    // SaveSuggestions skips an unmarked grid only when the document is not new.
    grid->SetSavePending(0);
  }
  PageControl1->SetActivePage(TabSheet5);
}

void TfdAnalysisBase::ClearResults() {
  for (TkvGrid* grid : {grdJY.get(), grdSCJY.get()}) ClearResultsOf(*grid);
}

// Emptying alone would not reach the database: SaveSuggestions passes over an unmarked grid of a
// stored document, and the old records would remain.
void TfdAnalysisBase::ClearResultsOf(TkvGrid& grid) {
  grid.Reset2();
  MarkChanged(grid);
}

void TfdAnalysisBase::MarkChanged(TkvGrid& grid) {
  grid.SetSavePending(1);
  SetModified();
}

void TfdAnalysisBase::CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) {
  // Looks up the default BOM only for a key column and while the form is idle, so text set during
  // other work leaves the BOM cell alone.
  if (IsIdle() && grid.IsKeyCol(col)) grid.SetValueCells("BOM", row, GetSQLValue(DefaultBomQuery(text)));
}

int TfdAnalysisBase::DepthChoice(int all_levels) const {
  return cbxFloor->Text() == kAllLevelsChoice ? all_levels : StrToInt(cbxFloor->Text());
}

// Any text other than the two named choices, an empty one included, counts as kRequirement.
Basis TfdAnalysisBase::BasisChosenIn(const TComboBox& box) {
  if (box.Text() == kNetRequirementChoice) return Basis::kNetRequirement;
  return box.Text() == kUsageChoice ? Basis::kUsage : Basis::kRequirement;
}

void TfdAnalysisBase::OfferMaterials(TkvGrid& grid, TCheckListBox& classes, const QString& default_classes) {
  const Sql materials = "SELECT 物料编号,品名规格,计量单位 FROM SPMCB " +
                        BuildCheckedCategoryFilter(classes, default_classes, "WHERE") +
                        " ORDER BY 物料编号,品名规格,计量单位";
  SetColumnInitScriptByName(grid, "物料编号", materials.Render());
}

// Catches only Exception and its descendants; cells that the calculation filled before it failed
// are not restored here.
bool TfdAnalysisBase::Calculate(const std::function<void()>& calculation) {
  try {
    calculation();
    return true;
  } catch (const Exception& error) {
    ShowInfoMessage("计算失败,提示:" + error.Message());
    return false;
  }
}

// The grid is told apart by its address: whatever is not grdJY is treated as the production grid.
StoredRows TfdAnalysisBase::RowsOf(const TkvGrid& suggestions, const QString& number) const {
  return &suggestions == grdJY ? PurchaseRows(number) : ProductionRows(number);
}

void TfdAnalysisBase::LoadSuggestions(const QString& number) {
  for (TkvGrid* grid : {grdJY.get(), grdSCJY.get()}) LoadStoredRows({grid}, RowsOf(*grid, number));
}

void TfdAnalysisBase::LoadBill(const QString& number) {
  LoadSuggestions(number);
  // Remembers the rows as they came from their records, before ShowPurchaseProgress writes into
  // grdJY; a later save passes through this state in TakeOverChanges.
  for (TkvGrid* grid : {grdJY.get(), grdSCJY.get()}) LoadedOf(*grid).Remember(*grid);
  ShowPurchaseProgress();
  Inherited::LoadBill(number);
}

// Fetches the lines of all orders in one query and then searches that result for each row. With
// 100 ordered and 30 delivered, a row shows 30 and 70. Without orders it returns early, which also
// keeps the IN list from being empty.
void TfdAnalysisBase::ShowPurchaseProgress() {
  using enum Col;
  GridSheet rows(*grdJY);
  const QStringList orders = MadePurchaseOrders(rows);
  if (orders.isEmpty()) return;
  DataSet line(*HostDB, "SELECT 订单号,物料编号,销售订单,已交数,数量 FROM CGDDB_VIEW WHERE 订单号 IN (" +
                            Sql::List(orders) + ") ORDER BY ID");
  for (int row = 1; row < rows.End(); ++row) {
    if (rows.IsBlank(kDocumentNumber, row) || rows.Text(kDocumentKind, row) != kPurchaseOrderKind) continue;
    // An order made from a plan has a line of the material for each sales order.
    const SqlValues key = {rows.Text(kDocumentNumber, row), rows.Text(kMaterial, row), rows.Text(kOrder, row)};
    // The line for the row's own sales order is preferred; failing that, a line with the same
    // order and material serves. A row that matches neither keeps its cells as they are.
    if (!line.Locate({"订单号", "物料编号", "销售订单"}, key) && !line.Locate({"订单号", "物料编号"}, key)) continue;
    grdJY->SetShownValueCells(HeaderOf(kDelivered), row, line["已交数"].AsString());
    grdJY->SetShownValueCells(HeaderOf(kUndelivered), row,
                              FloatToStr(AsInCell(line["数量"].AsFloat() - line["已交数"].AsFloat())));
  }
}

/// The item's Tag: the analyses of an order print what they made, a production plan previews it.
void TfdAnalysisBase::N9Click(TObject* sender) {
  PrintBills(TfdCDD::Class(), MadePurchaseOrders(GridSheet(*grdJY)),
             PrintMode(dynamic_cast<TComponent&>(*sender).Tag()));
}

/// Saving loads the analysis again, which would turn to the first page.
void TfdAnalysisBase::aSaveExecute() {
  TTabSheet* page = PageControl1->ActivePage();
  Inherited::aSaveExecute();
  PageControl1->SetActivePage(page);
  ShowPositionInView();
}

// The marks stay until the analysis is loaded again, since the transaction may yet be rolled back.
bool TfdAnalysisBase::SaveBillData() {
  return Inherited::SaveBillData() && SavePurchaseSuggestions() && SaveProductionSuggestions();
}

bool TfdAnalysisBase::SaveSuggestions(TkvGrid& grid) {
  // A new document has no records under its number yet, so its grids are written even when
  // unmarked.
  if (grid.SavePending() == 0 && !IsNewBill()) return true;
  const StoredRows stored = RowsOf(grid, Number());
  if (!HasStoredRows(grid)) {
    RewriteRows(grid, stored);
    return true;
  }
  // Stored suggestions keep their records, which other windows hold and add to.
  LoadedOf(grid).TakeOverChanges(grid, stored);
  TakeOverDocumentLinks(grid, stored);
  return SaveLines(grid, stored.Query());
}

void TfdAnalysisBase::TakeOverStoredChanges(TkvGrid& grid) {
  // A stored document is looked up by StoredNumber, under which its records lie until a save,
  // whatever number the form shows now.
  if (HasStoredRows(grid)) LoadedOf(grid).TakeOverChanges(grid, RowsOf(grid, IsNewBill() ? Number() : StoredNumber()));
}

void TfdAnalysisBase::SuggestionDataSave(TObject* sender, DataSet& record, int) {
  RowsOf(dynamic_cast<TkvGrid&>(*sender), Number()).Stamp(record);
}

// The mark and the deleted ids are dropped only after the commit. If saving fails, both stay, and
// the next save tries the same changes again.
void TfdAnalysisBase::SaveSuggestionsAlone(TkvGrid& grid) {
  Transaction transaction(*HostDB);
  if (!SaveSuggestions(grid)) return;
  transaction.Commit();
  grid.ForgetDeletedIds();
  grid.SetSavePending(0);
}

void TfdAnalysisBase::Grid1DataSave(TObject* sender, DataSet& line, int row) {
  Inherited::Grid1DataSave(sender, line, row);
  // The handler has no result to return, so a failed field is reported by throwing, which keeps
  // the line from being stored without it.
  if (chkZL->SaveFieldData(&line) == kDataFailed) throw EAbort();
}

void TfdAnalysisBase::chkZLClick() {
  if (IsIdle()) MarkChanged(*grdJY);
}

Sql TfdAnalysisBase::MadeOrdersCondition() const { return {"来源类型='订单' AND 来源单号=?", {StoredNumber()}}; }

bool TfdAnalysisBase::ConfirmDelete() {
  if (!Inherited::ConfirmDelete()) return false;
  // Asked only once the deletion itself is confirmed, with No as the default button. The answer
  // waits in the member until DeleteBill.
  deletes_made_orders_ = AskYesNoCancel("删除单据时是否同时删除分析单生成的单据(像采购订单)?", "提示",
                                        QuestionButtons::kYesNo, mbNo) == mrYes;
  return true;
}

bool TfdAnalysisBase::DeleteBill() {
  // The exchange resets the answer, so it holds for one deletion only. After Yes, the orders must
  // go first, and a failure there keeps the analysis; after No, the inherited deletion runs at
  // once.
  return (!std::exchange(deletes_made_orders_, false) || DeleteMadeOrders()) && Inherited::DeleteBill();
}

/// An order that is audited, or on which anything was delivered, stays.
bool TfdAnalysisBase::DeleteMadeOrders() {
  // ISNULL makes a missing audit mark count the same as an empty one. A single line with a
  // delivered quantity above 0 keeps the whole order.
  const Sql made = "SELECT 订单号 FROM CGDDB WHERE " + MadeOrdersCondition() +
                   " AND ISNULL(审核,'')='' AND NOT EXISTS"
                   " (SELECT 1 FROM CGDDB_ITEM d WHERE d.订单号=CGDDB.订单号 AND d.已交数>0)";
  const Sql listed = " WHERE 订单号 IN (SELECT DH FROM DHTMPB)";
  // Must run before the deletes below, because the query finds the orders through their CGDDB
  // records.
  DeleteBelongings("采购订单", made);
  // DHTMPB is emptied first, since any number left in it would be deleted too. It then fixes one
  // set of orders for both deletes, lines before heads, and the first failing statement stops the
  // chain.
  return HostDB->ExecSQL("DELETE FROM DHTMPB") && HostDB->ExecSQL("INSERT INTO DHTMPB (DH) " + made) &&
         HostDB->ExecSQL("DELETE FROM CGDDB_ITEM" + listed) && HostDB->ExecSQL("DELETE FROM CGDDB" + listed);
}

bool TfdAnalysisBase::AfterDeleteBill() {
  // Source() follows the word DELETE directly, so it has to supply the rest of the statement,
  // beginning with a space.
  return HostDB->ExecSQL("DELETE" + PurchaseRows(StoredNumber()).Source()) &&
         HostDB->ExecSQL("DELETE" + ProductionRows(StoredNumber()).Source());
}

}  // namespace pelmora
