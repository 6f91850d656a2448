// What materials cost, by the prices at which they were received.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

enum class PriceRule { kLatest = 1, kLowest = 2, kHighest = 3, kWeightedAverage = 4 };

/// Any text that is not the number of a rule means the latest price.
PriceRule PriceRuleOf(const QString& number);

/// Gives each material of CBBH_WAIT_B one row in CPCBTMPB. Receipts count up to the end of that month, in the home
/// currency at their order's rate; returns and receipts without a price do not. Without any, 参考进价 serves.
void CostListedMaterials(Connection& database, int year, int month, PriceRule rule);

/// The same for the components in the BOMs of `product`, or in all BOMs when that is empty.
void CostComponents(Connection& database, const QString& product, int year, int month, PriceRule rule);

}  // namespace pelmora
