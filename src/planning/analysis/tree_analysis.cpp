// Running the analysis, and storing its tree.

#include "planning/analysis/tree_analysis.h"

#include "documents/bom/bom_pickers.h"
#include "frame/grids/number_display.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "frame/windows/wait_notice.h"
#include "planning/analysis/calculation.h"
#include "planning/engine/suggestions.h"
#include "platform/core/pages_ahead.h"
#include "platform/core/text.h"
#include "platform/db/transaction.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// What 至尾阶 stands for. A deeper tree needs its number typed.
constexpr int kAllLevels = 4;
/// Narrow columns, whose headers wrap, bring 建议量 into the window.
constexpr int kTwoLineHeader = 42;

/// Editable from the start, without the edit mode.
constexpr const char* kFreeTreeColumns[] = {"完成周期", "最小包装", "安全库存", "累计可用量", "替代料",
                                            "物料来源", "净需求量", "单据类型", "供应商"};

/// The fresh memory that a run takes for an order line once it has read, for a tree of a few hundred rows a line:
/// the records, and the grids' rows that take their place.
constexpr size_t kRunBytesPerLine = size_t(160) << 10;
/// What it takes in all for a row of its tree, with the reads: lines of many small parts take much less than a line.
constexpr size_t kRunBytesPerRow = 640;

}  // namespace

PELMORA_PUBLISH(TfdTreeAnalysisBase) {
  DEFINITION("tree_analysis");
  HANDLER(btnRunFXClick);
  HANDLER(cbxDDFXChange);
  HANDLER(chkZLClick);
  HANDLER(PageControl1Change);

  HANDLER(TreeChanged);
  HANDLER(TreeRowsChanged);
  HANDLER(grdsglBomSetEditText);
  HANDLER(grdsglBomEndEdit);
  HANDLER(grdsglBomAfterInsertLine);
  HANDLER(grdsglBomCanDelete);
  HANDLER(grdsglBomGetCellColor);
  HANDLER(grdsglBomContextPopup);
  HANDLER(Grid1CanDelete);
  HANDLER(aEditSGLBOMExecute);
  HANDLER(menuitemTHClick);
}

void TfdTreeAnalysisBase::PrepareReportData() {
  SetReportRowRange(*frdJYRowData, *grdJY);
  SetReportRowRange(*frdSCJYRowData, *grdSCJY);
  SetReportRowRange(*frdSGLBomRowData, *grdsglBom);
}

void TfdTreeAnalysisBase::Construct() {
  Inherited::Construct();
  if (IsRefused()) return;
  for (TkvGrid* grid : {grdsglBom.get(), grdSCJY.get(), grdJY.get()}) PrepareGrid(*grid);
  grdsglBom->SetRowHeights(0, kTwoLineHeader);
  LockColumns(*grdsglBom, true);
  for (const char* header : kFreeTreeColumns) {
    if (TCDColumn* column = grdsglBom->ColumnByHeader(header)) column->SetTmpRdOnly(false);
  }
  OfferMaterials(*grdsglBom, *chklstWLLB, "原材料");
}

/// Sets both ways what the layout file may have kept from last time.
void TfdTreeAnalysisBase::PrepareGrid(TkvGrid& grid) {
  ApplyNumberDisplaySettings(grid);
  LockColumns(grid, false);
  const bool wants_numbers = SystemSetting("dispno") == 1 && !CurrentShiftState().Has(ssShift);
  if (wants_numbers == (grid.GetColStyle(0) == cdSequence)) return;
  const int frozen = grid.FixedCols();
  wants_numbers ? grid.AddSeq() : grid.Columns().Delete(0);
  grid.SetFixedCols(wants_numbers ? frozen + 1 : std::max(frozen - 1, 0));
}

