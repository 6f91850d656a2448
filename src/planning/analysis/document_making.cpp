/*
 * Goes through sheets of suggestions row by row, gathers the rows that are still open, and fills a
 * draft document from them. The makers of orders and requests share one path: start the draft, set
 * its head, fill its lines, save it, and only with a number in hand mark the source rows and call
 * `on_made`. That number is what closes a row, so a later pass over the same sheet skips it. A
 * check before purchasing and the reports afterwards read the same columns. Row numbers begin at 1
 * and stop before End().
 */
#include "planning/analysis/document_making.h"

#include "frame/windows/messages.h"
#include "planning/analysis/draft_document.h"
#include "planning/engine/suggestions.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

using enum Col;
using Rows = std::vector<int>;

bool IsOpen(const Sheet& sheet, int row) {
  return sheet.Quantity(kSuggested, row) > 0 && sheet.IsBlank(kDocumentNumber, row) && !sheet.IsBlank(kMaterial, row);
}

// The row numbers are gathered before anything is written, so a caller may set document numbers in
// the sheet while it goes through them.
Rows OpenRowsOfKind(const Sheet& sheet, const QString& kind) {
  Rows rows;
  for (int row = 1; row < sheet.End(); ++row) {
    if (IsOpen(sheet, row) && sheet.Text(kDocumentKind, row) == kind) rows.push_back(row);
  }
  return rows;
}

/// In the order in which the suppliers first occur.
std::vector<Rows> RowsBySupplier(const Sheet& purchases, PurchaseRules::Grouping grouping) {
  using enum PurchaseRules::Grouping;
  std::vector<Rows> orders;
  QHash<QString, size_t> order_of;
  for (int row = 1; row < purchases.End(); ++row) {
    // A row without a supplier drops out silently here; PurchaseRowsRefusal is what tells the user
    // of it, for the kinds that need one.
    if (!IsOpen(purchases, row) || purchases.IsBlank(kSupplier, row)) continue;
    // Suppliers that differ only in case share one order. The key is used for grouping alone; the
    // document gets the text of the first row.
    const QString supplier = UpperCase(purchases.Text(kSupplier, row));
    // Suppose one supplier has three open rows of the kinds 申购单, 采购订单 and 申购单. kOrderRowsOnly
    // takes row 2, kFromFirstOrderRow takes rows 2 and 3, and kAllRows takes all three, because
    // there each row may start an order.
    const bool starts = grouping == kAllRows || purchases.Text(kDocumentKind, row) == kPurchaseOrderKind;
    if (starts && !order_of.contains(supplier)) {
      // The size before the list grows is the index of the element added next.
      order_of[supplier] = orders.size();
      orders.emplace_back();
    }
    if (order_of.contains(supplier) && (starts || grouping != kOrderRowsOnly))
      orders[order_of[supplier]].push_back(row);
  }
  return orders;
}

void FillOrderLine(TkvGrid& lines, int line, const Sheet& purchases, int row, const PurchaseRules& rules) {
  const long double quantity = purchases.Quantity(kSuggested, row);
  if (purchases.Has(kOrder)) {
    lines.SetNewCell("销售订单", line, purchases.IsBlank(kOrder, row) ? rules.source : purchases.Text(kOrder, row));
  }
  lines.SetNewCell("物料编号", line, purchases.Text(kMaterial, row));
  lines.SetValueCell("交货时间", line, purchases.Text(kDueDate, row));
  lines.SetValueCell("数量", line, QuantityText(quantity));
  lines.SetNewCell("单价", line, purchases.Text(kPrice, row));
  lines.SetValueCell("金额", line, QuantityText(purchases.Quantity(kPrice, row) * quantity));
}

// Closes the row and counts its suggestion as ordered. With 0 ordered and 30 suggested, 30 is
// noted; if the suggestion later rises to 45, UnorderedRest finds the 15 between the two columns.
void NoteOrdered(Sheet& sheet, int row, const QString& number) {
  sheet.Set(kDocumentNumber, row, number);
  sheet.Set(kOrdered, row, QuantityText(sheet.Quantity(kOrdered, row) + sheet.Quantity(kSuggested, row)));
}

}  // namespace

