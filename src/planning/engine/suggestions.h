// The tree condensed into what to make and what to buy: one suggestion for each order and material.
#pragma once

#include <functional>

#include "planning/engine/plan_records.h"

namespace pelmora {

// The values of 单据类型.
inline const QString kPurchaseOrderKind = QStringLiteral("采购订单");
inline const QString kPurchaseRequestKind = QStringLiteral("申购单");
inline const QString kManufacturingOrderKind = QStringLiteral("制令单");
inline const QString kOutsourcingOrderKind = QStringLiteral("外发订单");

/// The 物料订单编号 of an order and a material.
QString MergeKeyOf(const QString& order, const QString& material);
/// The row's 物料订单编号, from its order and material.
QString MergeKeyOf(const Sheet& sheet, int row);

/// Merges the tree's rows into suggestions on its records: by order and material, with the quantities added up as
/// numbers. A suggestion that is there already gets the tree's quantities and dates, and keeps its place, its supplier,
/// its price and its document. One that the tree no longer has is removed. A build that fails shows what it had merged
/// by then and removes nothing.
///
/// The tree row that makes a new suggestion gets its 单据类型 in the records, which `write_tree` then writes into
/// `tree`, also when the build fails: its row r shows the records' row r. Each new suggestion is written at once, after
/// that, and holds what the tree's cells hold, a number as a number. Nothing is asked of `data` once `write_tree` is
/// called, which may let it go.
///
/// A row goes to production when it was exploded or is outsourced. So a made part at the depth limit is suggested for
/// purchase.
void BuildSuggestions(PlanRecords& records, const Sheet& tree, const std::function<void()>& write_tree,
                      Sheet& production, Sheet& purchases, PlanningData& data, const AnalysisOptions& options);

// Fill in what follows from the material code in that row.
void EnterPurchaseMaterial(Sheet& purchases, int row, PlanningData& data);
void EnterProductionMaterial(Sheet& production, int row, PlanningData& data, const AnalysisOptions& options);

/// Takes the price of the row's supplier, if that one quotes the material.
void PriceFromSupplier(Sheet& purchases, int row, PlanningData& data);

}  // namespace pelmora
