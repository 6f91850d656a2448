/*
 * Takes finished products into stock against manufacturing or sales orders. The pick window's
 * query is chosen from the settings at construction, and a typed quantity is checked against what
 * its manufacturing order has left. Typing a sales order number can fill the grid with that
 * order's open lines. A menu handler works out a unit cost from the manufacturing order's recorded
 * costs.
 */
#include "documents/warehouse/product_receipt.h"

#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

// These are grid headers as well as database column names, so the two must stay the same.
constexpr char kOrder[] = "制令单号";
constexpr char kProduct[] = "产品编号";

/// What is still to be delivered. The markers are answered each time the pick window opens.
QString OpenSourcesQuery() {
  if (HostSettings->Value("LTKZDJ") == "客户订单") {
    return "SELECT 订单号,产品编号,品名规格,单位,数量 AS 订单数量,已生产入库数,数量-ISNULL(已生产入库数,0) AS 余数"
           " FROM XSDDB_VIEW WHERE 数量>ISNULL(已生产入库数,0) [单据有效AND] ORDER BY 订单号, ID";
  }
  // The placeholders take the descriptive columns, the delivered quantity and the table, since
  // orders with several products are kept elsewhere under other column names. Only orders of the
  // slip's department are listed, and one without a department compares as an empty text.
  const QString orders =
      "SELECT CASE WHEN 来源类型='订单' THEN 来源单号 ELSE '' END AS 订单号,制令单号,产品编号,%1,制造数量,%2,"
      "制造数量-ISNULL(%2,0) AS 余数 FROM %3 WHERE 制造数量>ISNULL(%2,0) AND ISNULL(制造部门,'')='[部门]'"
      " [单据有效AND] ORDER BY 制令单号";
  return HostSettings->IsOn("ZLMULSP") ? orders.arg("品名规格,单位", "已交数量", "SCKD3B_VIEW")
                                       : orders.arg("产品名称", "已生产入库数", "SCKDB");
}

long double UndeliveredQuantity(const QString& order, const QString& product) {
  // The order itself decides where to look, not the setting: if it is absent from SCKDB, its lines
  // for the product are summed from the other table.
  const bool has_one_product = SQLHasRecord({"SELECT 制令单号 FROM SCKDB WHERE 制令单号=?", {order}});
  const QString rest = has_one_product ? "SELECT 制造数量-ISNULL(已生产入库数,0) FROM SCKDB"
                                       : "SELECT SUM(制造数量-ISNULL(已交数量,0)) FROM SCKD3B_VIEW";
  return TextToFloatDef(GetSQLValue({rest + " WHERE 制令单号=? AND 产品编号=?", {order, product}}));
}

}  // namespace

PELMORA_PUBLISH(TfdJCD) {
  DEFINITION("product_receipt");
  HANDLER(Grid1EndEdit);
  HANDLER(N5Click);
}

void TfdJCD::Construct() {
  Inherited::Construct();
  // The settings are read once here, so a later change reaches only forms that are constructed
  // afterwards.
  palAttData->SetHint(OpenSourcesQuery());
}

void TfdJCD::CellTextChanged(TkvGrid& grid, int col, int row, const QString&) {
  if (IsIdle() && grid.GetCells(col, 0) == "数量" && CheckOverReceipt(row)) grid.SetNewCells(col, row, {});
}

bool TfdJCD::CheckOverReceipt(int row) const {
  const QString order = Grid1->GetValueCells(kOrder, row);
  const QString product = Grid1->GetValueCells(kProduct, row);
  // A line without a manufacturing order is not limited, even if it names a sales order.
  if (order.isEmpty() || NumberAt("数量", row) == 0) return false;
  const LineKey lines{{kOrder, order}, {kProduct, product}};
  // What this slip delivered when it was stored is already deducted from the order, so it is added
  // back. Of 100 ordered and 60 delivered, 20 of them by this slip, 40 + 20 = 60 are allowed over
  // all lines with the same order and product.
  const long double allowed = UndeliveredQuantity(order, product) + StoredQuantity(lines);
  return RefusesQuantity(QuantityInGrid(lines), allowed, "数量超出,原单有余:");
}

void TfdJCD::Grid1EndEdit(TObject* sender, TControl* editor, int col, int row, const QString& text) {
  Inherited::Grid1EndEdit(sender, editor, col, row, text);
  if (Grid1->GetCells(col, 0) == "订单号" && !text.isEmpty() && chkattrAutoDD->Checked()) FillFromSalesOrder(text, row);
}

// The first open line goes into the row where the order was typed, the next ones below it,
// replacing the values there. An order without open lines changes no row.
void TfdJCD::FillFromSalesOrder(const QString& order, int row) {
  const PooledQuery lines = HostDB->OpenSQL(
      "SELECT ID, 订单号, 产品编号, 品名规格, 数量-ISNULL(已生产入库数,0) AS 未入库数 FROM XSDDB_ITEM"
      " WHERE 订单号=? AND 数量>ISNULL(已生产入库数,0) ORDER BY ID",
      {order});
  for (; !lines->Eof(); lines->Next(), ++row) {
    Grid1->SetNewCell("lineid", row, lines["ID"].AsString());
    Grid1->SetValueCells("订单号", row, lines["订单号"].AsString());
    Grid1->SetNewCell(kProduct, row, lines[kProduct].AsString());
    Grid1->SetValueCells("品名规格", row, lines["品名规格"].AsString());
    Grid1->SetShownValueCells("数量", row, lines["未入库数"].AsString());
  }
  Grid1->CalcTotal();
}

void TfdJCD::N5Click() {
  const int row = Grid1->Row();
  // Row 0 holds the headers, and the rows from GetMaxPos on are not filled yet.
  if (row < 1 || row >= Grid1->GetMaxPos()) return;
  // Costs of 600, 300 and 100 for 50 pieces give 20 each. NULLIF turns a quantity of 0 into NULL,
  // so the division cannot fail.
  const QString cost = GetSQLValue(
      {"SELECT (ISNULL(直接材料费用,0)+ISNULL(直接人工费用,0)+ISNULL(制造费用,0))/NULLIF(制造数量,0) FROM SCKDB"
       " WHERE 制令单号=?",
       {Grid1->GetValueCells(kOrder, row)}});
  Grid1->SetNewShownCell("成本单价", row, FormatNumber(8, false, false, TextToFloatDef(cost), false));
}

}  // namespace pelmora
