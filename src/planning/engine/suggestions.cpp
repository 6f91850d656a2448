#include "planning/engine/suggestions.h"

#include <QStringBuilder>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <unordered_map>

#include "platform/core/date_time.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

using enum Col;

/// What a suggestion takes from the tree, by the tree's columns: the first five are added up over its tree rows, the
/// next four are those of the first one, and the dates are widened to cover them all.
constexpr std::array kFigures = {kUnitUsage, kUsage,    kLoss, kRequired,  kSuggested, kStock,
                                 kInTransit, kReserved, kBom,  kOrderDate, kDueDate};
constexpr size_t kUnitUsageAt = 0, kSummedCount = 5, kSuggestedAt = 4, kStartAt = 9, kEndAt = 10;
static_assert(kFigures[kUnitUsageAt] == kUnitUsage && kFigures[kSuggestedAt] == kSuggested &&
              kFigures[kStartAt] == kOrderDate && kFigures[kEndAt] == kDueDate);
/// What a new suggestion reads of its tree row: the figures, by their place, then the order and the material.
constexpr size_t kOrderAt = kFigures.size(), kMaterialAt = kOrderAt + 1;
constexpr std::array kTreeCols = [] {
  std::array<Col, kMaterialAt + 1> cols{};
  std::ranges::copy(kFigures, cols.begin());
  cols[kOrderAt] = kOrder;
  cols[kMaterialAt] = kMaterial;
  return cols;
}();
/// The records' figures of the summed ones, by the same place. 单位用量 is the BOM line's, which the records keep
/// apart and has none.
constexpr std::array<Figure, kSummedCount> kSummedFigures = {Figure::kCount, Figure::kUsage, Figure::kLoss,
                                                             Figure::kRequired, Figure::kSuggested};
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
  return {master.name, master.unit, master.pack, master.PriceText(), master.supplier};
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
  return {master.name, master.unit, options.prices_production ? master.PriceText() : QString()};
}

/// Orders and materials as small numbers, by which suggestions are matched. Letter case does not tell codes apart,
/// since planners type them either way: a material is its identity in the records, and one that they lack gets a
/// number after theirs.
class Keys {
 public:
  explicit Keys(const PlanRecords& tree) : tree_(tree), of_line_(tree.lines.size(), -1) {}

  int OrderOf(const TreeRecord& row) {
    int& key = of_line_[row.line];
    if (key < 0) key = OrderOf(tree_.Line(row).order);
    return key;
  }
  int OrderOf(const QString& order) {
    return orders_.try_emplace(UpperCase(order), static_cast<int>(orders_.size())).first->second;
  }
  int MaterialOf(const TreeRecord& row) const { return tree_.Identity(row); }
  int MaterialOf(const QString& code) {
    QString upper = UpperCase(code);
    if (const int identity = tree_.IdentityOf(upper); identity >= 0) return identity;
    const int next = static_cast<int>(tree_.materials.size() + others_.size());
    return others_.try_emplace(std::move(upper), next).first->second;
  }

 private:
  const PlanRecords& tree_;
  std::vector<int> of_line_;
  std::unordered_map<QString, int> orders_, others_;  ///< by upper-case text
};

/// The keys of the suggestions that a sheet has already. A sheet repeats each code on many rows, and the same text has
/// the same id there.
class SheetKeys {
 public:
  SheetKeys(const Sheet& sheet, Keys& keys)
      : sheet_(sheet), keys_(keys), orders_(sheet.TextIdLimit(), -1), materials_(sheet.TextIdLimit(), -1) {}

  int OrderOf(int row) {
    int& key = orders_[sheet_.TextId(kOrder, row)];
    if (key < 0) key = keys_.OrderOf(sheet_.Text(kOrder, row));
    return key;
  }
  int MaterialOf(int row) {
    int& key = materials_[sheet_.TextId(kMaterial, row)];
    if (key < 0) key = keys_.MaterialOf(sheet_.Text(kMaterial, row));
    return key;
  }

 private:
  const Sheet& sheet_;
  Keys& keys_;
  std::vector<int> orders_, materials_;  ///< by the sheet's text id
};

