// Listing the suggestions, ordering them and storing the lines.
#include "planning/reports/suggestion_list.h"

#include "frame/binding/search_conditions.h"
#include "frame/grids/grid_lookup.h"
#include "frame/grids/number_display.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "planning/analysis/document_making.h"
#include "planning/analysis/draft_document.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/engine/suggestions.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/error_boundary.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// By row; 0 for the header and for a line that is not stored.
std::vector<int> RecordIdsOf(const TkvGrid& grid) {
  std::vector<int> ids(grid.GetMaxPos());
  for (int row = 1; row < grid.GetMaxPos(); ++row) ids[row] = grid.GetIDs(0, row);
  return ids;
}

}  // namespace

PELMORA_PUBLISH(TfWLFXToZZBiao) {
  DEFINITION("suggestion_list");
  HANDLER(N8Click);
  HANDLER(N10Click);
  HANDLER(Grid1DataSave);
  HANDLER(Grid1SetEditText);
  HANDLER(gridmenuitemDownClick);

  HANDLER(menuitemSKDClick);
  HANDLER(N11Click);
  HANDLER(grdWLSetEditText);
  HANDLER(grdWLEndEdit);
  HANDLER(Grid1AfterInsertLine);
}

void TfWLFXToZZBiao::Construct() {
  Inherited::Construct();
  InitCalendarMonthRange(*For1, *To1);
  for (TkvGrid* grid : {Grid1.get(), grdWL.get(), grdWLGYS.get()}) ApplyNumberDisplaySettings(*grid);
}

Sql TfWLFXToZZBiao::ListSelection() const {
  const Sql selection =
      cbxDD->Text().isEmpty()
          ? Sql("下单时间>=? AND 下单时间<?", {DateToStr(For1->GetDateTime()), DateToStr(To1->GetDateTime() + 1)})
          : Sql("订单号=?", {cbxDD->Text()});
  return selection + " AND TAG='1' AND ISNULL(单据类型,'') IN ('','制令单')";
}

Sql TfWLFXToZZBiao::ListCondition() {
  return ListSelection() + (chkLoad->Checked() ? " AND ISNULL(单据号,'')=''" : "") +
         (chkJYL->Checked() ? " AND 建议量>0" : "");
}

/// Of the lines, and of the ordered suggestions that the list leaves out.
QStringList TfWLFXToZZBiao::UnorderedRests() const {
  QStringList rests = pelmora::UnorderedRests(GridSheet(*Grid1));
  std::vector<int> listed = RecordIdsOf(*Grid1);
  std::ranges::sort(listed);
  DataSet row(*HostDB, "SELECT ID,订单号,物料编号,单据号,建议量,已下单量 FROM MRP_JY_B WHERE " + ListSelection() +
                           " AND ISNULL(单据号,'')<>'' ORDER BY 订单号,ID");
  for (; !row.Eof(); row.Next()) {
    if (std::ranges::binary_search(listed, row["ID"].AsInteger())) continue;
    const QString rest = UnorderedRest(row["订单号"].AsString(), row["物料编号"].AsString(), row["单据号"].AsString(),
                                       row["建议量"].AsFloat(), row["已下单量"].AsFloat());
    if (!rest.isEmpty()) rests += rest;
  }
  return rests;
}

void TfWLFXToZZBiao::RefreshData() {
  if (!MayQuery()) return;
  Grid1->HideEdit();
  LoadRows(*Grid1, "SELECT *,CASE WHEN ISNULL(单据号,'')='' THEN 'V' ELSE '' END AS 选 FROM MRP_JY_B WHERE " +
                       ListCondition() + " ORDER BY 订单号,ID");
  ShowRowCount();
  ShowStatusText(ReportPane::kCondition, {});
}

void TfWLFXToZZBiao::gridmenuitemDownClick() { FillDown(*Grid1); }

void TfWLFXToZZBiao::Grid1SetEditText(TObject*, int col, int row, const QString& text) {
  DeleteLineOfEmptiedKey(*Grid1, col, row, text);
}

bool TfWLFXToZZBiao::IsChosen(int row) const {
  return !Cell("选", row).isEmpty() && QuantityOf(Cell("建议量", row)) > 0;
}

bool TfWLFXToZZBiao::IsManufactured(int row) const {
  return Cell("单据类型", row).isEmpty() || Cell("单据类型", row) == kManufacturingOrderKind;
}

bool TfWLFXToZZBiao::CheckRowsForOrders() {
  bool any = false;
  for (int row = 1; row < Grid1->GetMaxPos(); ++row) {
    if (!IsChosen(row)) continue;
    if (Trim(Cell("制造部门", row)).isEmpty()) {
      ShowInfoMessage(QString("第%1行,没有指定制造部门").arg(row));
      return false;
    }
    any = true;
  }
  if (any) return true;
  // Lines that have been ordered are not ticked, though what has been added to them since is not ordered.
  const QStringList rests = UnorderedRests();
  rests.isEmpty() ? ShowInfoMessage("没有要生成单据的项") : TellUnorderedRests(rests);
  return false;
}

