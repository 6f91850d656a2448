#include "planning/analysis/order_analysis.h"

#include "controls/popups/message_dialog.h"
#include "frame/host_objects.h"
#include "platform/core/text.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kWarehousePane = 4;

}  // namespace

PELMORA_PUBLISH(TfdDDMrpDan) {
  DEFINITION("order_analysis");
  HANDLER(cbxDDSetNewText);
  HANDLER(Grid1DataSave);
}

void TfdDDMrpDan::Construct() {
  Grid1->SetParent(TabSheet5);
  Inherited::Construct();
}

AnalysisOptions TfdDDMrpDan::ReadOptions() const {
  AnalysisOptions options = Inherited::ReadOptions();
  options.order = cbxDD->Text();
  options.customer = cKH->Text();
  options.dedicated_warehouse = DedicatedWarehouse;
  options.figures_on_first_row = true;
  return options;
}

// Rows of the order that a plan stores are the plan's: they are shown and edited here, but keep its number.
StoredRows TfdDDMrpDan::RowsIn(const QString& table, const QString& number) const {
  return {
      table, {"分析单号=? AND 订单号=?", {Holder(number), number}}, {{"分析单号", Holder(number)}, {"订单号", number}}};
}

StoredRows TfdDDMrpDan::PurchaseRows(const QString& number) const {
  StoredRows rows = Inherited::PurchaseRows(number);
  rows.stamps.emplace_back("占料", BoundTextOf(*chkZL));
  return rows;
}

PurchaseRules TfdDDMrpDan::RulesForPurchasing() const {
  PurchaseRules rules = Inherited::RulesForPurchasing();
  rules.grouping = PurchaseRules::Grouping::kFromFirstOrderRow;
  return rules;
}

// A buyer may name the same sales order as the source of an order written by hand.
Sql TfdDDMrpDan::MadeOrdersCondition() const {
  return Inherited::MadeOrdersCondition() + " AND 订单号 IN (SELECT 单据号" + PurchaseRows(StoredNumber()).Source() +
         ")";
}

void TfdDDMrpDan::InitNewBill() {
  Inherited::InitNewBill();
  cbxDD->SetEnabled(true);
  cbxDD->SetLastListScript({});  // the order that was just analysed leaves the list
  DedicatedWarehouse.clear();
  plan_.clear();
  SetStatusText(kWarehousePane, {});
}

void TfdDDMrpDan::LoadBill(const QString& number) {
  plan_ = GetSQLValue(
      {"SELECT TOP 1 计划单号 FROM SCJFB_ITEM WHERE 订单号=? AND 计划单号<>? ORDER BY ID", {number, number}});
  Inherited::LoadBill(number);
}

void TfdDDMrpDan::AfterLoadBill(const QString& number) {
  ShowOrderHead(number);
  cbxDD->SetEnabled(IsNewBill());
}

SaveResult TfdDDMrpDan::CheckBillData() {
  // The number box is hidden, and holds the order that the lines were taken from.
  if (!SameText(Trim(cbxDD->Text()), Number())) return Refuse("数据不完整,请输入单据号!");
  return Inherited::CheckBillData();
}

bool TfdDDMrpDan::BeforeSaveBill() { return AreLinesFree({Holder(Number())}) && Inherited::BeforeSaveBill(); }

/// The orders made from what a plan holds are the plan's.
bool TfdDDMrpDan::ConfirmDelete() {
  return IsHeldByPlan() ? TfdCustomBaseClass::ConfirmDelete() : Inherited::ConfirmDelete();
}

/// Of what a plan holds, only the head that this window has added.
bool TfdDDMrpDan::DeleteBill() {
  if (!IsHeldByPlan()) return Inherited::DeleteBill();
  return HostDB->ExecSQL({"DELETE FROM MRPDDB WHERE 订单号=?", {StoredNumber()}});
}

bool TfdDDMrpDan::AfterDeleteBill() { return IsHeldByPlan() || Inherited::AfterDeleteBill(); }

void TfdDDMrpDan::Grid1DataSave(TObject* sender, DataSet& line, int row) {
  Inherited::Grid1DataSave(sender, line, row);
  if (line["计划单号"].AsString().isEmpty()) line["计划单号"].SetAsString(Holder(Number()));
  line["客户"].SetAsString(cKH->Text());
}

void TfdDDMrpDan::cbxDDSetNewText(TObject*, const QString& text) {
  const QString order = Trim(text);
  if (!IsIdle()) return ShowOrderHead(order);
  if (!IsNewBill() || !OfferEarlierAnalysis(order)) TakeOrder(order);
}

/// False when there is none.
bool TfdDDMrpDan::OfferEarlierAnalysis(const QString& order) {
  const bool has_own = SQLHasRecord({"SELECT 订单号 FROM MRPDDB WHERE 订单号=?", {order}});
  if (!has_own && !SQLHasRecord({"SELECT 订单号 FROM SCJFB_ITEM WHERE 订单号=?", {order}})) return false;
  if (!ConfirmLoss("此订单已经分析过,要调入分析的结果吗?")) {
    cbxDD->SetText({});
    return true;
  }
  ClearModified();
  OpenBill(order);
  if (has_own) return true;
  // What a production plan holds of the order has no head here.
  DanJiHao->SetText(order);
  cbxDD->SetText(order);
  ShowOrderHead(order);
  ClearModified();
  return true;
}

void TfdDDMrpDan::TakeOrder(const QString& order) {
  // They would be stored under the new order's number.
  if (!SameText(order, Number())) ClearResults();
  DanJiHao->SetText(order);
  ShowOrderHead(order);
  std::vector<OrderLine> ordered;
  DataSet line(*HostDB,
               {"SELECT 客户,产品编号,品名规格,单位,数量,交货时间,已交数 FROM XSDDB_VIEW WHERE 订单号=?", {order}});
  for (; !line.Eof(); line.Next()) {
    ordered.push_back({order, line[0].AsString(), line[1].AsString(), line[2].AsString(), line[3].AsString(),
                       line[4].AsString(), line[5].AsString(), line[6].AsString()});
  }
  TakeLines(ordered);
}

void TfdDDMrpDan::ShowOrderHead(const QString& order) {
  DataSet head(*HostDB, {"SELECT o.客户,o.正唛,o.侧唛,o.附注 AS 订单附注,o.客户PO,c.客户代码,c.专用仓库"
                         " FROM XSDDB o LEFT JOIN XSKHB c ON c.客户名=o.客户 WHERE o.订单号=?",
                         {order}});
  LoadRecordToControls(topGroup, &head);
  DedicatedWarehouse = chkattrKHCK->Checked() ? head["专用仓库"].AsString() : QString();
  const QString note = DedicatedWarehouse.isEmpty() ? "此客户无专用仓库,系统分析时会使用所有仓库的可用物料"
                                                    : "此客户有专用仓库,系统分析时只会使用专用仓库中的物料";
  SetStatusText(kWarehousePane, chkattrKHCK->Checked() ? note : QString(), Rgb(0, 0, 255));
}

}  // namespace pelmora