/// The kinds of document that a build writes, by their place here.
const std::array kKinds = {&kPurchaseOrderKind, &kPurchaseRequestKind, &kManufacturingOrderKind,
                           &kOutsourcingOrderKind};
size_t KindAt(const QString& kind) { return std::ranges::find(kKinds, &kind) - kKinds.begin(); }

quint64 KeyOf(int order, int material) { return quint64(order) << 32 | quint32(material); }

/// A row of the tree that becomes a suggestion or goes into one.
struct Demand {
  int record = 0;               ///< into the tree's rows
  int order = 0, material = 0;  ///< by Keys
  bool is_made = false;         ///< it goes to production
  bool is_outsourced = false;
};

/// The tree's rows that become suggestions or go into them, looked at as they come: a large tree has hundreds of
/// thousands of them.
class Demands {
 public:
  Demands(const PlanRecords& tree, const AnalysisOptions& options)
      : tree_(tree), options_(options), outsourced_(tree.masters.size(), -1) {
    ForEach([this](int, bool is_made, bool) {
      ++count_;
      made_ += is_made;
    });
  }

  size_t Count() const { return count_; }
  /// Of them, those that go to production.
  size_t Made() const { return made_; }
  /// Calls `each` with the demand of each row, from the first.
  template <class Each>
  void ForEach(Keys& keys, Each each) {
    ForEach([&](int at, bool is_made, bool is_outsourced) {
      const TreeRecord& row = tree_.rows[at];
      each(Demand{.record = at,
                  .order = keys.OrderOf(row),
                  .material = keys.MaterialOf(row),
                  .is_made = is_made,
                  .is_outsourced = is_outsourced});
    });
  }

 private:
  template <class Each>
  void ForEach(Each each) {
    for (int at = 1; at < std::ssize(tree_.rows); ++at) {
      const TreeRecord& row = tree_.rows[at];
      if (tree_.Code(row).isEmpty() || (row.level == 0 && !options_.suggests_products)) continue;
      int& is_outsourced = outsourced_[row.master];
      if (is_outsourced < 0) is_outsourced = tree_.Master(row).source == u"外发";
      each(at, is_outsourced == 1 || row.HasBom(), is_outsourced == 1);
    }
  }

  const PlanRecords& tree_;
  const AnalysisOptions& options_;
  std::vector<int> outsourced_;  ///< by master, 1 for 外发
  size_t count_ = 0, made_ = 0;
};

/// A row of a suggestion sheet, as this build leaves it. Most take their figures from one tree row.
struct Suggestion {
  int row = 0;  ///< in the sheet; 0 for a new one until it is written
  int order = 0, material = 0;
  int record = 0;                ///< the tree row that its figures were taken from; 0 when it has none of this build
  int merged = -1;               ///< its own figures, when more than one tree row went into it
  int master = -1;               ///< of a new one
  signed char kind = -1;         ///< of a new one, into kKinds
  bool is_carried_over = false;  ///< from before this build, and not matched yet
  bool is_ordered = false;       ///< a document was made from it
};

/// The suggestions by their order and material, in a table that holds only where each one is: the keys are the
/// suggestions' own. Its size is fixed by how many suggestions it may come to hold, which keeps it at most half full.
class Places {
 public:
  Places(const std::vector<Suggestion>& suggestions, size_t most)
      : suggestions_(suggestions), slots_(std::bit_ceil(std::max<size_t>(2 * most, 16)), 0) {}

  /// One past the place of the suggestion with that key, or 0 in an empty slot for it, which is to be filled at once.
  int& operator()(int order, int material) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = Hash(order, material) & mask;; at = (at + 1) & mask) {
      int& slot = slots_[at];
      if (slot == 0) return slot;
      const Suggestion& there = suggestions_[slot - 1];
      if (there.order == order && there.material == material) return slot;
    }
  }

 private:
  static size_t Hash(int order, int material) {
    const std::uint64_t key = std::uint64_t(std::uint32_t(order)) << 32 | std::uint32_t(material);
    return size_t((key * 0x9E3779B97F4A7C15) >> 32);
  }

  const std::vector<Suggestion>& suggestions_;
  std::vector<int> slots_;
};

