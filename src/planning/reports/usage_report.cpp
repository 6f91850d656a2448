/*
 * Shows issued and outstanding quantities of order materials with their cost. MakeUnitCosts runs
 * before the tree is loaded, Grid1DataGet collects one cost row per grid row during the load, and
 * RollUpCosts then works on both.
 */
#include "planning/reports/usage_report.h"

#include "documents/warehouse/warehouse_lists.h"
#include "frame/windows/openers.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfbDDWLLYBiao) { DEFINITION("usage_report"); }

void TfbDDWLLYBiao::RefreshData() {
  const Sql condition = PanelCondition();
  if (!MayQuery() || AsksForCondition(condition)) return;
  ClearTree();
  // Grid1DataGet only appends, so rows left from an earlier refresh would no longer match the
  // grid's.
  costs_.clear();
  if (!MakeUnitCosts("SELECT DISTINCT 物料编号 FROM MRP_SGLBOM_B WHERE " + condition, *cbxJG)) return;
  if (LoadTree(
          "SELECT 订单号,层级,物料编号,品名规格,单位,需求量 AS 总用量,已领数量,需求量-ISNULL(已领数量,0) AS 未领数量," +
          HomeCurrencyColumn() +
          ",c.单价 AS 成本单价,已领数量*c.单价 AS 成本金额,c.价格来源"
          " FROM MRP_SGLBOM_B t JOIN CPCBTMPB c ON c.子件编号=t.物料编号 WHERE " +
          condition + " ORDER BY t.ID")) {
    RollUpCosts(costs_, *Grid1);
  }
}

/// What was issued of an assembly itself counts nowhere: its parts have been paid for already.
void TfbDDWLLYBiao::Grid1DataGet(TObject* sender, DataSet& record, int row) {
  // The inherited handler goes first because it sets the level read back below.
  Inherited::Grid1DataGet(sender, record, row);
  costs_.push_back({.level = Grid1->RowLevels(row), .amount = record["成本金额"].AsFloat()});
}

void TfbDDWLLYBiao::OpenDocumentsBehind(const QString& header, int row) {
  if (header == u"已领数量") OpenReportForm(TfbLLALLB::Class(), RowCondition(row, "订单号", "物料编号"));
}

}  // namespace pelmora
