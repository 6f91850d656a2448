#include "planning/engine/netting.h"

#include "planning/engine/order_lines.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

using enum Col;

long double FreeByFigures(const Sheet& tree, int row) {
  return tree.Quantity(kStock, row) + tree.Quantity(kInTransit, row) - tree.Quantity(kReserved, row);
}

}  // namespace

Netting::Netting(Sheet& tree, const Sheet& lines, PlanningData& data, const AnalysisOptions& options)
    : tree_(tree), data_(data), options_(options), rows_(tree, data, options), netted_off_(NettedOffByLines(lines)) {
  for (int row = tree.End() - 1; options.figures_on_first_row && row >= 1; --row) {
    first_row_figures_[UpperCase(tree.Text(kMaterial, row))] = FreeByFigures(tree, row);
  }
}

void Netting::NetTree(bool with_substitutes) {
  remainders_.clear();
  for (int row = 1; row < tree_.End();) row = PassDownToChildren(row);
  // The first row is a product, and is never substituted.
  for (int row = 2; with_substitutes && row < tree_.End(); ++row) {
    if (tree_.IsBlank(kBom, row)) ApplySubstitutes(row);
  }
}

void Netting::NetBranch(int row, bool with_substitutes) {
  std::vector<int> covered = RemoveSubstitutes(row);
  ResumeFromTree(row + 1, tree_.BranchEnd(row));
  PassDownToChildren(row);
  for (int each = row + 1; each < tree_.BranchEnd(row); ++each) {
    const bool was_covered = std::ranges::binary_search(covered, each);
    if (!was_covered && !(with_substitutes && tree_.IsBlank(kBom, each))) continue;
    const int end = tree_.End();
    CoverShortageInBranch(each);
    // The rows below have moved down by the substitutes.
    for (int& later : covered) later += later > each ? tree_.End() - end : 0;
  }
}

void Netting::CoverShortage(int row) {
  if (row < 1 || row >= tree_.End()) return;
  ResumeFromTree(0, 0);
  CoverShortageInBranch(row);
}

void Netting::CoverShortageInBranch(int row) {
  if (!ApplySubstitutes(row) || tree_.IsBlank(kBom, row)) return;
  tree_.Set(kHandedDown, row, tree_.Text(kSuggested, row));
  ResumeFromTree(row + 1, tree_.BranchEnd(row));
  PassDownToChildren(row);
}

Netting::Remainder& Netting::RemainderFor(int row) {
  const auto [entry, is_new] = remainders_.try_emplace(UpperCase(tree_.Text(kMaterial, row)));
  auto& [key, remainder] = *entry;
  if (is_new) {
    const long double free = options_.figures_on_first_row ? first_row_figures_.value(key) : FreeByFigures(tree_, row);
    remainder = OpeningOf(key, free - tree_.Quantity(kSafetyStock, row));
  }
  return remainder;
}

Netting::Remainder Netting::OpeningOf(const QString& key, long double available) const {
  const long double quantity = AsInCell(available - netted_off_.value(key));
  return {quantity, quantity > 0 ? DecimalText(quantity, options_.decimals) : QString()};
}

void Netting::Draw(Remainder& remainder, long double quantity) const {
  const long double left = AsInCell(remainder.quantity - quantity);
  const QString nothing = remainder.is_untouched ? QString() : QStringLiteral("0");
  remainder.text = left > 0 ? DecimalText(left, options_.decimals) : nothing;
  remainder.quantity = QuantityOf(remainder.text);
  remainder.is_untouched = false;
}

/// Works out what is left after all rows but the open ones, which are about to be netted again.
void Netting::ResumeFromTree(int first_open_row, int end_open_row) {
  remainders_.clear();
  for (int row = 1; row < tree_.End(); ++row) {
    const bool is_product = tree_.Level(row) == 0 && tree_.IsBlank(kSubstituteMark, row);
    const long double taken = tree_.Quantity(kTaken, row);
    if (is_product || (taken <= 0 && BasisOf(row) != Basis::kNetRequirement)) continue;
    Remainder& remainder = RemainderFor(row);
    // A deficit belongs to the material's first row, so a later one that took nothing leaves it alone.
    if (row < first_open_row || (row >= end_open_row && taken > 0)) Draw(remainder, taken);
  }
}

Basis Netting::BasisOf(int row) const {
  if (!tree_.IsBlank(kSubstituteMark, row)) return Basis::kNetRequirement;
  return tree_.IsBlank(kBom, row) ? options_.purchase_basis : options_.production_basis;
}

/// Answers the end of the row's branch.
int Netting::PassDownToChildren(int row) {
  const tdFraction quantity = ParseFraction(tree_.Text(kHandedDown, row));
  const int level = tree_.Level(row);
  int child = row + 1;
  while (child < tree_.End() && tree_.Level(child) > level) {
    const QString usage = (quantity * BomFraction(tree_.Text(kUnitUsage, child))).ToTextOrEmpty();
    const QString loss = (ParseFraction(usage) * BomFraction(tree_.Text(kUnitLoss, child))).ToTextOrEmpty();
    tree_.Set(kUsage, child, usage);
    tree_.Set(kLoss, child, loss);
    tree_.Set(kRequired, child, DecimalText(QuantityOf(usage) + QuantityOf(loss), options_.decimals));
    CalcNetRequirement(child);
    if (tree_.IsBlank(kBom, child)) {
      child = tree_.BranchEnd(child);
    } else {
      tree_.Set(kHandedDown, child, tree_.Text(kSuggested, child));
      child = PassDownToChildren(child);
    }
  }
  return child;
}

const tdFraction& Netting::BomFraction(const QString& text) {
  const auto known = bom_fractions_.constFind(text);
  return known != bom_fractions_.cend() ? *known : *bom_fractions_.insert(text, ParseFraction(text));
}

void Netting::CalcNetRequirement(int row) {
  const Basis basis = BasisOf(row);
  if (basis == Basis::kNetRequirement) NetAgainstRemainder(row);
  const Col wanted = basis == Basis::kNetRequirement ? kNet : basis == Basis::kUsage ? kUsage : kRequired;
  tree_.Set(kSuggested, row, RoundToPack(tree_.Text(wanted, row), tree_.Text(kPack, row)));
}

void Netting::NetAgainstRemainder(int row) {
  Remainder& remainder = RemainderFor(row);
  const QString all = tree_.Text(kRequired, row);
  const long double required = QuantityOf(all);
  const long double lacking = AsInCell(required - remainder.quantity);
  tree_.Set(kAvailable, row, remainder.text);
  if (remainder.quantity <= 0) {
    tree_.Set(kTaken, row, {});
    tree_.Set(kNet, row, options_.carries_deficit ? DecimalText(lacking, options_.decimals) : all);
  } else {
    tree_.Set(kTaken, row, lacking < 0 ? all : remainder.text);
    tree_.Set(kNet, row, lacking < 0 ? QStringLiteral("0") : QuantityText(lacking));
  }
  Draw(remainder, required);
}

}  // namespace pelmora
