#include "planning/engine/suggestions.h"

#include <QHash>
#include <QStringBuilder>
#include <algorithm>
#include <unordered_map>

#include "platform/core/text.h"

namespace pelmora {
namespace {

using enum Col;

/// What a suggestion takes from the tree, by the tree's columns: the first five are added up over its tree rows, the
/// next four are those of the first one, and the dates are widened to cover them all.
constexpr std::array kFigures = {kUnitUsage, kUsage,    kLoss, kRequired,  kSuggested, kStock,
                                 kInTransit, kReserved, kBom,  kOrderDate, kDueDate};
constexpr size_t kSummedCount = 5, kSuggestedAt = 4, kStartAt = 9, kEndAt = 10;
static_assert(kFigures[kSuggestedAt] == kSuggested && kFigures[kStartAt] == kOrderDate);
using Figures = std::array<QString, kFigures.size()>;
// What EnterProductionMaterial and EnterPurchaseMaterial write.
constexpr std::array kProductionMaster = {kName, kUnit, kPrice};
constexpr std::array kPurchaseMaster = {kName, kUnit, kPack, kPrice, kSupplier};
using MasterTexts = std::array<QString, kPurchaseMaster.size()>;

constexpr size_t kPriceAt = 3, kSupplierAt = 4;
static_assert(kPurchaseMaster[kPriceAt] == kPrice && kPurchaseMaster[kSupplierAt] == kSupplier);

/// What EnterPurchaseMaterial takes from the material master, by the columns of kPurchaseMaster. The supplier's own
/// price comes after.
MasterTexts PurchaseMaster(const QString& material, PlanningData& data) {
  const MasterData& master = data.Master(material);
  return {master.name, master.unit, master.pack, master.price, master.supplier};
}

/// The same, with the supplier's price if it quotes one; a sheet without a supplier column has no supplier to ask.
void FillPurchaseMaster(MasterTexts& texts, const Sheet& purchases, const QString& material, PlanningData& data) {
  texts = PurchaseMaster(material, data);
  const QString quoted = data.QuotedPrice(material, purchases.Has(kSupplier) ? texts[kSupplierAt] : QString());
  if (!quoted.isEmpty()) texts[kPriceAt] = quoted;
}

/// What EnterProductionMaterial writes, by the columns of kProductionMaster. The price only where production is
/// priced: elsewhere the row keeps its own.
MasterTexts ProductionMaster(const QString& material, PlanningData& data, const AnalysisOptions& options) {
  const MasterData& master = data.Master(material);
  return {master.name, master.unit, options.prices_production ? master.price : QString()};
}

/// Order numbers and material codes as small numbers. Letter case does not tell codes apart, since planners type
/// them either way.
class Codes {
 public:
  int Of(const QString& text) {
    return codes_.try_emplace(UpperCase(text), static_cast<int>(codes_.size())).first->second;
  }

 private:
  std::unordered_map<QString, int> codes_;  ///< by upper-case text
};

/// The codes of one sheet's texts. A sheet repeats each code on many rows, and the same text has the same id there.
class SheetCodes {
 public:
  SheetCodes(const Sheet& sheet, Codes& codes) : sheet_(sheet), codes_(codes), of_text_(sheet.TextIdLimit(), -1) {}

  int Of(Col col, int row) {
    int& code = of_text_[sheet_.TextId(col, row)];
    if (code < 0) code = codes_.Of(sheet_.Text(col, row));
    return code;
  }

