#include "planning/engine/flat_requirements.h"

#include "planning/engine/suggestions.h"

namespace pelmora {
namespace {

using enum Col;

QString RequiredOf(const BomRow& component) {
  return QuantityText(ParseFraction(component.Quantity) + ParseFraction(component.LossQty));
}

void WriteNeed(Sheet& purchases, int row, const BomRow& component) {
  purchases.Set(kUnitUsage, row, QuantityText(ParseFraction(component.UnitUsage)));
  purchases.Set(kUsage, row, QuantityText(ParseFraction(component.Quantity)));
  purchases.Set(kLoss, row, QuantityText(ParseFraction(component.LossQty)));
  for (const Col col : {kRequired, kTaken}) purchases.Set(col, row, RequiredOf(component));
}

void WriteCover(Sheet& purchases, int row, const StockFigures& figures, const MasterData& master) {
  purchases.Set(kStock, row, figures.stock);
  purchases.Set(kInTransit, row, figures.in_transit);
  purchases.Set(kReserved, row, figures.reserved);
  const long double missing = purchases.Quantity(kRequired, row) + QuantityOf(master.safety_stock) - figures.Free();
  purchases.Set(kNet, row, QuantityText(std::max(AsInCell(missing), 0.0L)));
}

}  // namespace

BomExplodeLists ExplodeProducts(const Sheet& lines, int depth, BomSource& boms, PlanningData& data) {
  BomExplodeLists rows;
  for (int line = 1; line < lines.End(); ++line) {
    if (lines.Quantity(kMakeQuantity, line) <= 0) continue;
    const QString product = lines.Text(kProduct, line);
    const TDateTime start = StrToDateTime(lines.Text(kFinishDate, line)) - data.Master(product).LeadDays();
    rows.push_back({.Material = product,
                    .Quantity = lines.Text(kMakeQuantity, line),
                    .BomNo = lines.Text(kBom, line),
                    .NeedDate = DateToStr(start),
                    .LossQty = "0",
                    .UnitLoss = {}});
  }
  const auto products = std::ssize(rows);
  ExplodeBomForZLMrp(rows, depth, boms);
  rows.erase(rows.begin(), rows.begin() + products);
  return rows;
}

void SuggestProduction(const BomExplodeLists& components, Sheet& production, BomSource& boms, PlanningData& data) {
  for (const BomRow& component : components) {
    if (!component.IsMade) continue;
    const int row = production.Append();
    production.Set(kMaterial, row, component.Material);
    EnterProductionMaterial(production, row, data, {});
    production.Set(kSuggestedToMake, row, RequiredOf(component));
    production.Set(kStartDate, row, DateToStr(Today()));
    production.Set(kReadyDate, row, component.NeedDate);
    production.Set(kBom, row, boms.DefaultBom(component.Material));
  }
}

void SuggestPurchases(const BomExplodeLists& components, Sheet& purchases, PlanningData& data,
                      const AnalysisOptions& options) {
  for (const BomRow& component : components) {
    if (component.IsMade) continue;
    const int row = purchases.Append();
    purchases.Set(kMaterial, row, component.Material);
    EnterRequiredMaterial(purchases, row, data, options);
    WriteNeed(purchases, row, component);
    if (!options.dates_forward) purchases.Set(kDueDate, row, component.NeedDate);
    WriteCover(purchases, row, data.Figures(component.Material, options.order, component.NeedDate),
               data.Master(component.Material));
  }
}

void ApplySuggestionBasis(Sheet& purchases, Basis basis) {
  const Col source = basis == Basis::kNetRequirement ? kNet : basis == Basis::kUsage ? kUsage : kRequired;
  for (int row = 1; row < purchases.End(); ++row) purchases.Set(kSuggested, row, purchases.Text(source, row));
}

void EnterRequiredMaterial(Sheet& purchases, int row, PlanningData& data, const AnalysisOptions& options) {
  const QString material = purchases.Text(kMaterial, row);
  const MasterData& master = data.Master(material);
  const QString& last_price = data.LastOrderedPrice(material);
  purchases.Set(kName, row, master.name);
  purchases.Set(kUnit, row, master.unit);
  purchases.Set(kPrice, row, last_price.isEmpty() ? master.price : last_price);
  if (master.source == u"自制") {
    purchases.Set(kDocumentKind, row, kManufacturingOrderKind);
  } else {
    purchases.Set(kDocumentKind, row, master.source == u"外发" ? kOutsourcingOrderKind : kPurchaseOrderKind);
    purchases.Set(kSupplier, row, master.supplier);
  }
  if (purchases.IsBlank(kOrderDate, row)) {
    purchases.Set(kOrderDate, row, DateToStr(Today()));
    if (options.dates_forward) purchases.Set(kDueDate, row, DateToStr(Today() + master.LeadDays()));
  }
  if (purchases.IsBlank(kStock, row)) purchases.Set(kStock, row, data.Figures(material, options.order, {}).stock);
}

}  // namespace pelmora
