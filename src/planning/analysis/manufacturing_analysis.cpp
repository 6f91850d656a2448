/*
 * Explodes the products of one manufacturing order into components and fills two grids with what
 * to produce and what to buy. Button5Click drives a run: old results are cleared, new ones are
 * calculated, and these are stored at once if possible. Otherwise they wait for the ordinary save,
 * and `has_new_results_` remembers that the stored suggestions must then be replaced as a whole.
 * Purchase orders already made are looked up after each run and again before the purchase rows are
 * written, so that rows already ordered carry their document number.
 */
#include "planning/analysis/manufacturing_analysis.h"

#include "controls/popups/message_dialog.h"
#include "documents/bom/bom_pickers.h"
#include "frame/binding/item_lists.h"
#include "frame/data/sql_filters.h"
#include "frame/host_objects.h"
#include "frame/windows/wait_notice.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/engine/flat_requirements.h"
#include "planning/engine/suggestions.h"
#include "platform/core/text.h"
#include "platform/db/transaction.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// What 至尾阶 stands for.
constexpr int kAllLevels = 100;

// The number serves both to find the order's rows and to stamp them, so what is written under it
// is found by the same condition later.
StoredRows RowsOfOrder(const QString& table, const QString& number) {
  return {table, {"制令单号=?", {number}}, {{"制令单号", number}}};
}

}  // namespace

PELMORA_PUBLISH(TfdZLMrp3Dan) {
  DEFINITION("manufacturing_analysis");
  HANDLER(cbxZLDSetNewText);
  HANDLER(Grid1InplaceButtonClick);
  HANDLER(Button5Click);
  HANDLER(cbxCGFXChange);
}

void TfdZLMrp3Dan::PrepareReportData() {
  SetReportRowRange(*frUserDataset2, *grdJY);
  SetReportRowRange(*frUserDataset3, *grdSCJY);
}

void TfdZLMrp3Dan::Construct() {
  Grid1->SetParent(TabSheet5);
  Inherited::Construct();
  if (IsRefused()) return;
  OfferMaterials(*grdJY, *chklstWLLB, "原材料");
  OfferMaterials(*grdSCJY, *chklstSCLB, "成品,半成品");
  LockColumns(*grdJY, true);
}

void TfdZLMrp3Dan::InitNewBill() {
  Inherited::InitNewBill();
  has_new_results_ = false;
  ShowOrderHead({});
  cbxZLD->SetEnabled(true);
  // Offers only orders due today or later. The grouping lists an order once even if it has several
  // products.
  LoadSQLToGridCombo(Sql("SELECT 制令单号 FROM SCKD3B_VIEW WHERE 完工时间>=?", {DateToStr(Today())}) +
                         BuildBillStatusFilter(true, " AND ") + " GROUP BY 制令单号 ORDER BY 制令单号 DESC",
                     1, *cbxZLD);
}

void TfdZLMrp3Dan::AfterLoadBill(const QString& number) {
  has_new_results_ = false;
  ShowOrderHead(number);
  // Once stored, an analysis stays with its order; only a new one may choose.
  cbxZLD->SetEnabled(IsNewBill());
}

void TfdZLMrp3Dan::ShowOrderHead(const QString& order) {
  DataSet head(*HostDB, {"SELECT 客户,正唛,侧唛,附注 AS 制令附注 FROM SCKD3B WHERE 制令单号=?", {order}});
  LoadRecordToControls(topGroup, &head);
}

void TfdZLMrp3Dan::cbxZLDSetNewText(TObject*, const QString& text) {
  const QString order = Trim(text);
  // Text set while the form is not idle takes no lines. Nor does an order with an earlier
  // analysis: by then OfferEarlierAnalysis has either opened that one or, if the user declined,
  // emptied the box, and it answers true in both cases.
  if (!IsIdle() || (IsNewBill() && OfferEarlierAnalysis(order))) return;
  // They would be stored under the new order's number.
  if (!SameText(order, Number())) ClearResults();
  DanJiHao->SetText(order);
  LoadRows(*Grid1, {"SELECT 产品编号,品名规格,单位,制造数量,完工时间,BOM FROM SCKD3B_VIEW WHERE 制令单号=?", {order}});
}