 private:
  const Sheet& sheet_;
  Codes& codes_;
  std::vector<int> of_text_;  ///< by the sheet's text id
};

quint64 KeyOf(int order, int material) { return quint64(order) << 32 | quint32(material); }

/// A row of the tree that becomes a suggestion or goes into one. Its texts stay in the tree, which shows the same.
struct Demand {
  int tree_row = 0;
  int order = 0, material = 0;  ///< by Codes
  TextPool::Id spelling = 0;    ///< of the material in the tree, which the master data are looked up by
  bool is_made = false;         ///< it goes to production
  bool is_outsourced = false;
};

/// The rows of the tree that become suggestions, read once.
std::vector<Demand> ReadDemands(const Sheet& tree, Codes& all_codes, const AnalysisOptions& options) {
  SheetCodes codes(tree, all_codes);
  std::vector<Demand> demands;
  demands.reserve(tree.End());
  for (int row = 1; row < tree.End(); ++row) {
    if (tree.IsBlank(kMaterial, row) || (tree.Level(row) == 0 && !options.suggests_products)) continue;
    const bool is_outsourced = tree.Text(kSource, row) == u"外发";
    demands.push_back({.tree_row = row,
                       .order = codes.Of(kOrder, row),
                       .material = codes.Of(kMaterial, row),
                       .spelling = tree.TextId(kMaterial, row),
                       .is_made = is_outsourced || !tree.IsBlank(kBom, row),
                       .is_outsourced = is_outsourced});
  }
  return demands;
}

/// A row of a suggestion sheet, as this build leaves it. Most take their figures from one tree row, whose texts they
/// keep.
struct Suggestion {
  int row = 0;  ///< in the sheet; 0 for a new one until it is written
  int order = 0, material = 0;
  int tree_row = 0;               ///< that its figures were taken from; 0 when it has none of this build
  int merged = -1;                ///< its own figures, when more than one tree row went into it
  int master = -1;                ///< of a new one
  const QString* kind = nullptr;  ///< of a new one
  bool is_carried_over = false;   ///< from before this build, and not matched yet
  bool is_ordered = false;        ///< a document was made from it
  std::optional<QString> share;   ///< its 建议量, when it was shared out anew
};

/// Every order's suggestion of a material takes the same master data, which the first one looks up.
class MasterCopies {
 public:
  explicit MasterCopies(const Sheet& tree) : of_spelling_(tree.TextIdLimit(), -1) {}

  /// Points `master` at the texts of the demand's material, which the first suggestion of it has `fill` fill in. A fill
  /// that fails leaves what it had filled in.
  template <class Fill>
  void Of(const Demand& demand, int& master, Fill fill) {
    int& at = of_spelling_[demand.spelling];
    if (at >= 0) {
      master = at;
      return;
    }
    at = master = static_cast<int>(texts_.size());
    fill(texts_.emplace_back());
  }
  const MasterTexts& operator[](int at) const { return texts_[at]; }

 private:
  std::vector<int> of_spelling_;
  std::vector<MasterTexts> texts_;
};

/// The ids that a sheet holds for the texts that its new rows repeat: each text of the tree, and each of the master
/// data, is looked up in the sheet once. They are handed back when this goes.
class HeldTexts {
 public:
  HeldTexts(Sheet& sheet, const Sheet& tree) : sheet_(sheet), tree_(tree), of_tree_(tree.TextIdLimit(), kUnknown) {}
  ~HeldTexts() {
    for (const TextPool::Id id : held_) sheet_.LetGo(id);
  }
  HeldTexts(const HeldTexts&) = delete;
  HeldTexts& operator=(const HeldTexts&) = delete;

  /// What the tree's cell holds, a number as a number.
  TextPool::Id OfTree(Col col, int row) {
    const TextPool::Id text = tree_.TextId(col, row);
    if (text == 0) return 0;
    TextPool::Id& id = of_tree_[text];
    if (id == kUnknown) id = Kept(sheet_.Hold(tree_, col, row));
    return id;
  }
  /// Of a text that stays where it is while this lasts, as the master data and the document kinds do.
  TextPool::Id Of(const QString& text) {
    if (text.isEmpty()) return 0;
    auto [at, is_new] = of_text_.try_emplace(&text, 0);
    if (is_new) at->second = Kept(sheet_.Hold(text));
    return at->second;
  }

 private:
  static constexpr TextPool::Id kUnknown = ~TextPool::Id(0);

  TextPool::Id Kept(TextPool::Id id) {
    held_.push_back(id);
    return id;
  }