/// What more than one tree row make together: the sums, as the cells show them, and the widened dates. A large build
/// merges very many, so a sum keeps only its value and its form: as a quantity, it has no fraction.
struct Merged {
  std::array<PackedNumber, kSummedCount> sums;
  std::array<Shown, kSummedCount> shown{};
  int start_day = 0, end_day = 0;  ///< 0 for none

  Amount Sum(size_t figure) const { return {sums[figure], 1, shown[figure]}; }
  /// Rounded as the sum's text is.
  void Add(size_t figure, long double more) {
    const Amount sum = Amount::OfQuantity(Sum(figure).Quantity() + more);
    sums[figure] = sum.value;
    shown[figure] = sum.shown;
  }
};

/// Every order's suggestion of a material takes the same master data, which the first one looks up.
class MasterCopies {
 public:
  explicit MasterCopies(const PlanRecords& tree) : of_material_(tree.materials.size(), -1) {
    // Room for every material at once: each step of a growing list would copy all the texts into fresh memory.
    texts_.reserve(tree.materials.size());
  }

  /// Points `master` at the texts of the demand's material, which the first suggestion of it has `fill` fill in. A fill
  /// that fails leaves what it had filled in.
  template <class Fill>
  void Of(int material, int& master, Fill fill) {
    int& at = of_material_[material];
    if (at >= 0) {
      master = at;
      return;
    }
    at = master = static_cast<int>(texts_.size());
    fill(texts_.emplace_back());
  }
  const MasterTexts& operator[](int at) const { return texts_[at]; }
  int Count() const { return static_cast<int>(texts_.size()); }

 private:
  std::vector<int> of_material_;  ///< by the tree's material, as it is written
  std::vector<MasterTexts> texts_;
};

/// The ids that a sheet holds for the texts that its new rows show: each text of the tree, and each of the master
/// data, is looked up in the sheet once. They go over to the rows. The tree is only read, since the other sheet may
/// be reading it at the same time.
class HeldIds {
 public:
  HeldIds(HeldRows& rows, Sheet& sheet, const Sheet& tree, size_t masters)
      : sheet_(sheet),
        tree_(tree),
        of_tree_(tree.TextIdLimit(), kUnknown),
        of_order_(tree.TextIdLimit(), kUnknown),
        of_master_(masters, kUnknown),
        held_(rows.Held()) {}
  HeldIds(const HeldIds&) = delete;
  HeldIds& operator=(const HeldIds&) = delete;

  /// What the tree's cell holds, a number as a number; `text` is the cell's id in the tree.
  TextPool::Id OfTree(TextPool::Id text, Col col, int row) {
    if (text == 0) return 0;
    TextPool::Id& id = of_tree_[text];
    if (id == kUnknown) id = held_.emplace_back(sheet_.Hold(tree_, col, row));
    return id;
  }
  /// Of a row's 物料订单编号, from the tree's id of its order and the id of its material held here. Each row has its
  /// own, which only a few are ever read: its text is made when it is read.
  TextPool::Id MergeKey(TextPool::Id order, TextPool::Id material, int row) {
    TextPool::Id& head = of_order_[order];
    // Read once for each of the tree's orders.
    if (head == kUnknown) head = held_.emplace_back(sheet_.Hold(MergeKeyOf(tree_.TextCopy(kOrder, row), {})));
    return held_.emplace_back(sheet_.HoldJoined(head, material));
  }
  /// Of a text that stays as it is while this lasts, by its place among them: the master data and the kinds.
  TextPool::Id OfMaster(size_t at, Col col, const QString& text) {
    TextPool::Id& id = of_master_[at];
    if (id == kUnknown) id = text.isEmpty() ? 0 : held_.emplace_back(sheet_.HoldShown(col, text));
    return id;
  }
  /// Of a date, which merged rows repeat; 0 for none.
  TextPool::Id OfDay(int day) {
    if (day == 0) return 0;
    auto [id, is_new] = of_day_.try_emplace(day, 0);
    if (is_new) id->second = held_.emplace_back(sheet_.Hold(DateToStr(day)));
    return id->second;
  }
  /// Of a text of the row alone.
  TextPool::Id Own(const QString& text) { return text.isEmpty() ? 0 : held_.emplace_back(sheet_.Hold(text)); }
  /// Of a sum of the row alone, a number as a number.
  TextPool::Id Own(const Amount& amount, int decimals) {
    if (amount.IsBlank()) return 0;
    if (const std::optional<NumberForm> form = NumberFormOf(amount, decimals))
      return held_.emplace_back(sheet_.Hold(amount.value, *form));
    return Own(TextOf(amount, decimals));
  }