/// The run is one writer's turn, in which the lines' numbers are read again: a second desk waits for it and then
/// finds the lines ordered. The orders and the numbers in their lines are stored together or not at all; a run that
/// ends halfway keeps what was saved until then.
void TfWLFXToZZBiao::N8Click() {
  Grid1->HideEdit();
  if (!CheckRowsForOrders()) return;
  const WaitCursor cursor;
  HeldMessages messages;
  DocumentsTogether together;
  const DocumentLinks shown = LinksOf(*Grid1);
  CatchUpWithRecords();
  const DocumentLinks before = LinksOf(*Grid1);
  ScopeExit unless_stored([&] { RestoreLinks(*Grid1, before); });
  int made = 0;
  const auto store = [&] {
    if (made > 0 && !SaveLines()) return;
    together.Commit();
    unless_stored.Dismiss();
    messages.Show();
    ShowStatusText(ReportPane::kCondition, MakingOutcome(made, before != shown), made > 0 ? clBlack : clRed);
  };
  try {
    DraftDocument order(kManufacturingOrderForm);
    for (int row = 1; row < Grid1->GetMaxPos(); ++row) {
      if (!IsChosen(row) || !IsManufactured(row) || !Cell("单据号", row).isEmpty()) continue;
      if (!order.Start()) break;
      made += OrderLine(order, row);
    }
  } catch (...) {
    store();
    throw;
  }
  store();
  TellUnorderedRests(UnorderedRests());
}

bool TfWLFXToZZBiao::OrderLine(DraftDocument& order, int row) {
  const long double quantity = QuantityOf(Cell("建议量", row));
  order.Enter("cBM", Cell("制造部门", row));
  order.SetDate("Date1", StrToDateTime(Cell("下单时间", row)));
  if (!Cell("交货时间", row).isEmpty()) order.SetDate("Date2", StrToDateTime(Cell("交货时间", row)));
  order.SetSource(Cell("订单号", row));
  order.Set("edtSL", QuantityText(quantity));
  order.Enter("cbxProductName", Cell("物料编号", row));
  if (!Cell("BOM", row).isEmpty()) order.Enter("cbxBom", Cell("BOM", row));

  const QString number = order.Save();
  if (number.isEmpty()) return false;
  Grid1->SetValueCells("单据号", row, number);
  Grid1->SetShownValueCells("已下单量", row, QuantityText(QuantityOf(Cell("已下单量", row)) + quantity));
  return true;
}

/// Answers where the lines are stored, whatever their dates have become, and takes over what others have ordered
/// meanwhile. Raises when a line's record is gone.
StoredRows TfWLFXToZZBiao::CatchUpWithRecords() {
  std::vector<int> ids = RecordIdsOf(*Grid1);
  std::erase(ids, 0);
  std::vector<int> spanned = Grid1->DeletedIds();
  spanned.insert(spanned.end(), ids.begin(), ids.end());
  if (spanned.empty()) return {"MRP_JY_B", "1=0"};
  const auto [lowest, highest] = std::ranges::minmax(spanned);
  const StoredRows stored{"MRP_JY_B", {"TAG='1' AND ID>=? AND ID<=?", {lowest, highest}}};

  DataSet records(*HostDB, "SELECT ID" + stored.Source());
  for (const int id : ids) {
    if (!records.Locate("ID", id)) throw Exception("需求建议已被删除或重新分析,请重新查询!");
  }
  TakeOverDocumentLinks(*Grid1, stored);
  return stored;
}

bool TfWLFXToZZBiao::SaveLines() {
  Grid1->HideEdit();
  // A rollback takes away the records that new lines were given.
  ScopeExit restore_ids([this, ids = RecordIdsOf(*Grid1)] {
    for (int row = 1; row < std::ssize(ids); ++row) Grid1->SetIDs(0, row, ids[row]);
  });
  Transaction transaction(*HostDB);
  DataSet records(*HostDB, CatchUpWithRecords().Query());
  if (Grid1->SaveFieldData(&records) != 0) return false;
  transaction.Commit();
  restore_ids.Dismiss();
  Grid1->ForgetDeletedIds();
  return true;
}

void TfWLFXToZZBiao::Grid1DataSave(TObject*, DataSet& record, int) {
  Field& analysis = record["分析单号"];
  if (analysis.AsString().isEmpty()) analysis.SetAsString(analysis_number_);
  analysis_number_ = analysis.AsString();
  if (record["TAG"].AsString().isEmpty()) record["TAG"].SetAsString("1");
}

void TfWLFXToZZBiao::Grid1CellDblClick(TObject*, int col, int row, bool) {
  const QString number = Cell("单据号", row);
  if (IsDataRow(row) && col == Grid1->FindColumn("单据号") && !number.isEmpty() && IsManufactured(row)) {
    OpenBillForm(DocumentClass(kManufacturingOrderForm), number);
  }
}

}  // namespace pelmora
