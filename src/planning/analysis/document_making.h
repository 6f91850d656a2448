// Turns suggestions into purchase orders, purchase requests, manufacturing orders and reservations.
//
// A refused document does not stop the others; the caller decides whether the saved ones are kept. Only a row with a
// 建议量 above 0 and no 单据号 is ever taken, and it gets the number once its document is saved; what its 建议量 grows
// by afterwards the planner is told of. A date that is none raises.
#pragma once

#include <functional>

#include "planning/engine/sheet.h"

namespace pelmora {

// The forms, by class name.
inline constexpr char kPurchaseOrderForm[] = "TfdCDD";
inline constexpr char kPurchaseRequestForm[] = "TfdSGD";
inline constexpr char kManufacturingOrderForm[] = "TfdZZD";
inline constexpr char kReservationForm[] = "TfdZLD";

/// Where the analyses differ in making purchase documents.
struct PurchaseRules {
  /// Which rows of a supplier its order takes.
  enum class Grouping {
    kOrderRowsOnly,      ///< those of the kind 采购订单
    kFromFirstOrderRow,  ///< the first of that kind, and all below it
    kAllRows,
  };

  Grouping grouping = Grouping::kOrderRowsOnly;
  /// The orders' 来源单号, if they name their source.
  QString source = {};
  /// Documents are numbered "<stem>-01" and so on. Without it, their own numbering holds.
  QString number_stem = {};
  bool makes_requests = true;
  /// Follows "第3行,".
  QString missing_supplier_message = "采购货品没有指定供应商";
  /// Also a row without a quantity must name its supplier.
  bool empty_rows_need_supplier = false;
};

/// Why no documents can be made from these rows; empty when they can.
QString PurchaseRowsRefusal(const Sheet& purchases, const PurchaseRules& rules);

/// Is told after each saved document that its rows have changed.
using DocumentMade = std::function<void()>;

/// One for each supplier. A line's 销售订单 is its row's 订单号, or else `rules.source` if the rows have that column.
void MakePurchaseOrders(Sheet& purchases, const PurchaseRules& rules, const DocumentMade& on_made);
/// One for all rows of the kind 申购单, with a line for each material.
void MakePurchaseRequest(Sheet& purchases, const PurchaseRules& rules, const DocumentMade& on_made);
/// One for each row of the kind 制令单. The dates are its 开工时间 and 完工时间, or else its 下单时间 and 交货时间.
void MakeManufacturingOrders(Sheet& suggestions, const QString& source, const DocumentMade& on_made);
/// One, with a line for each row that has a 本次占用量.
void MakeReservation(const Sheet& rows, Col material, const QString& source, TDateTime expiry);

/// The numbers of the purchase orders made from these rows, each once.
QStringList MadePurchaseOrders(const Sheet& purchases);

/// What is left unordered of a row whose 建议量 has risen since its document was made; empty when nothing is.
QString UnorderedRest(const QString& order, const QString& material, const QString& number, long double suggested,
                      long double ordered);
/// Of every such row.
QStringList UnorderedRests(const Sheet& rows);
/// Tells the planner of them, since no document is ever made again from a row that has one.
void TellUnorderedRests(const QStringList& rests);

/// For the status bar after a click that makes documents: how many it made, or why it made none, which
/// `ordered_elsewhere` says is another desk's having just ordered the rows.
QString MakingOutcome(int made, bool ordered_elsewhere);

}  // namespace pelmora
