/*
 * Shows a BOM as a tree with its costs, priced by the rule chosen in cbxJG. Opening the form
 * refreshes the copied names and runs the cost calculation for the current month. A refresh runs
 * the BOM procedure, prices the parts in tmpBomAllItem and loads the tree from both, in that
 * order. Grid1DataGet collects the costs during the load, and RollUpCosts adds them up afterwards.
 */
#include "planning/reports/product_cost_report.h"

#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// Brings what the BOMs have copied from the material master up to date.
void RefreshBomNames() {
  HostDB->ExecSQL(
      "UPDATE BOMDB SET 产品名称=m.品名规格 FROM SPMCB m WHERE m.物料编号=产品编号 AND "
      "ISNULL(产品名称,'')<>m.品名规格");
  for (const char* lines : {"BOMDB_ITEM", "BOMDB_ALL_ITEM"}) {
    HostDB->ExecSQL(Sql("UPDATE ") + lines +
                    " SET 子件名称=m.品名规格,单位=m.计量单位,来源=m.物料来源,厂商=m.主供应商 FROM SPMCB m"
                    " WHERE m.物料编号=子件编号 AND (ISNULL(子件名称,'')<>m.品名规格 OR ISNULL(单位,'')<>m.计量单位)");
  }
}

}  // namespace

PELMORA_PUBLISH(TfCPCBList) { DEFINITION("product_cost_report"); }

void TfCPCBList::Construct() {
  Inherited::Construct();
  if (QueryDenied) return;
  RefreshBomNames();
  RunProductCostCalc(GetYearOfDate(Today()), GetMonthOfDate(Today()));
}

void TfCPCBList::RefreshData() {
  if (!MayQuery()) return;
  ClearTree();
  // RollUpCosts takes entry 0 for grid row 1, and Grid1DataGet only appends, so entries left from
  // the last load would put costs on the wrong rows.
  costs_.clear();
  if (!HostDB->ExecSQL("EXEC dbo.grlbomallitem @bom=?", {cBH->Text()})) return;
  if (!MakeUnitCosts("SELECT DISTINCT 子件编号 FROM tmpBomAllItem", *cbxJG)) return;
  if (LoadTree("SELECT LV,t.子件编号,子件名称,单位,用量,损耗量," + HomeCurrencyColumn() +
               ",c.单价 AS 成本单价,ROUND(用量,8)*(1+ROUND(ISNULL(损耗量,0),8))*c.单价 AS 成本金额,c.价格来源"
               " FROM tmpBomAllItem t JOIN CPCBTMPB c ON c.子件编号=t.子件编号 ORDER BY t.id")) {
    RollUpCosts(costs_, *Grid1);
  }
}

/// The loss of a part is a rate, as the query has it, but that of an assembly is a quantity.
void TfCPCBList::Grid1DataGet(TObject* sender, DataSet& record, int row) {
  Inherited::Grid1DataGet(sender, record, row);
  costs_.push_back({.level = Grid1->RowLevels(row),
                    .amount = record["成本金额"].AsFloat(),
                    .quantity = record["用量"].AsFloat() + record["损耗量"].AsFloat()});
}

// Red marks a part without a price, and also an assembly whose parts add up to 0, since
// RollUpCosts leaves its unit cost empty.
void TfCPCBList::Grid1GetCellColor(TObject*, int, int row, TColor&, TColor& font_color) {
  if (IsDataRow(row) && LacksCost(row)) font_color = clRed;
}

void TfCPCBList::Grid1GetCellBold(TObject* sender, int col, int row, bool& bold) {
  if (!LacksCost(row)) Inherited::Grid1GetCellBold(sender, col, row, bold);
}

}  // namespace pelmora