/// False when there is none.
bool TfdZLMrp3Dan::OfferEarlierAnalysis(const QString& order) {
  if (!SQLHasRecord({"SELECT 制令单号 FROM MRPZL3B WHERE 制令单号=?", {order}}) &&
      !SQLHasRecord({"SELECT 单据号 FROM MRP_DJ_B WHERE 单据类型='订单' AND 单据号=?", {order}})) {
    return false;
  }
  if (ConfirmLoss("此单已经分析过,要调入分析的结果吗?")) {
    ClearModified();
    OpenBill(order);
  } else {
    cbxZLD->SetText({});
  }
  return true;
}

void TfdZLMrp3Dan::CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) {
  Inherited::CellTextChanged(grid, col, row, text);
  // Name and unit follow only a change of the key column made while the form is idle.
  if (!IsIdle() || !grid.IsKeyCol(col)) return;
  // A master's price text lives in the data that read it.
  PlanningData data(*HostDB, {});
  const MasterData& master = data.Master(text);
  GridSheet lines(grid);
  lines.Set(Col::kName, row, master.name);
  lines.Set(Col::kUnit, row, master.unit);
}

void TfdZLMrp3Dan::Grid1InplaceButtonClick(TObject*, int row, int col) {
  if (IsColumn(*Grid1, col, Col::kBom) && PickBomOfLine(*Grid1, row, Grid1->GetValueCells("产品编号", row))) {
    SetModified();
  }
}

AnalysisOptions TfdZLMrp3Dan::ReadOptions() const {
  AnalysisOptions options;
  options.purchase_basis = BasisChosenIn(*cbxCGFX);
  options.dates_forward = cbxCGJHDate->Text() == kForwardDatesChoice;
  options.supply_in_time = true;
  options.supply_is_purchases_only = true;
  options.order = Number();
  return options;
}

int TfdZLMrp3Dan::GetExplodeDepth() const { return DepthChoice(kAllLevels); }

void TfdZLMrp3Dan::Button5Click() {
  CommitTyping();
  // Read before the run makes changes of its own. If the user had already changed something else,
  // the form stays modified even after the results have been stored, so those changes still get
  // saved.
  const bool had_other_changes = IsModified();
  ClearResults();
  has_new_results_ = true;
  PageControl1->SetActivePage(static_cast<TTabSheet*>(grdJY->Parent()));
  // What a failed run has left must not replace a stored analysis unasked.
  if (Calculate([this] { RunAnalysis(); }) && StoreResultsAtOnce() && !had_other_changes) ClearModified();
}

void TfdZLMrp3Dan::RunAnalysis() {
  const WaitNotice notice;
  const ReadView view(*HostDB);  // one saved state of stock, supply and reservations
  const AnalysisOptions options = ReadOptions();
  PlanningData data(*HostDB, options);
  // The materials are read first, since ReadForRun supplies what the bills of material are then
  // read for. Both must be in place before the products are exploded.
  BomSource boms(*HostDB, PickPhantomReplacement);
  // It buys at the last price ordered, and neither asks for quotes nor substitutes.
  boms.ReadAll(data.ReadForRun({.last_prices = true}));
  const BomExplodeLists components = ExplodeProducts(GridSheet(*Grid1), GetExplodeDepth(), boms, data);
  {
    // These sheets live only in this block. Their destructors trim the spare rows before the grid
    // is sorted and before LinkMadeOrders opens another sheet on it.
    GridSheet production(*grdSCJY), purchases(*grdJY);
    SuggestProduction(components, production, boms, data);
    SuggestPurchases(components, purchases, data, options);
  }
  grdJY->Perform(WMSortCol, 0, grdJY->GetKeyCol());
  LinkMadeOrders();
  ShowPurchaseProgress();
}

/// A row without a 单据号 would be ordered again. The orders are asked rather than the stored suggestions, which may
/// name a deleted order, or have lost a material in a shallower run.
void TfdZLMrp3Dan::LinkMadeOrders() {
  if (IsNewBill()) return;
  // A material may be on several orders. Its row then shows the highest order number and the sum
  // of all quantities: 20 on A1 and 15 on A2 give A2 and 35.
  DataSet ordered(*HostDB,
                  "SELECT 物料编号,MAX(订单号),SUM(数量) FROM CGDDB_ITEM WHERE 订单号 IN"
                  " (SELECT 订单号 FROM CGDDB WHERE " +
                      MadeOrdersCondition() + ") GROUP BY 物料编号");
  GridSheet rows(*grdJY);
  for (; !ordered.Eof(); ordered.Next()) {
    int row = 1;
    while (row < rows.End() && !SameText(rows.Text(Col::kMaterial, row), ordered[0].AsString())) ++row;
    // A material that was ordered but is no longer suggested by this run has no row to mark.
    if (row == rows.End()) continue;
    rows.Set(Col::kDocumentNumber, row, ordered[1].AsString());
    grdJY->SetShownValueCells(HeaderOf(Col::kOrdered), row, QuantityText(ordered[2].AsFloat()));
  }
}

