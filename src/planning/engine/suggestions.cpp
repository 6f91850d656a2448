#include "planning/engine/suggestions.h"

#include <QHash>
#include <QStringBuilder>
#include <algorithm>

#include "platform/core/text.h"

namespace pelmora {
namespace {

using enum Col;

constexpr std::initializer_list<Col> kSummed = {kUnitUsage, kUsage, kLoss, kRequired, kSuggested};
// What EnterProductionMaterial and EnterPurchaseMaterial write.
constexpr std::initializer_list<Col> kProductionMaster = {kName, kUnit, kPrice};
constexpr std::initializer_list<Col> kPurchaseMaster = {kName, kUnit, kPack, kPrice, kSupplier};

/// Merges tree rows into one of the two sheets.
class SuggestionMerger {
 public:
  SuggestionMerger(const Sheet& tree, Sheet& sheet, Col start_date, Col end_date)
      : tree_(tree), sheet_(sheet), start_date_(start_date), end_date_(end_date), is_carried_over_(sheet.End(), true) {
    for (int row = sheet.End() - 1; row >= 1; --row) SuggestionFor(sheet, row) = row;
  }

  /// Answers the suggestion if it is a new one, else 0.
  int Take(int tree_row) {
    int& row = SuggestionFor(tree_, tree_row);
    if (row == 0) {
      row = sheet_.Append();
      sheet_.Copy({kMaterial, kOrder}, row, tree_, tree_row);  // the material puts the row into use
      sheet_.Set(kMergeKey, row, MergeKeyOf(tree_, tree_row));
      Fill(row, tree_row);
      return row;
    }
    const bool is_first_match = row < std::ssize(is_carried_over_) && std::exchange(is_carried_over_[row], false);
    is_first_match ? Fill(row, tree_row) : Add(row, tree_row);
    return 0;
  }

  /// Rows that were split off a suggestion, to another maker or to a substitute, keep their share of its new quantity:
  /// all of it once they are ordered, else as much as there is.
  void KeepShares(PlanningData& data) {
    QHash<QString, int> matched;
    QHash<QString, std::vector<int>> matched_of_order;
    std::vector<int> unmatched;
    for (int row = 1; row < std::ssize(is_carried_over_); ++row) {
      if (is_carried_over_[row]) {
        unmatched.push_back(row);
      } else {
        matched[UpperCase(MergeKeyOf(sheet_, row))] = row;
        matched_of_order[UpperCase(sheet_.Text(kOrder, row))].push_back(row);
      }
    }
    const auto split_from = [&](int row) {
      if (const int same = matched.value(UpperCase(MergeKeyOf(sheet_, row)))) return same;
      const QString material = sheet_.Text(kMaterial, row);
      for (const int candidate : matched_of_order.value(UpperCase(sheet_.Text(kOrder, row)))) {
        if (data.Substitutes(sheet_.Text(kMaterial, candidate)).contains(material, Qt::CaseInsensitive))
          return candidate;
      }
      return 0;
    };
    const auto is_ordered = [this](int row) { return !sheet_.IsBlank(kDocumentNumber, row); };
    std::ranges::stable_partition(unmatched, is_ordered);
    for (const int row : unmatched) {
      const int first = split_from(row);
      if (first == 0) continue;
      const long double left = sheet_.Quantity(kSuggested, first), own = sheet_.Quantity(kSuggested, row);
      const long double share = is_ordered(row) ? own : std::min(own, left);
      if (share <= 0) continue;
      sheet_.Set(kSuggested, row, QuantityText(share));
      sheet_.Set(kSuggested, first, QuantityText(std::max(left - share, 0.0L)));
      is_carried_over_[row] = false;
    }
  }

  /// A row that a document was made from stays, since it holds the link to it.
  void RemoveUnmatched() {
    for (int row = int(is_carried_over_.size()) - 1; row >= 1; --row) {
      if (is_carried_over_[row] && sheet_.IsBlank(kDocumentNumber, row)) sheet_.Remove(row);
    }
  }

 private:
  int& SuggestionFor(const Sheet& sheet, int row) {
    return rows_[UpperCase(sheet.Text(kOrder, row))][UpperCase(sheet.Text(kMaterial, row))];
  }

  void Fill(int row, int tree_row) {
    sheet_.Copy(kSummed, row, tree_, tree_row);
    sheet_.Copy({kStock, kInTransit, kReserved, kBom}, row, tree_, tree_row);
    sheet_.Set(start_date_, row, tree_.Text(kOrderDate, tree_row));
    sheet_.Set(end_date_, row, tree_.Text(kDueDate, tree_row));
  }