 private:
  static constexpr TextPool::Id kUnknown = ~TextPool::Id(0);

  Sheet& sheet_;
  const Sheet& tree_;
  std::vector<TextPool::Id> of_tree_;   ///< by the tree's text id
  std::vector<TextPool::Id> of_order_;  ///< the head of a merge key, by the tree's text id of the order
  std::vector<TextPool::Id> of_master_;
  std::unordered_map<int, TextPool::Id> of_day_;
  std::vector<TextPool::Id>& held_;
};

/// Merges the tree's demands into one of the two sheets. The sheet is read once and written once, at the end, and
/// there only where something changed.
class SuggestionMerger {
 public:
  /// `master_cols` are those that the master data fill in a new row; `demands` is how many the merger may take.
  SuggestionMerger(const PlanRecords& tree, Sheet& sheet, Col start_date, Col end_date,
                   std::span<const Col> master_cols, size_t demands, Keys& keys, const AnalysisOptions& options)
      : tree_(tree),
        sheet_(sheet),
        master_cols_(master_cols),
        options_(options),
        masters_(tree),
        carried_over_(sheet.End() - 1),
        shares_(carried_over_),
        by_key_(std::in_place, suggestions_, carried_over_ + demands) {
    SheetKeys sheet_keys(sheet, keys);
    for (size_t figure = 0; figure < kFigures.size(); ++figure) {
      cols_[figure] = figure == kStartAt ? start_date : figure == kEndAt ? end_date : kFigures[figure];
      is_shown_[figure] = sheet.Has(cols_[figure]);
    }
    suggestions_.reserve(carried_over_ + demands);
    for (int row = 1; row < sheet.End(); ++row) {
      Suggestion& each = suggestions_.emplace_back();
      each.row = row;
      each.order = sheet_keys.OrderOf(row);
      each.material = sheet_keys.MaterialOf(row);
      each.is_carried_over = true;
      each.is_ordered = !sheet.IsBlank(kDocumentNumber, row);
      // The first of two rows with one key takes the tree's figures; the other is a share split off it.
      if (int& at = (*by_key_)(each.order, each.material); at == 0) at = row;
    }
  }

  /// A demand that makes a new suggestion has `fill` fill in its master data if none of the same material has yet.
  template <class Fill>
  void Take(const Demand& demand, size_t kind, Fill fill) {
    int& at = (*by_key_)(demand.order, demand.material);
    if (at == 0) {
      at = static_cast<int>(suggestions_.size()) + 1;
      // A build that fails while it looks up the master data leaves the row with what it had found.
      Suggestion& added = suggestions_.emplace_back(
          Suggestion{.order = demand.order, .material = demand.material, .record = demand.record});
      masters_.Of(tree_.rows[demand.record].material, added.master, fill);
      added.kind = static_cast<signed char>(kind);
      return;
    }
    Suggestion& found = suggestions_[at - 1];
    if (std::exchange(found.is_carried_over, false)) {
      found.record = demand.record;
    } else {
      Add(found, tree_.rows[demand.record]);
    }
  }

