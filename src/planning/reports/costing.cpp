#include "planning/reports/costing.h"

#include "controls/edits/combo_box.h"
#include "controls/grid/data_grid.h"
#include "documents/bom/explosion.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"

namespace pelmora {

bool MakeUnitCosts(const Sql& materials, TkvCustomComboBox& price_rule) {
  if (!HostDB->ExecSQL("DELETE FROM CBBH_WAIT_B") ||
      !HostDB->ExecSQL("INSERT INTO CBBH_WAIT_B (子件编号) " + materials)) {
    return false;
  }
  HostDB->ExecProcText("dbo.MakeBHCB", QString("@Y=%1,@M=%2,@T=%3")
                                           .arg(GetYearOfDate(Today()))
                                           .arg(GetMonthOfDate(Today()))
                                           .arg(price_rule.GetItemIndex()));
  return true;
}

Sql HomeCurrencyColumn() { return "ISNULL((SELECT TOP 1 货币符号 FROM STBZB WHERE 本币<>''),'') AS 币别"; }

namespace {

/// As the parts' costs were loaded, since the report is read and not calculated with. A sum of no cost stays empty.
void SetCost(TkvGrid& grid, const QString& header, int row, long double cost) {
  const TCDColumn* column = grid.ColumnByHeader(header);
  if (column) grid.SetValueCells(header, row, cost == 0 ? QString() : column->FormatValue(cost));
}

}  // namespace

void RollUpCosts(const std::vector<CostRow>& rows, TkvGrid& grid) {
  std::vector<CostRow> waiting;  // for their parents, which come later on the way up
  for (int row = int(rows.size()); row >= 1; --row) {
    CostRow cost = rows[row - 1];
    std::optional<long double> parts;
    for (; !waiting.empty() && waiting.back().level > cost.level; waiting.pop_back()) {
      parts = parts.value_or(0) + waiting.back().amount;
    }
    if (parts) {
      cost.amount = cost.quantity * *parts;
      SetCost(grid, "成本单价", row, *parts);
      SetCost(grid, "成本金额", row, cost.amount);
      grid.SetValueCells("价格来源", row, "子件成本累加");
    }
    waiting.push_back(cost);
  }
}

}  // namespace pelmora
