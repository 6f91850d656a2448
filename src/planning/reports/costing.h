// What the cost reports share: having the database price their materials, and adding the costs up through a tree.
#pragma once

#include <vector>

#include "platform/core/sql.h"

namespace pelmora {

class TkvCustomComboBox;
class TkvGrid;

/// Leaves in CPCBTMPB the unit costs of the materials that `materials` selects, by the rule chosen in the box,
/// whose items stand in the order of the rules' numbers.
/// False after a failure that was shown; one of the costing itself raises.
bool MakeUnitCosts(const Sql& materials, TkvCustomComboBox& price_rule);

/// The column 币别 of a report's query.
Sql HomeCurrencyColumn();

/// A row as it was read, since its cells are rounded for showing.
struct CostRow {
  int level = 0;
  /// Counts only for a row without children.
  long double amount = 0;
  /// Counts only for an assembly: its amount is this many times the amounts of its direct parts.
  long double quantity = 1;
};

/// Writes 成本单价, 成本金额 and 价格来源 of the assemblies. `rows` are those of the grid, from row 1 on.
void RollUpCosts(const std::vector<CostRow>& rows, TkvGrid& grid);

}  // namespace pelmora