// Names the first fault only. The kinds are checked in a pass of their own, so a missing kind in
// row 5 is reported before a missing supplier in row 2.
QString PurchaseRowsRefusal(const Sheet& purchases, const PurchaseRules& rules) {
  const auto about = [](int row, const QString& fault) { return QString("第%1行,%2").arg(row).arg(fault); };
  const auto lacks = [&](Col col, int row) { return Trim(purchases.Text(col, row)).isEmpty(); };
  for (int row = 1; row < purchases.End(); ++row) {
    if (purchases.Quantity(kSuggested, row) > 0 && lacks(kDocumentKind, row)) return about(row, "请指明转何种单据");
  }
  for (int row = 1; row < purchases.End(); ++row) {
    const QString kind = purchases.Text(kDocumentKind, row);
    // Other kinds, such as 申购单, pass without a supplier. Unless the rules say otherwise, so does a
    // row that suggests nothing, since no order line will come of it.
    const bool needs_supplier = (kind == kPurchaseOrderKind || kind == kOutsourcingOrderKind) &&
                                (rules.empty_rows_need_supplier || purchases.Quantity(kSuggested, row) > 0);
    if (needs_supplier && lacks(kSupplier, row)) return about(row, rules.missing_supplier_message);
  }
  return {};
}

// One draft serves all suppliers in turn. A form that refuses the user ends the whole run, while a
// refused supplier or a refused save skips only that supplier, whose rows stay open for another
// attempt.
void MakePurchaseOrders(Sheet& purchases, const PurchaseRules& rules, const DocumentMade& on_made) {
  DraftDocument order(kPurchaseOrderForm);
  // Lives outside the loop so that each order searches on from the last number tried, even if the
  // document that had it was not saved.
  int sequence = 0;
  for (const Rows& rows : RowsBySupplier(purchases, rules.grouping)) {
    if (!order.Start()) return;
    if (!order.Enter("cGYS", purchases.Text(kSupplier, rows.front()))) continue;  // a supplier on trial
    // The rows of one supplier may differ in their order dates; the first row's date stands for
    // the whole order.
    order.SetDate("Date1", StrToDateTime(purchases.Text(kOrderDate, rows.front())));
    if (!rules.source.isEmpty()) order.SetSource(rules.source);
    if (!rules.number_stem.isEmpty()) order.NumberAfter(rules.number_stem, sequence);
    // Each row gets a line of its own, so a material that occurs twice is listed twice, unlike in
    // a purchase request.
    for (int line = 1; const int row : rows) FillOrderLine(order.Lines(), line++, purchases, row, rules);
    order.Lines().UpdateTotals();

    const QString number = order.Save();
    if (number.isEmpty()) continue;
    for (const int row : rows) NoteOrdered(purchases, row, number);
    on_made();
  }
}

void MakePurchaseRequest(Sheet& purchases, const PurchaseRules& rules, const DocumentMade& on_made) {
  const Rows rows = OpenRowsOfKind(purchases, kPurchaseRequestKind);
  DraftDocument request(kPurchaseRequestForm);
  // Start comes last in this condition, so no form is created when there is nothing to request.
  if (!rules.makes_requests || rows.empty() || !request.Start()) return;
  request.SetDate("Date1", Now());
  // Counting begins again at 1, since NumberAfter looks for taken numbers in the table of the form
  // it fills.
  if (int sequence = 0; !rules.number_stem.isEmpty()) request.NumberAfter(rules.number_stem, sequence);

  TkvGrid& lines = request.Lines();
  QHash<QString, std::pair<int, long double>> of_material;
  for (const int row : rows) {
    auto& [line, quantity] = of_material[UpperCase(purchases.Text(kMaterial, row))];
    if (line == 0) {
      line = int(of_material.size());
      lines.SetNewCell("物料编号", line, purchases.Text(kMaterial, row));
      // The first row of a material sets its delivery date; later rows only add to the quantity.
      lines.SetValueCell("交货时间", line, purchases.Text(kDueDate, row));
    }
    quantity += purchases.Quantity(kSuggested, row);
    // Written again for each row with the running total: rows of 5 and 7 leave first 5 and then 12
    // in the line.
    for (const char* header : {"申购数量", "实际数量"}) lines.SetValueCell(header, line, QuantityText(quantity));
  }

  const QString number = request.Save();
  if (number.isEmpty()) return;
  for (const int row : rows) NoteOrdered(purchases, row, number);
  on_made();
}