void TfdZLMrp3Dan::SavePurchaseSuggestions() {
  LinkMadeOrders();  // Another desk may have ordered since the run.
  RewriteRows(*grdJY, PurchaseRows(Number()));
}

/// False when that is left to the save. A failure raises, and does the same.
bool TfdZLMrp3Dan::StoreResultsAtOnce() {
  // Without a stored head there is nothing to put the rows under, and a user without the right to
  // modify must not change stored rows by running an analysis.
  if (IsNewBill() || !HasRight(Right::kModify)) return false;
  // Both sets of rows are replaced in one transaction, so the stored production and purchase
  // suggestions come from the same run.
  Transaction transaction(*HostDB);
  if (!StoredHeadRefusal().isEmpty()) return false;
  SaveProductionSuggestions();
  SavePurchaseSuggestions();
  transaction.Commit();
  // Cleared only after the commit: if writing raises, the flag stays set and the next save
  // replaces the rows in full.
  has_new_results_ = false;
  // The grids' deleted ids and pending saves refer to a state that the rows just written have
  // replaced.
  for (TkvGrid* grid : {grdJY.get(), grdSCJY.get()}) {
    grid->ForgetDeletedIds();
    grid->SetSavePending(0);
  }
  return true;
}

void TfdZLMrp3Dan::cbxCGFXChange() {
  GridSheet purchases(*grdJY);
  ApplySuggestionBasis(purchases, BasisChosenIn(*cbxCGFX));
  // End() is 1 for a grid without rows, so changing the basis of an empty analysis does not mark
  // the grid as changed.
  if (purchases.End() > 1) MarkChanged(*grdJY);
}

void TfdZLMrp3Dan::SuggestionEntered(TkvGrid& grid, int col, int row) {
  if (!grid.IsKeyCol(col)) return;
  const AnalysisOptions options = ReadOptions();
  // Built anew for each entry, so the options chosen now apply rather than those of the last run.
  PlanningData data(*HostDB, options);
  GridSheet rows(grid);
  &grid == grdJY ? EnterRequiredMaterial(rows, row, data, options) : EnterProductionMaterial(rows, row, data, options);
}

SaveResult TfdZLMrp3Dan::CheckBillData() {
  // The number box is hidden, and holds the order that the lines were taken from.
  return SameText(Trim(cbxZLD->Text()), Number()) ? SaveResult::kDone : Refuse("数据不完整,请输入单据号!");
}

bool TfdZLMrp3Dan::SaveBillData() {
  // Without a pending run the inherited save does all the work. With one, that save is bypassed
  // for the base form's, and both grids are then written as whole sets.
  if (!has_new_results_) return Inherited::SaveBillData();
  if (!TfdCustomBaseClass::SaveBillData()) return false;
  SavePurchaseSuggestions();
  SaveProductionSuggestions();
  return true;
}

StoredRows TfdZLMrp3Dan::PurchaseRows(const QString& number) const {
  StoredRows rows = RowsOfOrder("MRPZL3_JY_B", number);
  // The state of chkZL at the time of saving goes into the purchase rows along with the order
  // number.
  rows.stamps.append({"占料", BoundTextOf(*chkZL)});
  return rows;
}

StoredRows TfdZLMrp3Dan::ProductionRows(const QString& number) const { return RowsOfOrder("MRPZL3_SCJY_B", number); }

PurchaseRules TfdZLMrp3Dan::RulesForPurchasing() const {
  PurchaseRules rules = Inherited::RulesForPurchasing();
  // Every open row with a supplier goes into that supplier's order, whatever its kind, which is
  // why no requests are made besides. Even rows that suggest nothing must name a supplier here.
  rules.grouping = PurchaseRules::Grouping::kAllRows;
  rules.makes_requests = false;
  rules.empty_rows_need_supplier = true;
  return rules;
}

}  // namespace pelmora
