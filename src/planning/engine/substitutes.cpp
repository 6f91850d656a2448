// Covering a row's shortage with the materials that may stand in for it.

#include "planning/engine/netting.h"
#include "platform/core/text.h"

namespace pelmora {

using enum Col;

/// True when something was covered.
bool Netting::ApplySubstitutes(int row) {
  if (!tree_.IsBlank(kSubstituteMark, row)) return false;
  long double shortage = AsInCell(tree_.Quantity(kRequired, row) - tree_.Quantity(kAvailable, row));
  // A product row shows no availability, though its line may have taken stock.
  if (tree_.Level(row) == 0) shortage = std::min(shortage, tree_.Quantity(kNet, row));
  if (shortage <= 0) return false;

  long double covered = 0;
  int next_row = tree_.BranchEnd(row);
  for (const QString& code : data_.Substitutes(tree_.Text(kMaterial, row))) {
    const long double share = std::min(AsInCell(shortage - covered), RemainderOfSubstitute(code, row).quantity);
    if (share <= 0) continue;
    AddSubstituteRow(next_row++, row, code, share);
    covered += share;
  }
  if (covered > 0) LowerShortRow(row, covered);
  return covered > 0;
}

/// A substitute row stands beside its shortage row, behind the branch of that one.
std::vector<int> Netting::RemoveSubstitutes(int row) {
  std::vector<int> covered;
  for (int each = tree_.BranchEnd(row) - 1; each > row; --each) {
    if (tree_.IsBlank(kSubstituteMark, each)) continue;
    int short_row = each - 1;
    while (short_row > row &&
           (tree_.Level(short_row) != tree_.Level(each) || !tree_.IsBlank(kSubstituteMark, short_row))) {
      --short_row;
    }
    tree_.Remove(each);
    for (int& later : covered) later -= later > each;
    if (short_row > row && !std::ranges::binary_search(covered, short_row)) {
      covered.insert(std::ranges::lower_bound(covered, short_row), short_row);
    }
  }
  return covered;
}

Netting::Remainder& Netting::RemainderOfSubstitute(const QString& code, int short_row) {
  const QString key = UpperCase(code);
  if (const auto known = remainders_.find(key); known != remainders_.end()) return known->second;
  const MasterData& master = data_.Master(code);
  const QString due_date =
      options_.dates_forward ? DateToStr(Today() + master.LeadDays()) : tree_.Text(kDueDate, short_row);
  const StockFigures figures = data_.Figures(code, tree_.Text(kOrder, short_row), due_date);
  return remainders_[key] = OpeningOf(key, figures.Free() - QuantityOf(master.safety_stock));
}

void Netting::AddSubstituteRow(int row, int short_row, const QString& code, long double quantity) {
  tree_.Insert(row);
  rows_.PlaceBeside(row, short_row);
  tree_.Copy({kOrderDate, kDueDate}, row, tree_, short_row);
  tree_.Set(kMaterial, row, code);
  rows_.EnterMaterial(row);
  tree_.Set(kSubstituteMark, row, "Y");
  tree_.Set(kRequired, row, QuantityText(quantity));
  CalcNetRequirement(row);
}

void Netting::LowerShortRow(int row, long double covered) {
  const auto lower = [&](Col col) { tree_.Set(col, row, QuantityText(tree_.Quantity(col, row) - covered)); };
  lower(kRequired);
  long double wanted = tree_.Quantity(kRequired, row);
  if (!tree_.IsBlank(kNet, row)) {
    lower(kNet);
    wanted = tree_.Quantity(kNet, row);
  } else if (BasisOf(row) == Basis::kUsage) {
    wanted -= tree_.Quantity(kLoss, row);
  }
  const QString pack = tree_.Level(row) == 0 ? QString() : tree_.Text(kPack, row);
  tree_.Set(kSuggested, row, RoundToPack(QuantityText(std::max(wanted, 0.0L)), pack));
}

}  // namespace pelmora
