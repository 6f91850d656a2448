// What the planner has chosen for an analysis, and what its kind does differently.
#pragma once

#include <QString>

namespace pelmora {

/// What a row's suggestion is made from.
enum class Basis { kRequirement, kNetRequirement, kUsage };

struct AnalysisOptions {
  /// 分析数量以: lines are exploded for their net requirement rather than for what was ordered.
  bool nets_order_lines = false;
  /// 采购建议量以, for rows without a BOM.
  Basis purchase_basis = Basis::kRequirement;
  /// 生产建议量以, for rows with one.
  Basis production_basis = Basis::kRequirement;
  /// 下单时间: due dates count forward from today rather than back from the order's.
  bool dates_forward = true;
  /// 订单顶层货品生成需求
  bool suggests_products = true;
  /// 采购建议先转申购单
  bool requests_first = false;
  /// 在途量考虑时间范围: only supply that is due from today to the row's date counts.
  bool supply_in_time = false;
  /// Supply is what is left of any purchase order, and nothing that is being made.
  bool supply_is_purchases_only = false;
  /// 累计前单分析: what a material is already short of is added to its first row.
  bool carries_deficit = false;
  /// Of requirements and remainders.
  int decimals = 8;

  /// The order of lines that do not name one.
  QString order;
  /// When set, only its stock counts, and only supply for the orders of `customer`.
  QString dedicated_warehouse;
  QString customer;
  /// A material that recurs in the tree shows its stock, supply and reservations on its first row only.
  bool figures_on_first_row = false;
  /// Production suggestions get the reference price.
  bool prices_production = false;
};

}  // namespace pelmora