void MakeManufacturingOrders(Sheet& suggestions, const QString& source, const DocumentMade& on_made) {
  const bool is_production = suggestions.Has(kStartDate);
  DraftDocument order(kManufacturingOrderForm);
  for (const int row : OpenRowsOfKind(suggestions, kManufacturingOrderKind)) {
    if (!order.Start()) return;
    order.SetSource(source);
    order.Set("edtSL", QuantityText(suggestions.Quantity(kSuggested, row)));
    order.SetDate("Date1", StrToDateTime(suggestions.Text(is_production ? kStartDate : kOrderDate, row)));
    order.SetDate("Date2", StrToDateTime(suggestions.Text(is_production ? kFinishDate : kDueDate, row)));
    // Last, since the form now makes its material lines from all the rest.
    order.Enter("cbxProductName", suggestions.Text(kMaterial, row));

    const QString number = order.Save();
    if (number.isEmpty()) continue;
    NoteOrdered(suggestions, row, number);
    on_made();
  }
}

void MakeReservation(const Sheet& rows, Col material, const QString& source, TDateTime expiry) {
  DraftDocument reservation(kReservationForm);
  if (!reservation.Start()) return;
  reservation.SetSource(source);
  reservation.SetDate("Date2", expiry);
  for (int row = 1, line = 1; row < rows.End(); ++row) {
    if (rows.Quantity(kTaken, row) <= 0) continue;
    reservation.Lines().SetNewCell("物料编号", line, rows.Text(material, row));
    reservation.Lines().SetValueCell("数量", line++, rows.Text(kTaken, row));
  }
  reservation.Save();
}

QStringList MadePurchaseOrders(const Sheet& purchases) {
  QStringList numbers;
  for (int row = 1; row < purchases.End(); ++row) {
    const bool is_ordered =
        !purchases.IsBlank(kDocumentNumber, row) && purchases.Text(kDocumentKind, row) == kPurchaseOrderKind;
    if (is_ordered) numbers += purchases.Text(kDocumentNumber, row);
  }
  numbers.removeDuplicates();
  return numbers;
}

QString UnorderedRest(const QString& order, const QString& material, const QString& number, long double suggested,
                      long double ordered) {
  const long double rest = AsInCell(suggested - ordered);
  // A row without a number is still open and can be ordered in full, so it has no rest to report.
  if (number.isEmpty() || rest <= 0) return {};
  // All texts go in with one call of arg, so a "%1" within a material code is not taken for a
  // placeholder.
  return QString("%1%2:建议量%3,已下单%4,尚未下单%5(单据号%6)")
      .arg(order.isEmpty() ? QString() : order + " ", material, QuantityText(suggested), QuantityText(ordered),
           QuantityText(rest), number);
}

QStringList UnorderedRests(const Sheet& rows) {
  QStringList rests;
  for (int row = 1; row < rows.End(); ++row) {
    // A request stored before requests recorded what they asked for: how much it asked is not known.
    if (rows.Text(kDocumentKind, row) == kPurchaseRequestKind && rows.IsBlank(kOrdered, row)) continue;
    const QString rest =
        UnorderedRest(rows.Text(kOrder, row), rows.Text(kMaterial, row), rows.Text(kDocumentNumber, row),
                      rows.Quantity(kSuggested, row), rows.Quantity(kOrdered, row));
    if (!rest.isEmpty()) rests += rest;
  }
  return rests;
}

void TellUnorderedRests(const QStringList& rests) {
  if (rests.isEmpty()) return;
  ShowInfoMessage("以下建议已下单后建议量又有增加,增加的部分没有再下单,请另行下单:\n" + rests.join(u'\n'));
}

QString MakingOutcome(int made, bool ordered_elsewhere) {
  if (made > 0) return QString("已生成 %1 张单据").arg(made);
  return ordered_elsewhere ? "没有生成单据:另一处已为这些建议生成了单据" : "没有生成单据:没有可下单的建议";
}

}  // namespace pelmora