AnalysisOptions TfdTreeAnalysisBase::ReadOptions() const {
  return {.nets_order_lines = cbxDDFX->Text() == kNetRequirementChoice,
          .purchase_basis = BasisChosenIn(*cbxCGFX),
          .production_basis = BasisChosenIn(*cbxSCFX),
          .dates_forward = cbxCGJHDate->Text() == kForwardDatesChoice,
          .suggests_products = chkatrDDWL->Checked(),
          .requests_first = chkattrCSG->Checked(),
          .supply_in_time = chkattrZTSJ->Checked(),
          .carries_deficit = chkattrLJQD->Checked(),
          .decimals = QuantityDecimals()};
}

int TfdTreeAnalysisBase::GetExplodeDepth() const { return DepthChoice(kAllLevels); }

bool TfdTreeAnalysisBase::SubstitutesAutomatically(const AnalysisOptions& options) const {
  return chkattrTHL->Checked() && options.purchase_basis == Basis::kNetRequirement;
}

void TfdTreeAnalysisBase::TakeLines(const std::vector<OrderLine>& ordered) {
  Grid1->Reset2();
  SetModified();
  Calculation calculation(*this);
  BomSource boms(*HostDB);
  TakeOrderLines(calculation.lines, ordered, *calculation.data, boms, calculation.options);
  // Those lines are left out, and the planner would not see why.
  QStringList delivered;
  for (const OrderLine& each : ordered) {
    const long double quantity = QuantityOf(each.quantity), shipped = QuantityOf(each.delivered);
    if (shipped <= 0 || quantity - shipped > 0) continue;
    delivered +=
        QString("%1 %2:订单数量%3,已交%4").arg(each.order, each.product, QuantityText(quantity), QuantityText(shipped));
  }
  if (!delivered.isEmpty()) ShowInfoMessage("以下订单行已全部交货,不再分析:\n" + delivered.join(u'\n'));
}

bool TfdTreeAnalysisBase::AreLinesFree(const QStringList& own) {
  using enum Col;
  const GridSheet lines(*Grid1);
  const auto order_of = [&](int row) { return lines.Has(kOrder) ? lines.Text(kOrder, row) : Trim(Number()); };
  QStringList orders;
  for (int row = 1; row < lines.End(); ++row) orders += order_of(row);
  orders.removeDuplicates();
  if (orders.isEmpty()) return true;
  // A line without a 计划单号 is the order's own analysis's.
  const QString holder = "CASE WHEN ISNULL(计划单号,'')='' THEN 订单号 ELSE 计划单号 END";
  DataSet taken(*HostDB, Sql("SELECT 订单号,产品编号," + holder + " FROM SCJFB_ITEM WHERE 订单号 IN (") +
                             Sql::List(orders) + Sql(") AND " + holder + " NOT IN (") + Sql::List(own) + ")");
  for (int row = 1; row < lines.End() && !taken.IsEmpty(); ++row) {
    if (lines.IsBlank(kProduct, row) ||
        !taken.Locate({"订单号", "产品编号"}, {order_of(row), lines.Text(kProduct, row)}))
      continue;
    Refuse(QString("订单%1的%2已在%3中分析").arg(order_of(row), lines.Text(kProduct, row), taken[2].AsString()));
    return false;
  }
  return true;
}

void TfdTreeAnalysisBase::cbxDDFXChange() {
  GridSheet lines(*Grid1);
  SetMakeQuantities(lines, ReadOptions());
  Grid1->UpdateTotals();
  if (lines.End() > 1) SetModified();
}

void TfdTreeAnalysisBase::ClearResults() {
  Inherited::ClearResults();
  ClearResultsOf(*grdsglBom);
}