  /// Calls `each` with the tree row and the kind, into kKinds, of every new suggestion, in the order in which they
  /// came.
  template <class Each>
  void ForEachNew(Each each) const {
    for (auto added = suggestions_.begin() + carried_over_; added != suggestions_.end(); ++added) {
      // A suggestion whose master data could not be looked up has no kind.
      if (added->kind >= 0) each(added->record, size_t(added->kind));
    }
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
      const long double left = Suggested(*whole), own = Suggested(split);
      const long double share = split.is_ordered ? own : std::min(own, left);
      if (share <= 0) continue;
      shares_[at] = QuantityText(share);
      shares_[whole - suggestions_.data()] = QuantityText(std::max(left - share, 0.0L));
      split.is_carried_over = false;
    }
  }

  /// After the merge, before the tree is written: what is needed only to match goes.
  void ForgetKeys() { by_key_.reset(); }

  /// Makes the new rows from `tree`, whose row r shows the tree's record r: the records may have gone into it by now,
  /// so only it is read. The rows are in no grid yet, and nothing but this sheet's texts is written: this may run on
  /// another thread, beside the other sheet's, until Write.
  void MakeNew(const Sheet& tree) {
    std::vector<Col> filled = {kOrder, kMaterial, kMergeKey, kDocumentKind};
    for (size_t figure = 0; figure < kFigures.size(); ++figure) {
      if (is_shown_[figure]) filled.push_back(ColOf(figure));
    }
    filled.insert(filled.end(), master_cols_.begin(), master_cols_.end());
    // Every row of a material and a kind shows the same master data and kind.
    std::vector<Col> shared(master_cols_.begin(), master_cols_.end());
    shared.push_back(kDocumentKind);
    const auto key_of = [](int master, int kind) {
      return std::uint32_t((master + 1) * (std::ssize(kKinds) + 1) + kind + 1);
    };
    HeldRows& rows = new_rows_.emplace(sheet_, filled, shared, key_of(masters_.Count(), -1));
    AddNew(rows, tree, key_of);
    // What the new rows show is theirs by now, and a large build has hundreds of thousands of them.
    std::vector<Suggestion>(suggestions_.begin(), suggestions_.begin() + carried_over_).swap(suggestions_);
  }

  /// Writes what changed, from `tree` as MakeNew reads it, then the new rows that it made. Once the build is complete,
  /// a row that no tree row has matched goes, unless a document was made from it: it holds the link to that.
  void Write(const Sheet& tree, bool is_complete) {
    for (int at = 0; at < carried_over_; ++at) {
      const Suggestion& each = suggestions_[at];
      for (size_t figure = 0; figure < kFigures.size(); ++figure) {
        if (each.record == 0 && !(figure == kSuggestedAt && shares_[at])) continue;
        const QString text = Text(tree, each, figure);
        if (sheet_.Text(ColOf(figure), each.row) != text) sheet_.Set(ColOf(figure), each.row, text);
      }
    }
    if (new_rows_) new_rows_->Append();
    new_rows_.reset();
    if (!is_complete) return;
    for (int at = carried_over_ - 1; at >= 0; --at) {
      if (suggestions_[at].is_carried_over && !suggestions_[at].is_ordered) sheet_.Remove(suggestions_[at].row);
    }
  }

 private:
  /// A new row repeats what the tree's cells and its material's master data hold, a number as a number. The sheet
  /// shows the new rows from their ids, and makes the cells of those that are written. `key_of` gives the key of a
  /// row's master data and kind.
  template <class KeyOf>
  void AddNew(HeldRows& rows, const Sheet& tree, KeyOf key_of) {
    HeldIds held(rows, sheet_, tree, masters_.Count() * master_cols_.size() + kKinds.size());
    std::array<TextPool::Id, size_t(kCount)> ids{};
    std::array<TextPool::Id, kTreeCols.size()> tree_ids;
    const CellStore::ColumnList tree_cols = tree.Prepare(kTreeCols);
    std::vector<size_t> shown;  ///< the figures that the sheet has
    for (size_t figure = 0; figure < kFigures.size(); ++figure) {
      if (is_shown_[figure]) shown.push_back(figure);
    }
    for (auto each = suggestions_.begin() + carried_over_; each != suggestions_.end(); ++each) {
      const int row = each->record;
      tree.TextIds(row, tree_cols, tree_ids);
      const TextPool::Id order = tree_ids[kOrderAt], material = tree_ids[kMaterialAt];
      ids[size_t(kOrder)] = held.OfTree(order, kOrder, row);
      ids[size_t(kMaterial)] = held.OfTree(material, kMaterial, row);
      ids[size_t(kMergeKey)] = held.MergeKey(order, ids[size_t(kMaterial)], row);
      if (each->merged < 0) {
        for (const size_t figure : shown)
          ids[size_t(ColOf(figure))] = held.OfTree(tree_ids[figure], kFigures[figure], row);
      } else {
        const Merged& merged = merged_[each->merged];
        for (const size_t figure : shown) {
          TextPool::Id& id = ids[size_t(ColOf(figure))];
          if (!IsMergedFigure(figure)) {
            id = held.OfTree(tree_ids[figure], kFigures[figure], row);
          } else if (figure == kStartAt || figure == kEndAt) {
            id = held.OfDay(figure == kStartAt ? merged.start_day : merged.end_day);
          } else {
            id = held.Own(merged.Sum(figure), options_.decimals);
          }
        }
      }
      // The master data and the kind are those of the first row of their key.
      const std::uint32_t key = key_of(each->master, each->kind);
      if (!rows.HasShared(key)) {
        for (size_t at = 0; at < master_cols_.size(); ++at) {
          ids[size_t(master_cols_[at])] = each->master < 0
                                              ? 0
                                              : held.OfMaster(each->master * master_cols_.size() + at, master_cols_[at],
                                                              masters_[each->master][at]);
        }
        ids[size_t(kDocumentKind)] = each->kind < 0 ? 0
                                                    : held.OfMaster(masters_.Count() * master_cols_.size() + each->kind,
                                                                    kDocumentKind, *kKinds[each->kind]);
      }
      rows.Add(ids, key);
    }
  }

  /// The sheet's column of a figure.
  Col ColOf(size_t figure) const { return cols_[figure]; }
  static bool IsMergedFigure(size_t figure) { return figure < kSummedCount || figure == kStartAt || figure == kEndAt; }

  /// What the build has the cell of that figure show. A column that the sheet lacks reads as empty, as its cell would.
  QString Text(const Sheet& tree, const Suggestion& suggestion, size_t figure) const {
    if (!is_shown_[figure]) return {};
    if (const std::optional<QString>& share = ShareOf(suggestion); figure == kSuggestedAt && share) return *share;
    if (suggestion.merged >= 0 && IsMergedFigure(figure)) return MergedText(merged_[suggestion.merged], figure);
    if (suggestion.record > 0) return tree.Text(kFigures[figure], suggestion.record);
    return sheet_.Text(ColOf(figure), suggestion.row);
  }
  QString MergedText(const Merged& merged, size_t figure) const {
    if (figure == kStartAt || figure == kEndAt) {
      const int day = figure == kStartAt ? merged.start_day : merged.end_day;
      return day == 0 ? QString() : DateToStr(day);
    }
    return TextOf(merged.Sum(figure), options_.decimals);
  }
  const std::optional<QString>& ShareOf(const Suggestion& suggestion) const {
    static const std::optional<QString> kNone;
    const auto at = size_t(&suggestion - suggestions_.data());
    return at < shares_.size() ? shares_[at] : kNone;
  }
  /// What the cell of 建议量 reads as, before the tree is written.
  long double Suggested(const Suggestion& suggestion) const {
    if (!is_shown_[kSuggestedAt]) return 0;
    if (const std::optional<QString>& share = ShareOf(suggestion)) return QuantityOf(*share);
    if (suggestion.merged >= 0) return merged_[suggestion.merged].Sum(kSuggestedAt).Quantity();
    if (suggestion.record > 0) return CellQuantity(tree_.rows[suggestion.record], kSuggestedAt);
    return QuantityOf(sheet_.Text(kSuggested, suggestion.row));
  }

  /// The quantities of a merged suggestion go on from what their cells show, as they always have: each sum is rounded
  /// as its text is.
  void Add(Suggestion& suggestion, const TreeRecord& row) {
    if (suggestion.merged < 0) {
      const TreeRecord& first = tree_.rows[suggestion.record];
      Merged& merged = merged_.emplace_back();
      // The first row's figures as its cells read, which the first sum rounds.
      for (size_t figure = 0; figure < kSummedCount; ++figure) merged.sums[figure] = CellQuantity(first, figure);
      merged.start_day = first.order_day;
      merged.end_day = first.due_day;
      suggestion.merged = static_cast<int>(merged_.size()) - 1;
    }
    Merged& merged = merged_[suggestion.merged];
    for (size_t figure = 0; figure < kSummedCount; ++figure) {
      merged.Add(figure, CellQuantity(row, figure));
    }
    // An empty start comes first and wins; an empty end never does.
    merged.start_day = std::min(merged.start_day, row.order_day);
    merged.end_day = std::max(merged.end_day, row.due_day);
  }
  /// What the cell of a summed figure reads as.
  long double CellQuantity(const TreeRecord& row, size_t figure) const {
    if (figure == kUnitUsageAt) return QuantityOf(tree_.usages[row.usage].usage_text);
    return row.Quantity(kSummedFigures[figure]);
  }

  const PlanRecords& tree_;
  Sheet& sheet_;
  const std::span<const Col> master_cols_;
  const AnalysisOptions& options_;
  std::array<Col, kFigures.size()> cols_;       ///< of the sheet, by figure
  std::array<bool, kFigures.size()> is_shown_;  ///< the sheet has that column
  MasterCopies masters_;
  const int carried_over_;               ///< the rows from before this build come first
  std::vector<Suggestion> suggestions_;  ///< row 1 first
  std::vector<Merged> merged_;
  /// Of the rows from before this build, by their place: their 建议量, where it was shared out anew.
  std::vector<std::optional<QString>> shares_;
  std::optional<Places> by_key_;
  std::optional<HeldRows> new_rows_;  ///< from MakeNew until Write
};

}  // namespace

