#include "planning/reports/shortage_report.h"

#include <QSet>

#include "documents/manufacturing/order_needs.h"
#include "documents/warehouse/warehouse_lists.h"
#include "frame/binding/search_conditions.h"
#include "frame/host_objects.h"
#include "frame/windows/openers.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// The orders of which a row that is issued is neither taken from stock nor delivered in full. Rows below a
/// sub-assembly that is issued whole are not wanted for the order, nor is a sub-assembly that is issued by its parts.
SqlValues ShortOrders() {
  QSet<int> issued;
  for (const IssuedTree& tree : EveryIssuedTree(*HostDB)) {
    for (const IssuedTreeRow& row : tree) issued.insert(row.id);
  }
  // Rounded, so that 0.1 and 0.7 cover 0.8.
  const PooledQuery row = HostDB->OpenSQL(
      "SELECT 订单号,ID FROM MRP_SGLBOM_B WHERE 层级>0 AND 订单号 IS NOT NULL"
      " AND ROUND(ISNULL(本次占用量,0)+ISNULL(已交数量,0)-用量,8)<0 ORDER BY 订单号");
  SqlValues orders;
  QString listed;
  for (; !row->Eof(); row->Next()) {
    const QString order = row[0].AsString();
    if (!issued.contains(row[1].AsInteger()) || (!orders.isEmpty() && order == listed)) continue;
    orders << Variant(order);
    listed = order;
  }
  return orders;
}

// Read for each row that is loaded.
const QString kOrderNumber = QStringLiteral("订单号");

/// Stands for the kind of document where a product is issued to the customer.
constexpr char kShipment[] = "销售送货单";

constexpr struct {
  const char *header, *kind, *report, *order_field, *material_field;
} kDrillDowns[] = {{"已领数量", kShipment, "TfbXSHB", "订单号", "产品编号"},
                   {"已领数量", "外发订单", "TfbWWLLBiao", "销售订单", "物料编号"},
                   {"已领数量", "制令单", "TfbLLB", "订单号", "物料编号"},
                   {"已下单量", "制令单", "TfbSCB", "来源单号", "产品编号"},
                   {"已下单量", "采购订单", "TfbCDDB", "销售订单", "物料编号"},
                   {"已下单量", "外发订单", "TfbWWDDBiao", "销售订单", "物料编号"},
                   {"已交数量", "制令单", "TfbJCB", "订单号", "产品编号"},
                   {"已交数量", "采购订单", "TfbCSHB", "销售订单", "物料编号"},
                   {"已交数量", "外发订单", "TfbWWRKBiao", "销售订单", "物料编号"}};

}  // namespace

PELMORA_PUBLISH(TfbDDQLBiao) { DEFINITION("shortage_report"); }

void TfbDDQLBiao::Construct() {
  Inherited::Construct();
  InitCalendarMonthRange(*For1, *To1);
}

Sql TfbDDQLBiao::GetExtraFilter(TControl& control, const QString&) {
  if (&control == To1.get() && To1->Hint() == u"<=" && !To1->IsBlank()) {
    return {"交货时间<?", {DateToStr(To1->GetDateTime() + 1)}};
  }
  if (&control != cbxQL.get()) return {};
  const bool complete = cbxQL->Text() == u"已齐料";
  if (!complete && cbxQL->Text() != u"未齐料") return " ";
  const SqlValues short_orders = ShortOrders();
  if (short_orders.isEmpty()) return complete ? " " : " 1=0";
  const QString listed = "(" + QStringList(short_orders.size(), "?").join(u',') + u')';
  return Sql(QString(complete ? " 订单号 NOT IN " : " 订单号 IN ") + listed, short_orders);
}

void TfbDDQLBiao::RefreshData() {
  if (!MayQuery() || AsksForCondition(UserCondition())) return;
  LoadTree(
      "SELECT 订单号,层级,物料编号,品名规格,单位,用量,需求量,本次占用量,已下单量,已交数量,已领数量,"
      "需求量-ISNULL(已领数量,0) AS 未领数量,单据类型 FROM MRP_SGLBOM_B A WHERE " +
      UserCondition() +
      " AND 订单号 IN (SELECT 订单号 FROM XSDDB WHERE ISNULL(状态,'') NOT LIKE '%结案%') ORDER BY A.ID");
}

// Each order is a tree of its own. The dates may leave out a part's product, due later, and the part would then hang
// under the product of the order listed before it, and lead to that order's documents.
void TfbDDQLBiao::Grid1DataGet(TObject* sender, DataSet& record, int row) {
  Inherited::Grid1DataGet(sender, record, row);
  const int order_col = Grid1->FindColumn(kOrderNumber);
  Grid1->SetRowBeginsTree(row, row > 1 && order_col >= 0 &&
                                   !SameText(record[kOrderNumber].AsString(), Grid1->GetCells(order_col, row - 1)));
}

/// A component is issued to the document that makes its parent. Empty when the search left the parent out. A row
/// without a level is no product: the database counts what is issued to it, not what is shipped.
QString TfbDDQLBiao::IssuingKind(int row) const {
  if (Grid1->GetValueCells("层级", row) == u"0") return kShipment;
  const int parent = Grid1->RowParents(row);
  return parent > 0 ? Grid1->GetValueCells("单据类型", parent) : QString();
}

void TfbDDQLBiao::OpenDocumentsBehind(const QString& header, int row) {
  const QString kind = header == u"已领数量" ? IssuingKind(row) : Grid1->GetValueCells("单据类型", row);
  for (const auto& way : kDrillDowns) {
    if (header != way.header || kind != way.kind) continue;
    const Sql condition = RowCondition(row, way.order_field, way.material_field);
    // Another module may have put its own requisition list into the host's.
    TfbLLB::Class().Name() == way.report ? OpenReportForm(TfbLLB::Class(), condition)
                                         : OpenReportFormByName(way.report, condition);
    return;
  }
}

}  // namespace pelmora