void TfdTreeAnalysisBase::btnRunFXClick() {
  CommitTyping();
  const WaitNotice notice;
  // Stored production suggestions are built upon, since they hold what was made from them.
  if (HasStoredRows(*grdSCJY)) {
    for (TkvGrid* grid : {grdJY.get(), grdsglBom.get()}) ClearResultsOf(*grid);
  } else {
    ClearResults();
  }
  suggestions_stale_ = true;
  {
    // What another desk commits meanwhile, such as a receipt that turns supply in transit into stock, must not be
    // counted twice or not at all. Why a step failed is told once the view has ended, which it must not outlive.
    const HeldMessages messages;
    const ReadView view(*HostDB);
    Calculation calculation(*this);
    // The reads wait on the database while another core is free: it brings in the pages that the run then takes.
    PagesAhead pages(size_t(std::max(calculation.lines.End() - 1, 0)) * kRunBytesPerLine);
    PlanRecords records;
    Calculate([&] {
      PlanningData& data = *calculation.data;
      // Before the reads begin: nothing that the planner typed is looked at while the connection is another thread's.
      const int depth = GetExplodeDepth();
      // The master and the BOMs are read first, and the rest on a thread of its own while the lines are walked, which
      // needs the connection only for the planner's choice of a phantom part's replacement.
      BomSource boms(*HostDB, [&data](const QString& phantom) {
        data.WaitForReads();
        return PickPhantomReplacement(phantom);
      });
      boms.ReadAll(data.ReadForRun({.quotes = true, .substitutes = true, .rest_later = true}));
      data.ReadRestAlongside();
      ExplodeOrderLines(records, calculation.lines, depth, boms, data, calculation.options);
      // What the tree will not take of the pages ahead goes back to the system once the run ends.
      pages.Takes(records.rows.size() * kRunBytesPerRow);
    });
    // The grid gets the tree once, netted as far as it went, and with the kinds of the suggestions that it made.
    // Nothing is read from the planning data by then, and the grids take the memory that it gives back.
    const auto write_tree = [&] {
      calculation.data.reset();
      WriteTree(std::move(records), calculation.tree, calculation.options);
    };
    try {
      Netting(records, calculation.lines, *calculation.data, calculation.options)
          .NetTree(SubstitutesAutomatically(calculation.options));
    } catch (...) {
      write_tree();
      throw;
    }
    BuildSuggestions(calculation, records, write_tree);
  }
  PageControl1->SetActivePage(TabSheet7);
  chkZLClick();
}

void TfdTreeAnalysisBase::BuildSuggestions() {
  Calculation calculation(*this);
  PlanRecords records = ReadTree(calculation.tree);
  BuildSuggestions(calculation, records, [&] { WriteChanges(records, calculation.tree, calculation.options); });
}

void TfdTreeAnalysisBase::BuildSuggestions(Calculation& calculation, PlanRecords& records,
                                           const std::function<void()>& write_tree) {
  // The tree is written once, whatever fails.
  const std::function<void()> write_once = Once(write_tree);
  // Only a stored analysis keeps its suggestions, with what was entered into them and made from them.
  // What a production plan holds of an order is stored too, though its analysis counts as new.
  const bool starts_afresh = IsNewBill() && !HasStoredRows(*grdJY) && !HasStoredRows(*grdSCJY);
  try {
    if (starts_afresh) Inherited::ClearResults();
    for (TkvGrid* grid : {grdJY.get(), grdSCJY.get()}) TakeOverStoredChanges(*grid);
    for (TkvGrid* grid : {grdJY.get(), grdSCJY.get(), grdsglBom.get()}) MarkChanged(*grid);
    suggestions_stale_ = !Calculate([&] {
      GridSheet production(*grdSCJY), purchases(*grdJY);
      pelmora::BuildSuggestions(records, calculation.tree, write_once, production, purchases, *calculation.data,
                                calculation.options);
    });
  } catch (...) {
    write_once();
    throw;
  }
  write_once();
  grdSCJY->UpdateTotals();
  if (starts_afresh) grdJY->Perform(WMSortCol, 0, grdJY->FindColumn("订单号"));
}