QString MergeKeyOf(const QString& order, const QString& material) { return order % u"*#*" % material; }

QString MergeKeyOf(const Sheet& sheet, int row) {
  return MergeKeyOf(sheet.Text(kOrder, row), sheet.Text(kMaterial, row));
}

void BuildSuggestions(PlanRecords& records, const Sheet& tree, const std::function<void()>& write_tree,
                      Sheet& production, Sheet& purchases, PlanningData& data, const AnalysisOptions& options) {
  Keys keys(records);
  Demands demands(records, options);
  const size_t made = demands.Made();
  SuggestionMerger to_make(records, production, kStartDate, kFinishDate, kProductionMaster, made, keys, options);
  SuggestionMerger to_buy(records, purchases, kOrderDate, kDueDate, kPurchaseMaster, demands.Count() - made, keys,
                          options);
  const auto write = [&](bool is_complete) {
    // The tree rows that made a suggestion show its kind.
    std::array<int, kKinds.size()> texts;  ///< of the kinds, in the records' texts
    texts.fill(TreeRecord::kNone);
    const auto show_kind = [&](int at, size_t kind) {
      TreeRecord& row = records.rows[at];
      if (row.document_kind != TreeRecord::kNone && records.Text(row.document_kind) == *kKinds[kind]) return;
      int& text = texts[kind];
      if (text == TreeRecord::kNone) {
        text = static_cast<int>(records.texts.size());
        records.texts.push_back(*kKinds[kind]);
      }
      row.document_kind = text;
      row.is_changed = true;
    };
    to_make.ForEachNew(show_kind);
    to_buy.ForEachNew(show_kind);
    to_make.ForgetKeys();
    to_buy.ForgetKeys();
    write_tree();
    // The new rows of the two sheets are made side by side, each sheet's in its own texts, from a tree that both only
    // read; where no thread can be had, production's are made when they are waited for. What either raises is raised as
    // if they had been made one after the other, production first: the purchases are not written once production fails.
    std::future<void> making = std::async([&] { to_make.MakeNew(tree); });
    std::exception_ptr buying_failed;
    try {
      to_buy.MakeNew(tree);
    } catch (...) {
      buying_failed = std::current_exception();
    }
    making.get();
    to_make.Write(tree, is_complete);
    if (buying_failed) std::rethrow_exception(buying_failed);
    to_buy.Write(tree, is_complete);
  };
  const size_t outsourced = KindAt(kOutsourcingOrderKind), manufactured = KindAt(kManufacturingOrderKind),
               bought = KindAt(options.requests_first ? kPurchaseRequestKind : kPurchaseOrderKind);
  try {
    demands.ForEach(keys, [&](const Demand& demand) {
      const auto material = [&] { return records.Code(records.rows[demand.record]); };
      const size_t kind = demand.is_made ? (demand.is_outsourced ? outsourced : manufactured) : bought;
      if (demand.is_made) {
        to_make.Take(demand, kind, [&](MasterTexts& texts) { texts = ProductionMaster(material(), data, options); });
      } else {
        to_buy.Take(demand, kind, [&](MasterTexts& texts) { FillPurchaseMaster(texts, purchases, material(), data); });
      }
    });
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