  void Add(int row, int tree_row) {
    for (const Col col : kSummed) {
      sheet_.Set(col, row, QuantityText(sheet_.Quantity(col, row) + tree_.Quantity(col, tree_row)));
    }
    sheet_.Set(start_date_, row, std::min(sheet_.Text(start_date_, row), tree_.Text(kOrderDate, tree_row)));
    sheet_.Set(end_date_, row, std::max(sheet_.Text(end_date_, row), tree_.Text(kDueDate, tree_row)));
  }

  const Sheet& tree_;
  Sheet& sheet_;
  const Col start_date_, end_date_;
  QHash<QString, QHash<QString, int>> rows_;  ///< by order and material
  std::vector<char> is_carried_over_;         ///< from before this build, and not matched yet
};

/// Every order's suggestion of a material takes the same master data, which the first one looks up.
class MasterCopies {
 public:
  MasterCopies(Sheet& sheet, std::initializer_list<Col> cols) : sheet_(sheet), cols_(cols) {}

  template <class Enter>
  void Fill(int row, Enter enter) {
    int& first = first_rows_[sheet_.Text(kMaterial, row)];
    if (first > 0) {
      sheet_.Copy(cols_, row, sheet_, first);
    } else {
      first = row;
      enter();
    }
  }

 private:
  Sheet& sheet_;
  const std::initializer_list<Col> cols_;
  QHash<QString, int> first_rows_;  ///< by material as the tree writes it
};

}  // namespace

QString MergeKeyOf(const Sheet& sheet, int row) {
  return sheet.Text(kOrder, row) % u"*#*" % sheet.Text(kMaterial, row);
}

void BuildSuggestions(Sheet& tree, Sheet& production, Sheet& purchases, PlanningData& data,
                      const AnalysisOptions& options) {
  SuggestionMerger to_make(tree, production, kStartDate, kFinishDate);
  SuggestionMerger to_buy(tree, purchases, kOrderDate, kDueDate);
  MasterCopies made(production, kProductionMaster), bought(purchases, kPurchaseMaster);
  for (int row = 1; row < tree.End(); ++row) {
    if (tree.IsBlank(kMaterial, row) || (tree.Level(row) == 0 && !options.suggests_products)) continue;
    const auto set_kind = [&](Sheet& sheet, int suggestion, const QString& kind) {
      sheet.Set(kDocumentKind, suggestion, kind);
      tree.Set(kDocumentKind, row, kind);
    };
    const bool is_outsourced = tree.Text(kSource, row) == u"外发";
    if (is_outsourced || !tree.IsBlank(kBom, row)) {
      const int added = to_make.Take(row);
      if (added == 0) continue;
      made.Fill(added, [&] { EnterProductionMaterial(production, added, data, options); });
      set_kind(production, added, is_outsourced ? kOutsourcingOrderKind : kManufacturingOrderKind);
    } else if (const int added = to_buy.Take(row)) {
      bought.Fill(added, [&] { EnterPurchaseMaterial(purchases, added, data); });
      set_kind(purchases, added, options.requests_first ? kPurchaseRequestKind : kPurchaseOrderKind);
    }
  }
  to_make.KeepShares(data);
  to_make.RemoveUnmatched();
  to_buy.RemoveUnmatched();
}

// Keep kPurchaseMaster in step.
void EnterPurchaseMaterial(Sheet& purchases, int row, PlanningData& data) {
  const MasterData& master = data.Master(purchases.Text(kMaterial, row));
  purchases.Set(kName, row, master.name);
  purchases.Set(kUnit, row, master.unit);
  purchases.Set(kPack, row, master.pack);
  purchases.Set(kPrice, row, master.price);
  purchases.Set(kSupplier, row, master.supplier);
  PriceFromSupplier(purchases, row, data);
}

// Keep kProductionMaster in step.
void EnterProductionMaterial(Sheet& production, int row, PlanningData& data, const AnalysisOptions& options) {
  const MasterData& master = data.Master(production.Text(kMaterial, row));
  production.Set(kName, row, master.name);
  production.Set(kUnit, row, master.unit);
  if (options.prices_production) production.Set(kPrice, row, master.price);
}

void PriceFromSupplier(Sheet& purchases, int row, PlanningData& data) {
  const QString price = data.QuotedPrice(purchases.Text(kMaterial, row), purchases.Text(kSupplier, row));
  if (!price.isEmpty()) purchases.Set(kPrice, row, price);
}

}  // namespace pelmora