  Sheet& sheet_;
  const Sheet& tree_;
  std::vector<TextPool::Id> of_tree_;  ///< by the tree's text id
  std::unordered_map<const QString*, TextPool::Id> of_text_;
  std::vector<TextPool::Id> held_;
};

/// Merges the tree's demands into one of the two sheets. The sheet is read once and written once, at the end, and
/// there only where something changed.
class SuggestionMerger {
 public:
  /// `master_cols` are those that the master data fill in a new row.
  SuggestionMerger(const Sheet& tree, Sheet& sheet, Col start_date, Col end_date, std::span<const Col> master_cols,
                   Codes& all_codes)
      : tree_(tree), sheet_(sheet), master_cols_(master_cols), masters_(tree), carried_over_(sheet.End() - 1) {
    SheetCodes codes(sheet, all_codes);
    for (size_t figure = 0; figure < kFigures.size(); ++figure) {
      cols_[figure] = figure == kStartAt ? start_date : figure == kEndAt ? end_date : kFigures[figure];
      is_shown_[figure] = sheet.Has(cols_[figure]);
    }
    suggestions_.reserve(carried_over_ + tree.End());
    by_key_.reserve(carried_over_ + tree.End());
    for (int row = 1; row < sheet.End(); ++row) {
      Suggestion& each = suggestions_.emplace_back();
      each.row = row;
      each.order = codes.Of(kOrder, row);
      each.material = codes.Of(kMaterial, row);
      each.is_carried_over = true;
      each.is_ordered = !sheet.IsBlank(kDocumentNumber, row);
      // The first of two rows with one key takes the tree's figures; the other is a share split off it.
      if (int& at = by_key_[KeyOf(each.order, each.material)]; at == 0) at = row;
    }
  }

  /// Answers whether the demand made a new suggestion, which then has `fill` fill in its master data if none of the
  /// same material has yet.
  template <class Fill>
  bool Take(const Demand& demand, const QString& kind, Fill fill) {
    int& at = by_key_[KeyOf(demand.order, demand.material)];
    if (at == 0) {
      at = static_cast<int>(suggestions_.size()) + 1;
      // A build that fails while it looks up the master data leaves the row with what it had found.
      Suggestion& added = suggestions_.emplace_back(
          Suggestion{.order = demand.order, .material = demand.material, .tree_row = demand.tree_row});
      masters_.Of(demand, added.master, fill);
      added.kind = &kind;
      return true;
    }
    Suggestion& found = suggestions_[at - 1];
    if (std::exchange(found.is_carried_over, false)) {
      found.tree_row = demand.tree_row;
    } else {
      Add(found, demand);
    }
    return false;
  }

  /// Rows that were split off a suggestion, to another maker or to a substitute, keep their share of its new quantity:
  /// all of it once they are ordered, else as much as there is.
  void KeepShares(PlanningData& data) {
    std::unordered_map<quint64, int> matched;
    std::unordered_map<int, std::vector<int>> matched_of_order;
    std::vector<int> unmatched;
    for (int at = 0; at < carried_over_; ++at) {
      const Suggestion& each = suggestions_[at];
      if (each.is_carried_over) {
        unmatched.push_back(at);
      } else {
        matched[KeyOf(each.order, each.material)] = at;
        matched_of_order[each.order].push_back(at);
      }
    }
    const auto split_from = [&](const Suggestion& split) -> Suggestion* {
      if (const auto same = matched.find(KeyOf(split.order, split.material)); same != matched.end()) {
        return &suggestions_[same->second];
      }
      const auto of_order = matched_of_order.find(split.order);
      if (of_order == matched_of_order.end()) return nullptr;
      const QString material = sheet_.Text(kMaterial, split.row);
      for (const int candidate : of_order->second) {
        Suggestion& whole = suggestions_[candidate];
        if (data.Substitutes(sheet_.Text(kMaterial, whole.row)).contains(material, Qt::CaseInsensitive)) return &whole;
      }
      return nullptr;
    };
    std::ranges::stable_partition(unmatched, [this](int at) { return suggestions_[at].is_ordered; });
    for (const int at : unmatched) {
      Suggestion& split = suggestions_[at];
      Suggestion* const whole = split_from(split);
      if (whole == nullptr) continue;
      const long double left = QuantityOf(Text(*whole, kSuggestedAt)), own = QuantityOf(Text(split, kSuggestedAt));
      const long double share = split.is_ordered ? own : std::min(own, left);
      if (share <= 0) continue;
      split.share = QuantityText(share);
      whole->share = QuantityText(std::max(left - share, 0.0L));
      split.is_carried_over = false;
    }
  }

