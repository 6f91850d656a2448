// Covering a row's shortage with the materials that may stand in for it.

#include "planning/engine/netting.h"
#include "platform/core/text.h"

namespace pelmora {

// Answers whether anything was covered. A substitute row is turned away at once, so substitutes
// are not chained through one another here.
bool Netting::ApplySubstitutes(int row) {
  if (Row(row).is_substitute) return false;
  const auto quantity = [&](Figure figure) { return Row(row).Quantity(figure); };
  long double shortage = AsInCell(quantity(Figure::kRequired) - quantity(Figure::kAvailable));
  // A product row shows no availability, though its line may have taken stock.
  if (Row(row).level == 0) shortage = std::min(shortage, quantity(Figure::kNet));
  if (shortage <= 0) return false;

  long double covered = 0;
  // New rows go behind the whole branch, in the order of the substitute list, so `row` keeps its
  // index while they are inserted.
  int next_row = tree_.BranchEnd(row);
  const QStringList& substitutes = data_.Substitutes(tree_.Code(Row(row)));
  for (const QString& code : substitutes) {
    const int material = tree_.MaterialOf(code);
    // With a shortage of 100 and remainders of 30 and 90, the shares are 30 and 70; a remainder of
    // zero or below adds no row.
    const long double share = std::min(AsInCell(shortage - covered), RemainderOfSubstitute(material, row).quantity);
    if (share <= 0) continue;
    AddSubstituteRow(next_row++, row, material, share);
    covered += share;
  }
  if (covered > 0) LowerShortRow(row, covered);
  return covered > 0;
}

/// A substitute row stands beside its shortage row, behind the branch of that one.
std::vector<int> Netting::RemoveSubstitutes(int row) {
  std::vector<int> covered;
  // Walks backwards, so that an erased row does not shift those still to be visited. Substitutes
  // of `row` itself stand at its own level, outside this range.
  for (int each = tree_.BranchEnd(row) - 1; each > row; --each) {
    if (!Row(each).is_substitute) continue;
    int short_row = each - 1;
    while (short_row > row && (Row(short_row).level != Row(each).level || Row(short_row).is_substitute)) {
      --short_row;
    }
    tree_.rows.erase(tree_.rows.begin() + each);
    // Rows behind the erased one move up by one. With short rows 2 and 4 and their substitutes at
    // 3 and 5, erasing 5 notes 4, then erasing 3 turns it into 3 and adds 2, giving 2 and 3 in
    // rising order.
    for (int& later : covered) later -= later > each;
    if (short_row > row && !std::ranges::binary_search(covered, short_row)) {
      covered.insert(std::ranges::lower_bound(covered, short_row), short_row);
    }
  }
  return covered;
}

Netting::Remainder& Netting::RemainderOfSubstitute(int material, int short_row) {
  const int identity = tree_.materials[material].identity;
  // A remainder already opened for this identity is used as it stands; the date and order of a
  // later short row no longer matter.
  if (remainders_.size() > size_t(identity) && remainders_[identity]) return *remainders_[identity];
  const RowMaster& master = tree_.masters[filler_.MasterOf(material)];
  const TreeRecord& row = Row(short_row);
  const int due_day = options_.dates_forward ? filler_.today_ + master.lead_days : row.due_day;
  const StockFigures figures = data_.Figures(tree_.materials[material].code, tree_.Line(row).order,
                                             due_day == 0 ? QString() : DateToStr(due_day));
  // The safety stock is held back: 50 free with 20 for safety opens from 30.
  const Remainder opening = OpeningOf(identity, figures.Free() - master.safety_quantity);
  return RemainderOf(identity) = opening;
}

void Netting::AddSubstituteRow(int row, int short_row, int material, long double quantity) {
  TreeRecord added;
  const TreeRecord& beside = Row(short_row);
  // In the place of the short row, under the same order and product.
  added.level = beside.level;
  added.line = beside.line;
  added.is_reserved = beside.is_reserved;
  added.order_day = beside.order_day;
  added.due_day = beside.due_day;
  added.material = material;
  added.is_substitute = true;
  // The record is filled before this, since inserting may leave `beside` dangling.
  tree_.rows.insert(tree_.rows.begin() + row, added);
  filler_.EnterMaterial(row);
  Put(row, Figure::kRequired, Amount::OfQuantity(quantity));
  CalcNetRequirement(row);
}

// Expects the substitute rows to be in place already, as their total is what it takes off.
void Netting::LowerShortRow(int row, long double covered) {
  const auto lower = [&](Figure figure) { Put(row, figure, Amount::OfQuantity(Row(row).Quantity(figure) - covered)); };
  lower(Figure::kRequired);
  long double wanted = Row(row).Quantity(Figure::kRequired);
  if (!Row(row).IsBlank(Figure::kNet)) {
    lower(Figure::kNet);
    wanted = Row(row).Quantity(Figure::kNet);
  } else if (BasisOf(row) == Basis::kUsage) {
    // With no net figure, 100 required, 60 covered and a loss of 5 leave 35 to round to the pack.
    wanted -= Row(row).Quantity(Figure::kLoss);
  }
  const long double pack = Row(row).level == 0 ? 0 : tree_.Master(Row(row)).pack_size;
  Put(row, Figure::kSuggested, RoundedToPack(Amount::OfQuantity(std::max(wanted, 0.0L)), pack));
}

}  // namespace pelmora
