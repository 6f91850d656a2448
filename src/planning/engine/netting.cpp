/*
 * Works out, row by row, what the tree requires, what stock covers and what is left to buy or
 * make. PassDownToChildren multiplies a parent's quantity down to its children, CalcNetRequirement
 * nets each child, and a child with a BOM hands its suggestion further down. All rows of a
 * material draw on one Remainder, so their order decides who gets the stock. NetTree starts with
 * no remainders, while NetBranch and CoverShortage first rebuild them from the records with
 * ResumeFromTree; netting a row without either step would count on stock that is already taken.
 */
#include "planning/engine/netting.h"

#include <cmath>

#include "planning/engine/order_lines.h"
#include "platform/core/text.h"

namespace pelmora {

Netting::Netting(PlanRecords& tree, const Sheet& lines, PlanningData& data, const AnalysisOptions& options)
    : tree_(tree),
      data_(data),
      options_(options),
      none_left_(Amount::OfDecimal(0, options.decimals)),
      filler_(tree, data, options) {
  netted_off_.resize(tree.materials.size(), 0);
  const QHash<QString, long double> netted_off = NettedOffByLines(lines);
  for (auto each = netted_off.cbegin(); each != netted_off.cend(); ++each) {
    // An ordered product without an identity in the tree has no row that could draw on its stock.
    if (const int identity = tree.IdentityOf(each.key()); identity >= 0) netted_off_[identity] = each.value();
  }
  if (options.figures_on_first_row) {
    first_row_figures_.resize(tree.materials.size(), 0);
    // Runs upward so that the topmost row of a material writes last: of rows 3 and 9, row 3's
    // figures stay.
    for (int row = End() - 1; row >= 1; --row) {
      const TreeRecord& record = tree.rows[row];
      first_row_figures_[tree.Identity(record)] =
          record.figures == TreeRecord::kNone ? 0 : tree.figures[record.figures].free;
    }
  }
}

void Netting::NetTree(bool with_substitutes) {
  remainders_.clear();
  // Each call answers the end of its branch, which is where the next product stands.
  for (int row = 1; row < End();) row = PassDownToChildren(row);
  // The first row is a product, and is never substituted.
  for (int row = 2; with_substitutes && row < End(); ++row) {
    if (!Row(row).HasBom()) ApplySubstitutes(row);
  }
}

// The order matters: the old substitute rows go first, so that they neither hold stock nor shift
// the branch; then the remainders are rebuilt without the open rows; and only then is the quantity
// passed down.
void Netting::NetBranch(int row, bool with_substitutes) {
  std::vector<int> covered = RemoveSubstitutes(row);
  ResumeFromTree(row + 1, tree_.BranchEnd(row));
  PassDownToChildren(row);
  for (int each = row + 1; each < tree_.BranchEnd(row); ++each) {
    // The search needs `covered` sorted. The shift below keeps it so, since all later entries move
    // by the same amount.
    const bool was_covered = std::ranges::binary_search(covered, each);
    if (!was_covered && !(with_substitutes && !Row(each).HasBom())) continue;
    const int end = End();
    CoverShortageInBranch(each);
    // The rows below have moved down by the substitutes.
    for (int& later : covered) later += later > each ? End() - end : 0;
  }
}

void Netting::CoverShortage(int row) {
  if (row < 1 || row >= End()) return;
  // An empty range: no row is open, so whatever any row took counts as gone.
  ResumeFromTree(0, 0);
  CoverShortageInBranch(row);
}

void Netting::CoverShortageInBranch(int row) {
  if (!ApplySubstitutes(row) || !Row(row).HasBom()) return;
  // Substitutes have lowered what is left to make, so the parts below need less and are netted
  // again.
  Put(row, Figure::kHandedDown, Row(row).Get(Figure::kSuggested));
  ResumeFromTree(row + 1, tree_.BranchEnd(row));
  PassDownToChildren(row);
}

Netting::Remainder& Netting::RemainderOf(int identity) {
  if (remainders_.size() <= size_t(identity)) remainders_.resize(tree_.materials.size());
  if (!remainders_[identity]) remainders_[identity].emplace();
  return *remainders_[identity];
}

// Opens the material's remainder from the first row that asks for it; later rows share it. The
// reference holds only until `remainders_` grows.
Netting::Remainder& Netting::RemainderFor(int row) {
  const TreeRecord& record = Row(row);
  const int identity = tree_.Identity(record);
  if (remainders_.size() > size_t(identity) && remainders_[identity]) return *remainders_[identity];
  long double free = 0;
  if (options_.figures_on_first_row) {
    // An identity beyond the vector came into the tree after construction and has no first-row
    // figure.
    free = size_t(identity) < first_row_figures_.size() ? first_row_figures_[identity] : 0;
  } else if (record.figures != TreeRecord::kNone) {
    free = tree_.figures[record.figures].free;
  }
  const Remainder opening = OpeningOf(identity, free - tree_.Master(record).safety_quantity);
  return RemainderOf(identity) = opening;
}

// 50 free with a safety stock of 10 and 15 netted off by the order lines opens at 25. A negative
// result is kept as a deficit, but shown as an empty amount.
Netting::Remainder Netting::OpeningOf(int identity, long double available) const {
  const long double netted_off = size_t(identity) < netted_off_.size() ? netted_off_[identity] : 0;
  const long double quantity = AsInCell(available - netted_off);
  return {quantity, quantity > 0 ? Amount::OfDecimal(quantity, options_.decimals) : Amount()};
}

// A remainder of 25 less 10 leaves 15. Once nothing is left, the quantity falls to 0, never below,
// so a deficit meets one row only. The first row after the stock ran out on the first draw shows
// an empty amount, and those after it a 0.
void Netting::Draw(Remainder& remainder, long double quantity) const {
  const long double left = AsInCell(remainder.quantity - quantity);
  const Amount nothing = remainder.is_untouched ? Amount() : none_left_;
  remainder.shown = left > 0 ? Amount::OfDecimal(left, options_.decimals) : nothing;
  remainder.quantity = remainder.shown.Quantity();
  remainder.is_untouched = false;
}

/// Works out what is left after all rows but the open ones, which are about to be netted again.
void Netting::ResumeFromTree(int first_open_row, int end_open_row) {
  remainders_.clear();
  for (int row = 1; row < End(); ++row) {
    const TreeRecord& record = Row(row);
    const bool is_product = record.level == 0 && !record.is_substitute;
    const long double taken = record.Quantity(Figure::kTaken);
    // Products were netted as order lines, and a row that took nothing on a gross basis never met
    // the stock.
    if (is_product || (taken <= 0 && BasisOf(row) != Basis::kNetRequirement)) continue;
    Remainder& remainder = RemainderFor(row);
    // A deficit belongs to the material's first row, so a later one that took nothing leaves it alone.
    if (row < first_open_row || (row >= end_open_row && taken > 0)) Draw(remainder, taken);
  }
}

Basis Netting::BasisOf(int row) const {
  const TreeRecord& record = tree_.rows[row];
  // A substitute is there to cover a shortage from stock, so the chosen bases do not apply to it.
  if (record.is_substitute) return Basis::kNetRequirement;
  return record.HasBom() ? options_.production_basis : options_.purchase_basis;
}

/// What the row hands down, as ParseFraction reads its cell.
tdFraction Netting::HandedDownOf(int row) {
  const TreeRecord& record = Row(row);
  switch (record.shown[size_t(Figure::kHandedDown)]) {
    case Shown::kOfLine: return ParseFraction(tree_.Line(record).make_quantity);
    case Shown::kAsRead: return ParseFraction(tree_.ReadText(record, Figure::kHandedDown));
    default: return record.Get(Figure::kHandedDown).Fraction();
  }
}

/// Answers the end of the row's branch.
int Netting::PassDownToChildren(int row) {
  const tdFraction quantity = HandedDownOf(row);
  const int level = Row(row).level;
  int child = row + 1;
  while (child < End() && Row(child).level > level) {
    const Usage& usage = UsageOf(child);
    // Handing down 10 at a usage of 2 and a loss of 0.05 uses 20, loses 1 and requires 21: the
    // loss is taken on the quantity used, not on the parent's.
    const Amount used = Amount::OfFraction(quantity * usage.usage);
    // Most lines lose nothing, and nothing times a number is nothing.
    const bool loses_nothing = usage.loss.Numerator() == 0 && std::isfinite(used.value);
    const Amount loss = loses_nothing ? Amount() : Amount::OfFraction(used.Fraction() * usage.loss);
    TreeRecord& record = Row(child);
    record.Put(Figure::kUsage, used);
    record.Put(Figure::kLoss, loss);
    record.Put(Figure::kRequired, Amount::OfDecimal(used.Quantity() + loss.Quantity(), options_.decimals));
    record.is_changed = true;
    CalcNetRequirement(child);
    if (!Row(child).HasBom()) {
      // Without a BOM nothing is handed down, so any rows below it are passed over.
      child = tree_.BranchEnd(child);
    } else {
      Put(child, Figure::kHandedDown, Row(child).Get(Figure::kSuggested));
      child = PassDownToChildren(child);
    }
  }
  return child;
}

const Netting::Usage& Netting::UsageOf(int row) {
  const int index = Row(row).usage;
  if (usages_.size() <= size_t(index)) usages_.resize(tree_.usages.size());
  std::optional<Usage>& usage = usages_[index];
  if (!usage) {
    const RowUsage& texts = tree_.usages[index];
    usage = Usage{ParseFraction(texts.usage_text), ParseFraction(texts.loss_text)};
  }
  return *usage;
}

void Netting::CalcNetRequirement(int row) {
  const Basis basis = BasisOf(row);
  // Under the other bases the row draws nothing, and its stock stays for the rows that are netted.
  if (basis == Basis::kNetRequirement) NetAgainstRemainder(row);
  const Figure wanted = basis == Basis::kNetRequirement ? Figure::kNet
                        : basis == Basis::kUsage        ? Figure::kUsage
                                                        : Figure::kRequired;
  const TreeRecord& record = Row(row);
  Put(row, Figure::kSuggested, RoundedToPack(record.Get(wanted), tree_.Master(record).pack_size));
}

// With 25 left, a row that requires 10 takes 10 and has a net of 0; the next requires 20, takes
// the remaining 15 and has a net of 5. With a deficit of 5 and 10 required, the net is 15 if
// deficits are carried, else 10.
void Netting::NetAgainstRemainder(int row) {
  Remainder& remainder = RemainderFor(row);
  const Amount all = Row(row).Get(Figure::kRequired);
  const long double required = all.Quantity();
  const long double lacking = AsInCell(required - remainder.quantity);
  Put(row, Figure::kAvailable, remainder.shown);
  if (remainder.quantity <= 0) {
    Put(row, Figure::kTaken, {});
    Put(row, Figure::kNet, options_.carries_deficit ? Amount::OfDecimal(lacking, options_.decimals) : all);
  } else {
    Put(row, Figure::kTaken, lacking < 0 ? all : remainder.shown);
    Put(row, Figure::kNet, lacking < 0 ? none_left_ : Amount::OfQuantity(lacking));
  }
  // Comes last, because it replaces the remainder that the lines above still read.
  Draw(remainder, required);
}

}  // namespace pelmora