  /// Writes what changed, then the new rows. Once the build is complete, a row that no tree row has matched goes,
  /// unless a document was made from it: it holds the link to that.
  void Write(bool is_complete) {
    for (int at = 0; at < carried_over_; ++at) {
      const Suggestion& each = suggestions_[at];
      for (size_t figure = 0; figure < kFigures.size(); ++figure) {
        if (each.tree_row == 0 && !(figure == kSuggestedAt && each.share)) continue;
        const QString text = Text(each, figure);
        if (sheet_.Text(ColOf(figure), each.row) != text) sheet_.Set(ColOf(figure), each.row, text);
      }
    }
    // A new row repeats the texts of its tree row and of its material, whose ids are looked up once.
    HeldTexts held(sheet_, tree_);
    std::array<TextPool::Id, size_t(kCount)> ids{};
    const auto id = [&ids](Col col) -> TextPool::Id& { return ids[size_t(col)]; };
    std::vector<TextPool::Id> own;  ///< of the row alone, held while it is written
    for (auto each = suggestions_.begin() + carried_over_; each != suggestions_.end(); ++each) {
      const int tree_row = each->tree_row;
      const auto hold_own = [&](const QString& text) { return own.emplace_back(sheet_.Hold(text)); };
      id(kOrder) = held.OfTree(kOrder, tree_row);
      id(kMaterial) = held.OfTree(kMaterial, tree_row);
      id(kMergeKey) = hold_own(MergeKeyOf(tree_.Text(kOrder, tree_row), tree_.Text(kMaterial, tree_row)));
      for (size_t figure = 0; figure < kFigures.size(); ++figure) {
        id(ColOf(figure)) =
            IsTreeFigure(*each, figure) ? held.OfTree(kFigures[figure], tree_row) : hold_own(Text(*each, figure));
      }
      for (size_t at = 0; at < master_cols_.size(); ++at) {
        id(master_cols_[at]) = each->master >= 0 ? held.Of(masters_[each->master][at]) : 0;
      }
      id(kDocumentKind) = each->kind ? held.Of(*each->kind) : 0;
      sheet_.SetRow(sheet_.Append(), ids);
      for (const TextPool::Id each_own : own) sheet_.LetGo(each_own);
      own.clear();
    }
    if (!is_complete) return;
    for (int at = carried_over_ - 1; at >= 0; --at) {
      if (suggestions_[at].is_carried_over && !suggestions_[at].is_ordered) sheet_.Remove(suggestions_[at].row);
    }
  }

 private:
  /// The sheet's column of a figure.
  Col ColOf(size_t figure) const { return cols_[figure]; }

  /// What the build has the cell of that figure show. A column that the sheet lacks reads as empty, as its cell would.
  QString Text(const Suggestion& suggestion, size_t figure) const {
    if (!is_shown_[figure]) return {};
    if (figure == kSuggestedAt && suggestion.share) return *suggestion.share;
    if (suggestion.merged >= 0) return merged_[suggestion.merged][figure];
    // IsTreeFigure answers whether it comes from here.
    if (suggestion.tree_row > 0) return tree_.Text(kFigures[figure], suggestion.tree_row);
    return sheet_.Text(ColOf(figure), suggestion.row);
  }

  /// Whether the cell of that figure shows what the suggestion's tree row shows.
  bool IsTreeFigure(const Suggestion& suggestion, size_t figure) const {
    return is_shown_[figure] && !(figure == kSuggestedAt && suggestion.share) && suggestion.merged < 0 &&
           suggestion.tree_row > 0;
  }

  /// A merged quantity goes on from what its cell shows, as it always has: each sum is rounded as its text is.
  void Add(Suggestion& suggestion, const Demand& demand) {
    if (suggestion.merged < 0) {
      Figures first;
      for (size_t figure = 0; figure < kFigures.size(); ++figure) first[figure] = Text(suggestion, figure);
      suggestion.merged = static_cast<int>(merged_.size());
      merged_.push_back(std::move(first));
    }
    Figures& figures = merged_[suggestion.merged];
    const int row = demand.tree_row;
    for (size_t figure = 0; figure < kSummedCount; ++figure) {
      figures[figure] = QuantityText(QuantityOf(figures[figure]) + tree_.Quantity(kFigures[figure], row));
    }
    // The texts compare as their dates do; an empty start sorts first and wins.
    figures[kStartAt] = std::min(figures[kStartAt], tree_.Text(kOrderDate, row));
    figures[kEndAt] = std::max(figures[kEndAt], tree_.Text(kDueDate, row));
  }