void TfdTreeAnalysisBase::PageControl1Change() {
  grdsglBom->HideEdit();
  if (suggestions_stale_ && PageControl1->ActivePageIndex() > TabSheet7->PageIndex()) BuildSuggestions();
  ShowPositionInView();
}

void TfdTreeAnalysisBase::chkZLClick() {
  if (!IsIdle()) return;
  MarkChanged(*grdJY);
  MarkChanged(*grdsglBom);
  const QString mark = chkZL->Checked() ? "V" : "";
  for (TkvGrid* grid : {Grid1.get(), grdsglBom.get()}) {
    GridSheet rows(*grid);
    // A row without a mark has none to clear; the marks of all rows are read at once.
    std::vector<TextPool::Id> marks(std::max(rows.End() - 1, 0));
    rows.TextIds(Col::kReservationMark, 1, marks);
    for (int row = 1; row < rows.End(); ++row) {
      if (!mark.isEmpty() || marks[row - 1] != 0) rows.Set(Col::kReservationMark, row, mark);
    }
  }
}

StoredRows TfdTreeAnalysisBase::PurchaseRows(const QString& number) const {
  StoredRows rows = RowsIn(kSuggestionTable, number);
  rows.condition += " AND ISNULL(TAG,'0')='0'";
  rows.stamps.emplace_back("TAG", "0");
  return rows;
}

StoredRows TfdTreeAnalysisBase::ProductionRows(const QString& number) const {
  StoredRows rows = RowsIn(kSuggestionTable, number);
  rows.condition += " AND TAG='1'";
  rows.stamps.emplace_back("TAG", "1");
  return rows;
}

void TfdTreeAnalysisBase::InitNewBill() {
  Inherited::InitNewBill();
  grdsglBom->Reset();
  grdsglBom->SetSavePending(0);
  suggestions_stale_ = false;
  btnRunFX->SetEnabled(true);
}

void TfdTreeAnalysisBase::LoadBill(const QString& number) {
  const auto [rows, place, placed_by] = TreeQuery(number);
  LoadStoredRows({grdsglBom.get()}, rows, placed_by, place);
  ShowOutline(*grdsglBom);
  Inherited::LoadBill(number);
  // A new run would lose the record of what has been ordered.
  btnRunFX->SetEnabled(grdJY->GetMaxPos() < 2);
}

// Both kinds lie in one table, which is read once.
void TfdTreeAnalysisBase::LoadSuggestions(const QString& number) {
  int tag = -1;
  LoadStoredRows({grdJY.get(), grdSCJY.get()}, RowsIn(kSuggestionTable, number), {"TAG"},
                 [&](const ReadRecord& record, const QStringList& fields) {
                   if (tag < 0) tag = FieldIndex(fields, "TAG");
                   // As PurchaseRows and ProductionRows select them.
                   const std::string_view kind = record.IsNull(tag) ? "0" : record.Utf8(tag);
                   return RecordPlace{.grid = kind == "0" ? 0 : kind == "1" ? 1 : -1};
                 });
}

// Before the transaction, whose rollback could not take rows out of the grids again.
SaveResult TfdTreeAnalysisBase::CheckBillData() {
  if (suggestions_stale_) BuildSuggestions();
  return suggestions_stale_ ? SaveResult::kRefused : SaveResult::kDone;
}

bool TfdTreeAnalysisBase::SaveBillData() {
  if (!Inherited::SaveBillData()) return false;
  SaveBomTree();
  return true;
}

/// Only the order of the IDs keeps a row's place in the tree, so all its records are written anew.
void TfdTreeAnalysisBase::SaveBomTree() {
  if (grdsglBom->SavePending() != 0 || IsNewBill()) RewriteRows(*grdsglBom, RowsIn(kTreeTable, Number()));
}

bool TfdTreeAnalysisBase::AfterDeleteBill() {
  return Inherited::AfterDeleteBill() && HostDB->ExecSQL("DELETE" + RowsIn(kTreeTable, StoredNumber()).Source());
}

}  // namespace pelmora
