/*
 * Turns sales order lines into the lines of the analysis and nets them in the order given. The
 * first line of a product gets its stock figures, and its 可用量 then serves as the running remainder
 * that later lines of the same product draw on. The quantities to make are set once all lines are
 * netted. NettedOffByLines later tells the netting of the tree how much stock the lines used up,
 * so that it is not counted twice.
 */
#include "planning/engine/order_lines.h"

#include <algorithm>

#include "platform/core/text.h"

namespace pelmora {
namespace {

using enum Col;

/// Empty when nothing has been delivered yet.
QString DeliveredNote(const OrderLine& ordered, const QString& left) {
  if (QuantityOf(ordered.delivered) <= 0) return {};
  const auto shown = [](const QString& quantity) { return QuantityText(QuantityOf(quantity)); };
  // With 100 ordered and 30 delivered it reads 订单数量100,已交30,按未交70分析.
  return QString("订单数量%1,已交%2,按未交%3分析").arg(shown(ordered.quantity), shown(ordered.delivered), left);
}

int AppendLine(Sheet& lines, const OrderLine& ordered, const QString& left, int lead_days, const QString& bom) {
  const TDateTime due = StrToDateTime(ordered.due_date);
  const int line = lines.Append();
  lines.Set(kOrder, line, ordered.order);
  lines.Set(kCustomer, line, ordered.customer);
  lines.Set(kProduct, line, ordered.product);
  lines.Set(kName, line, ordered.name);
  lines.Set(kUnit, line, ordered.unit);
  lines.Set(kBom, line, bom);
  // Holds what is still to be delivered, which all netting below starts from; the ordered quantity
  // survives in the remark only.
  lines.Set(kOrderQuantity, line, left);
  lines.Set(kRemark, line, DeliveredNote(ordered, left));
  lines.Set(kDueDate, line, ordered.due_date);
  lines.Set(kStartDate, line, DateToStr(due - lead_days));
  lines.Set(kFinishDate, line, DateToStr(due));
  return line;
}

void NetFirstLine(Sheet& lines, int line, const StockFigures& figures, long double safety_stock,
                  const AnalysisOptions& options) {
  lines.Set(kStock, line, figures.stock);
  lines.Set(kInProduction, line, figures.in_transit);
  lines.Set(kReserved, line, figures.reserved);
  // 50 free less a safety stock of 10 gives 40. A line for 30 takes 30 and has a net of 0; one for
  // 60 takes 40 and has a net of 20.
  const long double available = AsInCell(figures.Free() - safety_stock);
  const long double wanted = lines.Quantity(kOrderQuantity, line);
  const QString all = lines.Text(kOrderQuantity, line);
  if (available <= 0) {
    // Short by 5 already, a line for 30 has a net of 35 when deficits are carried.
    lines.Set(kNet, line, options.carries_deficit ? DecimalText(wanted - available, options.decimals) : all);
  } else {
    lines.Set(kTaken, line, available > wanted ? all : QuantityText(available));
    lines.Set(kNet, line, available > wanted ? "0" : QuantityText(wanted - available));
  }
  // What is left after this line, and below 0 if it was not covered. NetLaterLine relies on that.
  lines.Set(kAvailable, line, QuantityText(available - wanted));
}

/// The first line's 可用量 holds what is left.
void NetLaterLine(Sheet& lines, int line, int first_line) {
  const long double available = lines.Quantity(kAvailable, first_line);
  // An earlier line's shortage is already in that line's own net, so it is not added here.
  if (available <= 0) return lines.Set(kNet, line, lines.Text(kOrderQuantity, line));
  const long double wanted = lines.Quantity(kOrderQuantity, line);
  lines.Set(kNet, line, QuantityText(std::max(wanted - available, 0.0L)));
  // With 10 left and 25 wanted, the net is 15 and the first line now holds -15, so a third line
  // gets nothing.
  lines.Set(kAvailable, first_line, QuantityText(available - wanted));
}

}  // namespace

void TakeOrderLines(Sheet& lines, const std::vector<OrderLine>& ordered, PlanningData& data, BomSource& boms,
                    const AnalysisOptions& options) {
  QHash<QString, int> first_lines;
  for (const OrderLine& each : ordered) {
    const bool has_deliveries = QuantityOf(each.delivered) > 0;
    const long double left = QuantityOf(each.quantity) - QuantityOf(each.delivered);
    // Drops a line that is fully delivered. One without deliveries stays whatever its quantity.
    if (has_deliveries && left <= 0) continue;
    const MasterData& master = data.Master(each.product);
    const int line = AppendLine(lines, each, has_deliveries ? QuantityText(left) : each.quantity, master.LeadDays(),
                                boms.DefaultBom(each.product));
    // A new entry starts at 0, which is no line, so it marks a product not met before. Codes that
    // differ only in case share one remainder.
    if (int& first = first_lines[UpperCase(each.product)]; first > 0) {
      NetLaterLine(lines, line, first);
    } else {
      first = line;
      const StockFigures figures = data.Figures(each.product, each.order, each.due_date);
      NetFirstLine(lines, line, figures, QuantityOf(master.safety_stock), options);
    }
  }
  // Has to follow the loop, as it copies the net quantities made there.
  SetMakeQuantities(lines, options);
}

void SetMakeQuantities(Sheet& lines, const AnalysisOptions& options) {
  for (int line = 1; line < lines.End(); ++line) {
    lines.Set(kMakeQuantity, line, lines.Text(options.nets_order_lines ? kNet : kOrderQuantity, line));
  }
}

QString OrderOfLine(const Sheet& lines, int line, const AnalysisOptions& options) {
  return lines.Has(kOrder) ? lines.Text(kOrder, line) : options.order;
}

QHash<QString, long double> NettedOffByLines(const Sheet& lines) {
  QHash<QString, long double> netted_off;
  for (int line = 1; line < lines.End(); ++line) {
    const long double ordered = lines.Quantity(kOrderQuantity, line);
    // Negative when the net includes a carried deficit: 30 ordered with a net of 35 gives -5.
    const long double covered = ordered - lines.Quantity(kNet, line);
    // A quantity typed by hand may leave out more than stock covers, or make more than was ordered.
    const long double left_out = ordered - lines.Quantity(kMakeQuantity, line);
    // With 30 ordered and a net of 10, stock covers 20. Making 10 nets off 20, making all 30 nets
    // off 0, and making 0 still nets off no more than 20. The min and max keep the bounds in order
    // when `covered` is negative, which clamp requires.
    netted_off[UpperCase(lines.Text(kProduct, line))] +=
        std::clamp(left_out, std::min(covered, 0.0L), std::max(covered, 0.0L));
  }
  return netted_off;
}

}  // namespace pelmora