  const Sheet& tree_;
  Sheet& sheet_;
  const std::span<const Col> master_cols_;
  std::array<Col, kFigures.size()> cols_;       ///< of the sheet, by figure
  std::array<bool, kFigures.size()> is_shown_;  ///< the sheet has that column
  MasterCopies masters_;
  const int carried_over_;               ///< the rows from before this build come first
  std::vector<Suggestion> suggestions_;  ///< row 1 first
  std::vector<Figures> merged_;
  QHash<quint64, int> by_key_;  ///< one past the suggestion's place
};

}  // namespace

QString MergeKeyOf(const QString& order, const QString& material) { return order % u"*#*" % material; }

QString MergeKeyOf(const Sheet& sheet, int row) {
  return MergeKeyOf(sheet.Text(kOrder, row), sheet.Text(kMaterial, row));
}

void BuildSuggestions(Sheet& tree, Sheet& production, Sheet& purchases, PlanningData& data,
                      const AnalysisOptions& options) {
  Codes codes;
  const std::vector<Demand> demands = ReadDemands(tree, codes, options);
  SuggestionMerger to_make(tree, production, kStartDate, kFinishDate, kProductionMaster, codes);
  SuggestionMerger to_buy(tree, purchases, kOrderDate, kDueDate, kPurchaseMaster, codes);
  std::vector<std::pair<int, const QString*>> tree_kinds;  ///< of the tree rows that made a suggestion
  const auto write = [&](bool is_complete) {
    to_make.Write(is_complete);
    to_buy.Write(is_complete);
    for (const auto& [row, kind] : tree_kinds) tree.Set(kDocumentKind, row, *kind);
  };
  try {
    for (const Demand& demand : demands) {
      const auto material = [&] { return tree.Text(kMaterial, demand.tree_row); };
      const QString& kind = demand.is_made ? (demand.is_outsourced ? kOutsourcingOrderKind : kManufacturingOrderKind)
                                           : (options.requests_first ? kPurchaseRequestKind : kPurchaseOrderKind);
      const bool is_new =
          demand.is_made
              ? to_make.Take(demand, kind,
                             [&](MasterTexts& texts) { texts = ProductionMaster(material(), data, options); })
              : to_buy.Take(demand, kind,
                            [&](MasterTexts& texts) { FillPurchaseMaster(texts, purchases, material(), data); });
      if (is_new) tree_kinds.emplace_back(demand.tree_row, &kind);
    }
    to_make.KeepShares(data);
  } catch (...) {
    // What a failed build has merged is shown, as far as it went.
    write(false);
    throw;
  }
  write(true);
}

void EnterPurchaseMaterial(Sheet& purchases, int row, PlanningData& data) {
  const MasterTexts texts = PurchaseMaster(purchases.Text(kMaterial, row), data);
  for (size_t at = 0; at < kPurchaseMaster.size(); ++at) purchases.Set(kPurchaseMaster[at], row, texts[at]);
  PriceFromSupplier(purchases, row, data);
}

void EnterProductionMaterial(Sheet& production, int row, PlanningData& data, const AnalysisOptions& options) {
  const MasterTexts texts = ProductionMaster(production.Text(kMaterial, row), data, options);
  for (size_t at = 0; at < kProductionMaster.size(); ++at) {
    if (kProductionMaster[at] != kPrice || options.prices_production)
      production.Set(kProductionMaster[at], row, texts[at]);
  }
}

void PriceFromSupplier(Sheet& purchases, int row, PlanningData& data) {
  const QString price = data.QuotedPrice(purchases.Text(kMaterial, row), purchases.Text(kSupplier, row));
  if (!price.isEmpty()) purchases.Set(kPrice, row, price);
}

}  // namespace pelmora
