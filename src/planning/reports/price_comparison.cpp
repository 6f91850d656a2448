/*
 * Compares the usage, price and amount of a product's materials across the checked orders. Enter
 * in the product box fills the order list; RefreshData then lays out columns for the checked
 * orders, and ShowFigures folds the records, one for each material and order, into one row for
 * each material. The headers made by FigureHeader link these steps: figures find their column by
 * them, and the colouring knows a price by them.
 */
#include "planning/reports/price_comparison.h"

#include "frame/binding/lists.h"
#include "frame/data/queries.h"
#include "frame/data/withheld_prices.h"
#include "frame/grids/number_display.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

const QStringList kMaterialFields = {"物料编号", "品名规格", "单位"};
// The number of fields is also the step from one order's price to the next in Grid1GetCellColor,
// so each order needs all of these columns, in the same sequence.
const QStringList kFigureFields = {"数量", "单价", "金额"};
constexpr int kFigureWidth = 72;

QString FigureHeader(const QString& order, const QString& field) { return order + u'|' + field; }

/// One record for each material and order, with those of a material next to each other.
Sql FiguresQuery(const QStringList& orders) {
  // A material that stands in an order several times shows the largest of each figure, not a sum:
  // usages of 2 and 3 give 3.
  return "SELECT 物料编号,ISNULL(品名规格,'') AS 品名规格,ISNULL(单位,'') AS 单位,订单号,"
         "MAX(单位用量) AS 数量,MAX(单价) AS 单价,MAX(单位用量*单价) AS 金额"
         " FROM MRP_JY_B WHERE 物料编号 IS NOT NULL AND 订单号 IN (" +
         Sql::List(orders) + ") GROUP BY 物料编号,ISNULL(品名规格,''),ISNULL(单位,''),订单号 ORDER BY 1,2,3";
}

}  // namespace

PELMORA_PUBLISH(TfbCPCBDBBiao) {
  DEFINITION("price_comparison");
  HANDLER(cPMKeyDown);
}

void TfbCPCBDBBiao::cPMKeyDown(TObject*, int& key, TShiftState) {
  if (key != Qt::Key_Return) return;
  chklstDD->Clear();
  // The order with the highest ID comes first. The colours rest on this, as they compare a price
  // with those to its right.
  LoadSQLToStrings(
      chklstDD->Items(),
      {"SELECT 订单号 FROM SCJFB_ITEM WHERE 产品编号=? AND 制造数量>0 GROUP BY 订单号 ORDER BY MAX(ID) DESC",
       {cPM->Text()}},
      true);
}

void TfbCPCBDBBiao::RefreshData() {
  if (!MayQuery()) return;
  if (!grpQuery->Visible()) return ShowSearchPanel(true);
  const QStringList orders = CheckedItems(*chklstDD);
  if (orders.isEmpty()) {
    ShowInfoMessage("请选择对比订单号");
    return chklstDD->SetFocus();
  }
  LayOutColumns(orders);
  if (const PooledQuery records = HostDB->OpenSQL(FiguresQuery(orders)); records->Active()) ShowFigures(records);
  AddSeqIfWanted(*Grid1);
  Grid1->UpdateTotals();
  ShowRowCount();
}

void TfbCPCBDBBiao::LayOutColumns(const QStringList& orders) {
  ClearGridRows(*Grid1);
  // Drops the columns of the orders compared before. 单位 has to be the last of the material
  // columns, since whatever stands behind it is cut off.
  Grid1->SetColCount(Grid1->FindColumn(kMaterialFields.last()) + 1);
  for (const QString& order : orders) {
    for (const QString& field : kFigureFields) {
      TCDColumn& column = *Grid1->Columns().Add();
      SetColumnKind(column, field, FieldType::kFloat, false);
      column.SetDispText(FigureHeader(order, field));
      column.SetWidth(kFigureWidth);
      column.SetTotal(field == u"金额");
    }
  }
  WithholdPriceColumns(*Grid1);
}

void TfbCPCBDBBiao::ShowFigures(DataSet& record) {
  // Room for the header and a row for each record, the most there can be; the rows left over are
  // cut off at the end.
  Grid1->SetRowCount(record.RecordCount() + 1);
  int row = 0;
  for (; !record.Eof(); record.Next()) {
    const auto is_shown = [&](const QString& field) {
      return SameText(Grid1->GetValueCells(field, row), record[field].AsString());
    };
    // Row 0 is the header, so the first record opens row 1. Records of material A in two orders
    // and then of B go to rows 1, 1 and 2.
    if (row == 0 || !std::ranges::all_of(kMaterialFields, is_shown)) ++row;
    for (const QString& field : kMaterialFields) Grid1->SetValueCells(field, row, record[field].AsString());
    for (const QString& field : kFigureFields) {
      const int col = Grid1->FindColumn(FigureHeader(record["订单号"].AsString(), field));
      if (col < 0 || record[field].IsNull()) continue;
      Grid1->SetCells(col, row, Grid1->Columns()[col]->FormatValue(record[field].AsFloat()));
    }
  }
  // Keeps one empty row below the header when there are no records.
  Grid1->SetRowCount(std::max(row, 1) + 1);
  Grid1->SetFixedRows(1);
}

/// Red is dearer than in the next order that has a price, which is an older one, and blue is cheaper.
void TfbCPCBDBBiao::Grid1GetCellColor(TObject*, int col, int row, TColor& brush_color, TColor& font_color) {
  const QString price = Grid1->GetCells(col, row);
  if (row < 1 || price.isEmpty() || !Grid1->GetCells(col, 0).endsWith(u"|单价")) return;
  // Goes from price to price, past orders without one. With 12, blank and 10, the 12 is compared
  // with 10 and turns red; the 10 has nothing to its right and keeps its colours.
  for (int other = col + kFigureFields.size(); other < Grid1->ColCount(); other += kFigureFields.size()) {
    const QString other_price = Trim(Grid1->GetCells(other, row));
    if (other_price.isEmpty()) continue;
    const long double rise = TextToFloatDef(price) - TextToFloatDef(other_price);
    if (rise != 0) std::tie(brush_color, font_color) = std::pair(rise > 0 ? clRed : clBlue, clWhite);
    return;
  }
}

}  // namespace pelmora
