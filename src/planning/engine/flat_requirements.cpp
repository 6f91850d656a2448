/*
 * Turns the lines of a manufacturing order into one flat list of components, and that list into
 * suggestions. ExplodeProducts makes the list; SuggestProduction then takes its in-house
 * components and SuggestPurchases the rest, so both must get the same list for nothing to be
 * missed. Rows are put together as texts, one slot per column, and appended whole. The remaining
 * functions serve a purchase sheet that is already filled, when the basis or a material code
 * changes, and use the same column choice and master lookup as the first fill.
 */
#include "planning/engine/flat_requirements.h"

#include "planning/engine/suggestions.h"

namespace pelmora {
namespace {

using enum Col;

using Texts = std::array<QString, size_t(kCount)>;

QString& TextOf(Texts& texts, Col col) { return texts[size_t(col)]; }

// The gross need: a quantity of 10 with a loss of 0.5 gives 10.5. The sum is made in fractions and
// becomes text once, at the end.
QString RequiredOf(const BomRow& component) {
  return QuantityText(ParseFraction(component.Quantity) + ParseFraction(component.LossQty));
}

/// What a purchase row shows of its material: the price of its latest order, else the master's, and the kind of
/// document that its source makes. A part made in house has no supplier to buy it from.
void FillRequiredMaster(Texts& texts, const QString& material, PlanningData& data) {
  const MasterData& master = data.Master(material);
  const QString& last_price = data.LastOrderedPrice(material);
  TextOf(texts, kName) = master.name;
  TextOf(texts, kUnit) = master.unit;
  TextOf(texts, kPrice) = last_price.isEmpty() ? master.PriceText() : last_price;
  const bool is_made = master.source == u"自制";
  // Any source other than the two named here, an empty one included, counts as purchased.
  TextOf(texts, kDocumentKind) = is_made                    ? kManufacturingOrderKind
                                 : master.source == u"外发" ? kOutsourcingOrderKind
                                                            : kPurchaseOrderKind;
  TextOf(texts, kSupplier) = is_made ? QString() : master.supplier;
}

}  // namespace

BomExplodeLists ExplodeProducts(const Sheet& lines, int depth, BomSource& boms, PlanningData& data) {
  BomExplodeLists rows;
  for (int line = 1; line < lines.End(); ++line) {
    // A line with nothing to make must not seed the explosion.
    if (lines.Quantity(kMakeQuantity, line) <= 0) continue;
    const QString product = lines.Text(kProduct, line);
    // The parts must be there when production starts, not when it ends: a finish on the 20th with
    // 5 lead days makes them due on the 15th.
    const TDateTime start = StrToDateTime(lines.Text(kFinishDate, line)) - data.Master(product).LeadDays();
    rows.push_back({.Material = product,
                    .Quantity = lines.Text(kMakeQuantity, line),
                    .BomNo = lines.Text(kBom, line),
                    .NeedDate = DateToStr(start),
                    .LossQty = "0",
                    .UnitLoss = {}});
  }
  // The products go in as the first rows and the explosion adds to the same list, so their number
  // has to be taken before it. Afterwards that many rows are cut from the front, which leaves the
  // components.
  const auto products = std::ssize(rows);
  ExplodeBomForZLMrp(rows, depth, boms);
  rows.erase(rows.begin(), rows.begin() + products);
  return rows;
}

void SuggestProduction(const BomExplodeLists& components, Sheet& production, BomSource& boms, PlanningData& data) {
  // Shared by all rows. Each slot used below is set anew for every component, so nothing carries
  // over from the row before; a slot added under a condition would need clearing.
  Texts texts;
  const QString today = DateToStr(Today());
  for (const BomRow& component : components) {
    if (!component.IsMade) continue;
    const MasterData& master = data.Master(component.Material);
    TextOf(texts, kMaterial) = component.Material;
    TextOf(texts, kName) = master.name;
    TextOf(texts, kUnit) = master.unit;
    TextOf(texts, kSuggestedToMake) = RequiredOf(component);
    TextOf(texts, kStartDate) = today;
    TextOf(texts, kReadyDate) = component.NeedDate;
    TextOf(texts, kBom) = boms.DefaultBom(component.Material);
    production.SetRow(production.Append(), texts);
  }
}

void SuggestPurchases(const BomExplodeLists& components, Sheet& purchases, PlanningData& data,
                      const AnalysisOptions& options) {
  Texts texts;
  const QString today = DateToStr(Today());
  const Col suggested_from = SuggestionSource(options.purchase_basis);
  for (const BomRow& component : components) {
    if (component.IsMade) continue;
    const QString& material = component.Material;
    const MasterData& master = data.Master(material);
    TextOf(texts, kMaterial) = material;
    FillRequiredMaster(texts, material, data);
    TextOf(texts, kOrderDate) = today;
    // Forward, the date is today plus the material's lead days; backward, it is the day the
    // explosion needs the component.
    TextOf(texts, kDueDate) = options.dates_forward ? DateToStr(Today() + master.LeadDays()) : component.NeedDate;
    TextOf(texts, kUnitUsage) = QuantityText(ParseFraction(component.UnitUsage));
    TextOf(texts, kUsage) = QuantityText(ParseFraction(component.Quantity));
    TextOf(texts, kLoss) = QuantityText(ParseFraction(component.LossQty));
    TextOf(texts, kRequired) = TextOf(texts, kTaken) = RequiredOf(component);
    const StockFigures figures = data.Figures(material, options.order, component.NeedDate);
    TextOf(texts, kStock) = figures.stock;
    TextOf(texts, kInTransit) = figures.in_transit;
    TextOf(texts, kReserved) = figures.reserved;
    // As the cells show them: a column that the sheet lacks reads as empty.
    const auto shown = [&](Col col) { return purchases.Has(col) ? TextOf(texts, col) : QString(); };
    // With 100 required, a safety stock of 20 and 70 free, 50 are missing. With 150 free the
    // result is -30, which the next line raises to 0.
    const long double missing = QuantityOf(shown(kRequired)) + QuantityOf(master.safety_stock) - figures.Free();
    TextOf(texts, kNet) = QuantityText(std::max(AsInCell(missing), 0.0L));
    // Goes through `shown` too, so that it agrees with ApplySuggestionBasis, which reads the cells
    // of the sheet.
    TextOf(texts, kSuggested) = shown(suggested_from);
    purchases.SetRow(purchases.Append(), texts);
  }
}

Col SuggestionSource(Basis basis) {
  return basis == Basis::kNetRequirement ? kNet : basis == Basis::kUsage ? kUsage : kRequired;
}

// Copies the cells as they stand and calculates nothing, so figures edited in the source column
// count, and a suggestion typed by hand is overwritten.
void ApplySuggestionBasis(Sheet& purchases, Basis basis) {
  const Col source = SuggestionSource(basis);
  for (int row = 1; row < purchases.End(); ++row) purchases.Set(kSuggested, row, purchases.Text(source, row));
}

void EnterRequiredMaterial(Sheet& purchases, int row, PlanningData& data, const AnalysisOptions& options) {
  const QString material = purchases.Text(kMaterial, row);
  Texts texts;
  FillRequiredMaster(texts, material, data);
  for (const Col col : {kName, kUnit, kPrice, kDocumentKind}) purchases.Set(col, row, TextOf(texts, col));
  // For a part made in house the supplier text is empty, and writing it would wipe what the row
  // has.
  if (data.Master(material).source != u"自制") purchases.Set(kSupplier, row, TextOf(texts, kSupplier));
  // An empty order date marks a row that has no dates yet. Counting back needs the date of a
  // requirement, which a typed row does not have, so its due date is then left alone.
  if (purchases.IsBlank(kOrderDate, row)) {
    purchases.Set(kOrderDate, row, DateToStr(Today()));
    if (options.dates_forward) purchases.Set(kDueDate, row, DateToStr(Today() + data.Master(material).LeadDays()));
  }
  if (purchases.IsBlank(kStock, row)) purchases.Set(kStock, row, data.Figures(material, options.order, {}).stock);
}

}  // namespace pelmora
