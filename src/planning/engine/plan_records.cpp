#include "planning/engine/plan_records.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "planning/engine/quantities.h"
#include "platform/core/date_time.h"
#include "platform/core/exception.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

using enum Col;

constexpr int kFractionDecimals = 8;

constexpr Col kColOfFigure[] = {kUsage, kLoss, kHandedDown, kSuggested, kRequired, kAvailable, kTaken, kNet};
static_assert(std::size(kColOfFigure) == size_t(Figure::kCount));

/// The texts of a sheet's cells as small numbers, equal for equal texts; a number cell and a text cell that show the
/// same text have two ids but one number. Each id is looked up once.
class TextNumbers {
 public:
  explicit TextNumbers(const Sheet& sheet) : sheet_(sheet), of_id_(sheet.TextIdLimit(), -1) {}

  int Of(Col col, int row) {
    int& number = of_id_[sheet_.TextId(col, row)];
    if (number < 0) number = of_text_.try_emplace(sheet_.Text(col, row), int(of_text_.size())).first->second;
    return number;
  }
  /// What is known of a text by its number, made the first time that it is asked for.
  template <class Value, class Make>
  static const Value& Known(std::vector<std::optional<Value>>& known, int number, Make make) {
    if (number >= std::ssize(known)) known.resize(number + 1);
    if (!known[number]) known[number] = make();
    return *known[number];
  }

 private:
  const Sheet& sheet_;
  std::vector<int> of_id_;
  std::unordered_map<QString, int> of_text_;
};

struct NumbersHash {
  template <size_t kCount>
  size_t operator()(const std::array<int, kCount>& numbers) const {
    size_t hash = 0;
    for (const int number : numbers) hash = hash * 1'000'003 ^ size_t(number);
    return hash;
  }
};
template <size_t kCount>
using Interned = std::unordered_map<std::array<int, kCount>, int, NumbersHash>;

/// A row's texts by column, by their numbers, looked up once per distinct set.
template <size_t kCount, class Add>
int Intern(Interned<kCount>& known, const std::array<int, kCount>& numbers, Add add) {
  const auto found = known.find(numbers);
  if (found != known.end()) return found->second;
  const int added = add();
  known.emplace(numbers, added);
  return added;
}

int DayOf(const QString& text) {
  if (text.isEmpty()) return 0;
  return int(TryStrToDateTime(text).value_or(0));
}

bool IsWhole(long double value) { return value == std::trunc(value); }

/// RoundTo, which leaves a whole number as it is: most quantities of a tree are whole, and a tree has millions.
long double Rounded(long double value, int decimals) {
  // Below this a whole number times the power of ten is exact, and so is RoundTo's way back.
  constexpr long double kWholeKept = 1e7L;
  const bool stays =
      decimals >= 0 && decimals <= kFractionDecimals && value != 0 && IsWhole(value) && std::fabs(value) < kWholeKept;
  return stays ? value : RoundTo(value, decimals);
}

const QString& OfLineText(const RowLine& line, Figure figure) {
  switch (figure) {
    case Figure::kRequired: return line.order_quantity;
    case Figure::kTaken: return line.taken;
    default: return line.make_quantity;
  }
}

}  // namespace

Amount Amount::OfQuantity(long double quantity) {
  if (std::fabs(quantity) < kNearlyZero) return {};
  return {Rounded(quantity, kFractionDecimals), 1, Shown::kQuantity};
}

Amount Amount::OfDecimal(long double quantity, int decimals) {
  return {Rounded(quantity, decimals), 1, Shown::kDecimal};
}

Amount Amount::OfFraction(const tdFraction& quantity) {
  if (quantity.Numerator() == 0) return {};
  const long double value = quantity.Value();
  // Only a quotient that is whole to ten decimals is divided.
  if (quantity.Denominator() == 1 || IsWhole(value) || IsWhole(RoundTo(value, 10))) {
    return {Rounded(value, kFractionDecimals), 1, Shown::kFraction};
  }
  return {Rounded(quantity.Numerator(), kFractionDecimals), Rounded(quantity.Denominator(), kFractionDecimals),
          Shown::kFraction};
}

Amount Amount::OfText(const QString& text) {
  if (text.isEmpty()) return {};
  return {QuantityOf(text), 1, Shown::kAsRead};
}

QString TextOf(const Amount& amount, int decimals) {
  switch (amount.shown) {
    case Shown::kQuantity: return DecimalText(amount.value, kFractionDecimals);
    case Shown::kDecimal: return DecimalText(amount.value, decimals);
    case Shown::kFraction:
      if (amount.below == 1) return DecimalText(amount.value, kFractionDecimals);
      return DecimalText(amount.value, kFractionDecimals) + u'/' + DecimalText(amount.below, kFractionDecimals);
    default: return {};
  }
}

Amount RoundedToPack(const Amount& wanted, long double pack) {
  if (wanted.IsBlank() || pack <= 0) return wanted;
  const long double quantity = wanted.Quantity();
  const long double packs = std::ceil(quantity / pack);
  // In binary, 2.7 / 0.9 is a hair above 3.
  const bool one_fewer_suffices = AsInCell((packs - 1) * pack) >= AsInCell(quantity);
  return Amount::OfQuantity((packs - one_fewer_suffices) * pack);
}

TreeRecord* TreeRows::NewSlot() {
  if (end_ == blocks_.size() * kBlockRows) blocks_.emplace_back(std::allocator<TreeRecord>().allocate(kBlockRows));
  return &Slot(end_++);
}

void TreeRows::pop_front() {
  if (++first_ % kBlockRows == 0) blocks_[first_ / kBlockRows - 1].reset();
  if (!empty()) return;
  blocks_.clear();
  first_ = end_ = 0;
}

TreeRows::iterator TreeRows::insert(const_iterator at, const TreeRecord& row) {
  const size_t place = size_t(at - cbegin());
  push_back(row);
  for (size_t each = size() - 1; each > place; --each) (*this)[each] = (*this)[each - 1];
  (*this)[place] = row;
  return begin() + std::ptrdiff_t(place);
}

TreeRows::iterator TreeRows::erase(const_iterator at) {
  const size_t place = size_t(at - cbegin());
  for (size_t each = place; each + 1 < size(); ++each) (*this)[each] = (*this)[each + 1];
  --end_;
  return begin() + std::ptrdiff_t(place);
}

int PlanRecords::BranchEnd(int row) const {
  int end = row + 1;
  for (const int level = rows[row].level; end < std::ssize(rows) && rows[end].level > level;) ++end;
  return end;
}

int PlanRecords::MaterialOf(const QString& code) {
  const auto [number, is_new] = codes_.Number(BytesOf(code));
  if (!is_new) return materials_[size_t(number)];
  const int material = int(materials.size());
  materials_.push_back(material);
  const auto [upper, is_new_upper] = upper_codes_.Number(BytesOf(UpperCase(code)));
  if (is_new_upper) identities_.push_back(material);
  materials.push_back({.code = code, .identity = identities_[size_t(upper)]});
  return material;
}

const QString& PlanRecords::Text(int index) const {
  static const QString kNothing;
  return index == TreeRecord::kNone ? kNothing : texts[index];
}

PlanRecords ReadTree(const Sheet& tree) {
  PlanRecords records;
  // Row 0 of the records stands for the header row, so that both count alike.
  records.rows.emplace_back();
  records.materials.push_back({});
  records.masters.emplace_back();
  records.lines.emplace_back();
  records.usages.emplace_back();
  // Rows repeat the texts of their material, line and usage: each distinct text is read once.
  TextNumbers numbers(tree);
  Interned<8> masters;
  Interned<3> figures;
  Interned<5> lines;
  Interned<2> usages;
  std::vector<std::optional<int>> materials, texts, days;
  std::vector<std::optional<long double>> quantities;
  const auto text_index = [&](Col col, int row) {
    if (tree.IsBlank(col, row)) return int(TreeRecord::kNone);
    return TextNumbers::Known(texts, numbers.Of(col, row), [&] {
      records.texts.push_back(tree.Text(col, row));
      return int(records.texts.size()) - 1;
    });
  };
  records.read_texts.resize(tree.End());
  for (int row = 1; row < tree.End(); ++row) {
    const auto numbers_of = [&](auto... cols) { return std::array{numbers.Of(cols, row)...}; };
    TreeRecord& record = records.rows.emplace_back();
    record.source_row = row;
    const size_t known_materials = records.materials.size();
    record.material = TextNumbers::Known(materials, numbers.Of(kMaterial, row),
                                         [&] { return records.MaterialOf(tree.Text(kMaterial, row)); });
    const bool is_new_material = records.materials.size() > known_materials;
    record.master =
        Intern(masters, numbers_of(kName, kUnit, kSource, kOrigin, kSupplier, kLeadTime, kPack, kSafetyStock), [&] {
          const auto text = [&](Col col) { return tree.Text(col, row); };
          const QString pack = text(kPack), safety_stock = text(kSafetyStock), lead_time = text(kLeadTime);
          records.masters.push_back({text(kName), text(kUnit), text(kSource), text(kOrigin), text(kSupplier), lead_time,
                                     pack, safety_stock, QuantityOf(pack), QuantityOf(safety_stock),
                                     int(QuantityOf(lead_time))});
          return int(records.masters.size()) - 1;
        });
    if (is_new_material) records.materials[record.material].master = record.master;
    if (!(tree.IsBlank(kStock, row) && tree.IsBlank(kInTransit, row) && tree.IsBlank(kReserved, row))) {
      record.figures = Intern(figures, numbers_of(kStock, kInTransit, kReserved), [&] {
        const QString stock = tree.Text(kStock, row), in_transit = tree.Text(kInTransit, row),
                      reserved = tree.Text(kReserved, row);
        records.figures.push_back(
            {stock, in_transit, reserved, QuantityOf(stock) + QuantityOf(in_transit) - QuantityOf(reserved)});
        return int(records.figures.size()) - 1;
      });
    }
    record.line = Intern(lines, numbers_of(kOrder, kTopProduct, kTopName, kTopUnit, kTopQuantity), [&] {
      records.lines.push_back({.order = tree.Text(kOrder, row),
                               .product = tree.Text(kTopProduct, row),
                               .name = tree.Text(kTopName, row),
                               .unit = tree.Text(kTopUnit, row),
                               .quantity = tree.Text(kTopQuantity, row)});
      return int(records.lines.size()) - 1;
    });
    record.usage = Intern(usages, numbers_of(kUnitUsage, kUnitLoss), [&] {
      records.usages.push_back({.usage_text = tree.Text(kUnitUsage, row), .loss_text = tree.Text(kUnitLoss, row)});
      // A text that is no quantity raises only when a branch is netted with it.
      try {
        records.usages.back().usage = ParseFraction(records.usages.back().usage_text);
        records.usages.back().loss = ParseFraction(records.usages.back().loss_text);
      } catch (const EConvertError&) {
      }
      return int(records.usages.size()) - 1;
    });
    record.bom = text_index(kBom, row);
    record.document_kind = text_index(kDocumentKind, row);
    const auto day = [&](Col col) {
      return TextNumbers::Known(days, numbers.Of(col, row), [&] { return DayOf(tree.Text(col, row)); });
    };
    record.order_day = day(kOrderDate);
    record.due_day = day(kDueDate);
    record.level = short(tree.Level(row));
    record.is_substitute = !tree.IsBlank(kSubstituteMark, row);
    record.is_reserved = !tree.IsBlank(kReservationMark, row);
    for (size_t figure = 0; figure < std::size(kColOfFigure); ++figure) {
      const Col col = kColOfFigure[figure];
      if (tree.IsBlank(col, row)) continue;
      const long double quantity =
          TextNumbers::Known(quantities, numbers.Of(col, row), [&] { return QuantityOf(tree.Text(col, row)); });
      record.Put(Figure(figure), {quantity, 1, Shown::kAsRead});
      records.read_texts[row][figure] = text_index(col, row);
    }
  }
  return records;
}

namespace {

/// Makes the texts of the rows' cells, each date and level once.
class RowTexts {
 public:
  RowTexts(const PlanRecords& records, const AnalysisOptions& options) : records_(records), options_(options) {}

  /// Of every column that the records keep; the others stay as they are.
  void OfRow(const TreeRecord& row, std::array<QString, size_t(kCount)>& texts);
  /// Of one column that is not a figure's.
  QString Of(const TreeRecord& row, Col col);
  QString OfFigure(const TreeRecord& row, Figure figure);
  /// Before the figures of another row.
  void ForgetFigures() { shown_count_ = 0; }

 private:
  const QString& DateText(int day) {
    auto [text, is_new] = dates_.try_emplace(day);
    if (is_new && day != 0) text->second = DateToStr(day);
    return text->second;
  }
  const QString& LevelText(int level) {
    while (int(levels_.size()) <= level) levels_.push_back(IntToStr(levels_.size()));
    return levels_[level];
  }

  /// A row's figures are often equal, and then show the same text.
  QString FigureText(const Amount& amount) {
    for (int at = 0; at < shown_count_; ++at) {
      const Amount& known = shown_[at].first;
      if (known.value == amount.value && known.below == amount.below && known.shown == amount.shown) {
        return shown_[at].second;
      }
    }
    // Quantities recur all over a tree.
    const Key key{amount.value, amount.below, amount.shown};
    auto [known, is_new] = texts_.try_emplace(key);
    if (is_new) known->second = TextOf(amount, options_.decimals);
    if (shown_count_ < int(shown_.size())) shown_[shown_count_++] = {amount, known->second};
    return known->second;
  }

  struct Key {
    long double value, below;
    Shown shown;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      // Equal numbers are equal as doubles, which hash quicker.
      return std::hash<double>()(double(key.value)) * 31 + std::hash<double>()(double(key.below)) + size_t(key.shown);
    }
  };
  std::unordered_map<Key, QString, KeyHash> texts_;

  const PlanRecords& records_;
  const AnalysisOptions& options_;
  std::unordered_map<int, QString> dates_;
  std::vector<QString> levels_;
  std::array<std::pair<Amount, QString>, size_t(Figure::kCount)> shown_;
  int shown_count_ = 0;
};

void RowTexts::OfRow(const TreeRecord& row, std::array<QString, size_t(kCount)>& texts) {
  for (size_t col = 0; col < texts.size(); ++col) texts[col] = Of(row, Col(col));
  shown_count_ = 0;
  for (size_t at = 0; at < std::size(kColOfFigure); ++at) texts[size_t(kColOfFigure[at])] = OfFigure(row, Figure(at));
}

QString RowTexts::OfFigure(const TreeRecord& row, Figure figure) {
  if (row.IsBlank(figure)) return {};
  const Amount amount = row.Get(figure);
  if (amount.shown == Shown::kOfLine) return OfLineText(records_.Line(row), figure);
  if (amount.shown == Shown::kAsRead) return records_.ReadText(row, figure);
  return FigureText(amount);
}

QString RowTexts::Of(const TreeRecord& row, Col col) {
  const RowMaster& master = records_.Master(row);
  const RowLine& line = records_.Line(row);
  const auto figures = [&](QString RowFigures::*text) {
    return row.figures == TreeRecord::kNone ? QString() : records_.figures[row.figures].*text;
  };
  switch (col) {
    case kLevel: return row.level >= 0 ? LevelText(row.level) : IntToStr(row.level);
    case kOrder: return line.order;
    case kTopProduct: return line.product;
    case kTopName: return line.name;
    case kTopUnit: return line.unit;
    case kTopQuantity: return line.quantity;
    case kMaterial: return records_.Code(row);
    case kName: return master.name;
    case kUnit: return master.unit;
    case kLeadTime: return master.lead_time;
    case kPack: return master.pack;
    case kSafetyStock: return master.safety_stock;
    case kOrigin: return master.origin;
    case kSource: return master.source;
    case kSupplier: return master.supplier;
    case kBom: return records_.Text(row.bom);
    case kUnitUsage: return records_.usages[row.usage].usage_text;
    case kUnitLoss: return records_.usages[row.usage].loss_text;
    case kStock: return figures(&RowFigures::stock);
    case kInTransit: return figures(&RowFigures::in_transit);
    case kReserved: return figures(&RowFigures::reserved);
    case kOrderDate: return DateText(row.order_day);
    case kDueDate: return DateText(row.due_day);
    case kSubstituteMark: return row.is_substitute ? QStringLiteral("Y") : QString();
    case kReservationMark: return row.is_reserved ? QStringLiteral("V") : QString();
    case kDocumentKind: return records_.Text(row.document_kind);
    default: return {};
  }
}

}  // namespace

std::optional<NumberForm> NumberFormOf(const Amount& amount, int decimals) {
  switch (amount.shown) {
    case Shown::kQuantity: return NumberForm::Decimals(kFractionDecimals);
    case Shown::kDecimal: return NumberForm::Decimals(decimals);
    case Shown::kFraction:
      if (amount.below == 1) return NumberForm::Decimals(kFractionDecimals);
      return std::nullopt;
    default: return std::nullopt;
  }
}

namespace {

const std::array<std::uint64_t, 2> kOneKey = PackedNumber(1).Key();

/// The decimals of the number cell that shows the row's figure as NumberFormOf has it, told without loading the
/// figure's numbers, which most cells of a tree need; -1 for a text cell.
int NumberDecimalsOf(const TreeRecord& row, size_t at, int decimals) {
  switch (row.shown[at]) {
    case Shown::kQuantity: return kFractionDecimals;
    case Shown::kDecimal: return NumberForm::Decimals(decimals).decimals;
    case Shown::kFraction: {
      if (at >= row.belows.size()) return kFractionDecimals;
      const std::array<std::uint64_t, 2> below = row.belows[at].Key();
      return below[0] == kOneKey[0] && below[1] == kOneKey[1] ? kFractionDecimals : -1;
    }
    default: return -1;
  }
}

}  // namespace

QString CellText(const PlanRecords& records, const TreeRecord& row, Col col, const AnalysisOptions& options) {
  std::array<QString, size_t(kCount)> texts;
  RowTexts(records, options).OfRow(row, texts);
  return texts[size_t(col)];
}

namespace {

/// The tree's rows after a run, as the grid shows them until they are written: each row keeps, for each group of
/// columns that rows repeat together, which of the group's distinct id lists it shows, and the ids of its material and
/// its figures. A row costs a fraction of its cells, and its cells are made only for a row that is edited.
class TreeCells final : public RowSource {
 public:
  /// Keep the rows' keys in WriteTree in step.
  static constexpr std::array<std::initializer_list<Col>, 6> kGroups = {{
      {kName, kUnit, kSource, kOrigin, kSupplier, kLeadTime, kPack, kSafetyStock},
      {kOrder, kTopProduct, kTopName, kTopUnit, kTopQuantity},
      {kUnitUsage, kUnitLoss, kBom},
      {kStock, kInTransit, kReserved},
      {kOrderDate, kDueDate},
      {kLevel, kSubstituteMark, kReservationMark, kDocumentKind},
  }};

  struct Row {
    std::array<std::uint32_t, kGroups.size()> groups;  ///< the first of the list's ids in the group's ids
    TextPool::Id code;
    std::array<TextPool::Id, size_t(Figure::kCount)> figures;
  };

  explicit TreeCells(const Sheet& tree) {
    // Where each of the grid's columns is found in a row.
    const auto place = [&](Col col, Slot slot) {
      const int position = tree.Position(col);
      if (position < 0) return;
      if (position >= std::ssize(slots_)) slots_.resize(position + 1);
      slots_[position] = slot;
    };
    for (std::uint8_t group = 0; group < kGroups.size(); ++group) {
      for (std::uint8_t at = 0; const Col col : kGroups[group]) place(col, {Slot::kGroup, group, at++});
    }
    place(kMaterial, {Slot::kCode, 0, 0});
    for (std::uint8_t at = 0; at < std::size(kColOfFigure); ++at) place(kColOfFigure[at], {Slot::kFigure, at, 0});
  }

  void Ids(int index, std::span<const int> cols, std::span<TextPool::Id> ids) const override {
    const Row& row = RowAt(index);
    for (size_t at = 0; at < cols.size(); ++at) ids[at] = IdOf(row, SlotOf(cols[at]));
  }
  TextPool::Id Id(int index, int col) const override { return IdOf(RowAt(index), SlotOf(col)); }
  void ColumnIds(int first_index, int col, std::span<TextPool::Id> ids) const override {
    const Slot slot = SlotOf(col);
    for (size_t at = 0; at < ids.size(); ++at) ids[at] = IdOf(RowAt(first_index + static_cast<int>(at)), slot);
  }
  std::unique_ptr<Columns> Prepare(std::span<const int> cols) const override {
    auto prepared = std::make_unique<Slots>(cols);
    for (size_t at = 0; const int col : cols) {
      const Slot slot = SlotOf(col);
      prepared->by_kind[slot.kind].push_back({slot, at++});
    }
    return prepared;
  }
  void PreparedIds(int index, const Columns& cols, std::span<TextPool::Id> ids) const override {
    // Each kind of column in a loop of its own, which a row of a new suggestion reads without a branch.
    const Row& row = RowAt(index);
    const auto& by_kind = static_cast<const Slots&>(cols).by_kind;
    for (const auto& [slot, at] : by_kind[Slot::kNone]) ids[at] = 0;
    for (const auto& [slot, at] : by_kind[Slot::kGroup]) {
      ids[at] = group_ids_[slot.which][row.groups[slot.which] + slot.at];
    }
    for (const auto& [slot, at] : by_kind[Slot::kCode]) ids[at] = row.code;
    for (const auto& [slot, at] : by_kind[Slot::kFigure]) ids[at] = row.figures[slot.which];
  }
  int Width() const override { return static_cast<int>(slots_.size()); }
  void LetGo(CellStore& store) override {
    for (const TextPool::Id id : held_) store.LetGo(id);
    held_.clear();
  }

  /// Behind the last row.
  Row& Add() {
    if (count_ % kBlockRows == 0) blocks_.push_back(std::make_unique_for_overwrite<Row[]>(kBlockRows));
    return blocks_.back()[count_++ % kBlockRows];
  }
  int Count() const { return static_cast<int>(count_); }
  /// Of each group, the lists of ids one after the other.
  std::vector<TextPool::Id>& GroupIds(size_t group) { return group_ids_[group]; }
  /// What the rows show, which this holds until the store lets it go.
  std::vector<TextPool::Id>& Held() { return held_; }

 private:
  struct Slot {
    enum Kind : std::uint8_t { kNone, kGroup, kCode, kFigure } kind = kNone;
    std::uint8_t which = 0;  ///< the group, or the figure
    std::uint8_t at = 0;     ///< in the group
  };

  /// In blocks from the heap, which take the place of the records that go as the rows come.
  static constexpr size_t kBlockRows = 1024;

  /// The slots of a list of columns, found once for all the rows that are read in them, by their kind, each with its
  /// place in the list.
  struct Slots final : Columns {
    using Columns::Columns;
    std::array<std::vector<std::pair<Slot, size_t>>, Slot::kFigure + 1> by_kind;
  };

  Slot SlotOf(int col) const { return col >= 0 && col < std::ssize(slots_) ? slots_[col] : Slot(); }
  const Row& RowAt(int index) const { return blocks_[size_t(index) / kBlockRows][size_t(index) % kBlockRows]; }
  TextPool::Id IdOf(const Row& row, Slot slot) const {
    switch (slot.kind) {
      case Slot::kNone: return 0;
      case Slot::kGroup: return group_ids_[slot.which][row.groups[slot.which] + slot.at];
      case Slot::kCode: return row.code;
      case Slot::kFigure: return row.figures[slot.which];
    }
    return 0;
  }

  std::vector<Slot> slots_;  ///< by the grid's position
  std::vector<std::unique_ptr<Row[]>> blocks_;
  size_t count_ = 0;
  std::array<std::vector<TextPool::Id>, kGroups.size()> group_ids_;
  std::vector<TextPool::Id> held_;
};

/// The id held for each number shown with so many decimals, in open slots: most cells of a tree look one up. Numbers
/// are told apart by the bytes that the records keep them in, which is quicker than to load them. A slot takes 16 bytes
/// where a number does not need more than ten, since a large tree has very many of them.
class NumberIds {
 public:
  /// The id of the number, which `hold` gives the first time.
  TextPool::Id Of(const PackedNumber& value, int decimals, const std::invocable auto& hold) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const std::array<std::uint64_t, 2> key = value.Key();
    Slot& slot = Find(key, std::uint8_t(decimals));
    if (!slot.is_taken) {
      slot = {.low = key[0], .id = hold(), .high = High(key[1]), .decimals = std::uint8_t(decimals), .is_taken = true};
      ++count_;
    }
    return slot.id;
  }

 private:
  /// The key's second word holds no more than the sign and exponent of a number in ten bytes, or nothing.
  using High = std::conditional_t<sizeof(PackedNumber) <= 10, std::uint16_t, std::uint64_t>;
  struct Slot {
    std::uint64_t low = 0;
    TextPool::Id id = 0;
    High high = 0;
    std::uint8_t decimals = 0;
    bool is_taken = false;
  };
  static_assert(sizeof(PackedNumber) > 10 || sizeof(Slot) == 16);

  Slot& Find(const std::array<std::uint64_t, 2>& key, std::uint8_t decimals) {
    // The high bits of the product mix them all. Round numbers have only the high bits of their significand, so the
    // exponent goes into the low ones.
    const std::uint64_t bits = (key[0] ^ key[1] ^ std::uint64_t(decimals) << 20) * 0x9E3779B97F4A7C15;
    const size_t mask = slots_.size() - 1;
    for (size_t at = size_t(bits >> (64 - std::countr_zero(slots_.size())));; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (!slot.is_taken || (slot.low == key[0] && slot.high == key[1] && slot.decimals == decimals)) return slot;
    }
  }
  void Grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(2 * slots_.size()));
    for (const Slot& slot : old) {
      if (slot.is_taken) Find({slot.low, slot.high}, slot.decimals) = slot;
    }
  }

  std::vector<Slot> slots_ = std::vector<Slot>(16);  // small, so that every tree of a test makes it grow
  size_t count_ = 0;
};

/// Records that took this much go back to the system once they are written.
constexpr size_t kLargeRecordBytes = size_t(16) << 20;

}  // namespace

void WriteTree(PlanRecords&& records, Sheet& tree, const AnalysisOptions& options) {
  // The grid shows the rows from ids that it holds once for each text and number that rows repeat: those of a
  // material, an order line, a usage, the stock figures, the dates and the level, each looked up on its first row.
  struct Group {
    std::unordered_map<qint64, std::uint32_t> lists = {};  ///< by key, the first of the list's ids
    /// Of a group keyed by a record's index, from kNone on, in place of `lists`.
    std::vector<std::uint32_t> by_index = {};
    /// Neighbouring rows share most of their groups: those of an order line, its dates, a level.
    qint64 last_key = 0;
    std::uint32_t last_list = ~std::uint32_t(0);
  };
  if (records.rows.empty()) return;
  const size_t record_bytes = records.rows.size() * sizeof(TreeRecord);
  const auto cells = std::make_shared<TreeCells>(tree);
  std::vector<TextPool::Id>& held = cells->Held();
  // Whatever fails, the store that holds them gets them back.
  struct LetGo {
    Sheet& tree;
    std::vector<TextPool::Id>& held;
    bool is_handed_over = false;
    ~LetGo() {
      if (is_handed_over) return;
      for (const TextPool::Id id : held) tree.LetGo(id);
    }
  } let_go{tree, held};
  std::array<Group, TreeCells::kGroups.size()> groups;
  constexpr std::uint32_t kNoList = ~std::uint32_t(0);
  // The groups of a material, an order line and the stock figures, whose keys are their records' indexes.
  groups[0].by_index.assign(records.masters.size() + 1, kNoList);
  groups[1].by_index.assign(records.lines.size() + 1, kNoList);
  groups[3].by_index.assign(records.figures.size() + 1, kNoList);
  const auto hold = [&](auto&&... what) { return held.emplace_back(tree.Hold(what...)); };
  constexpr TextPool::Id kUnknown = ~TextPool::Id(0);
  std::vector<TextPool::Id> codes(records.materials.size(), kUnknown);
  NumberIds numbers;
  std::unordered_map<QString, TextPool::Id> own_texts;  ///< of fractions and lines' figures
  const auto pair = [](int high, int low) { return qint64(high) << 32 | quint32(low); };
  RowTexts row_texts(records, options);
  std::array<bool, std::size(kColOfFigure)> shows_figure;
  for (size_t at = 0; at < shows_figure.size(); ++at) shows_figure[at] = tree.Has(kColOfFigure[at]);
  // Each record goes as soon as its row is made, which a large tree needs to stay within its memory.
  for (records.rows.pop_front(); !records.rows.empty(); records.rows.pop_front()) {
    const TreeRecord& record = records.rows.front();
    TreeCells::Row& row = cells->Add();
    const qint64 keys[] = {record.master, record.line, pair(record.usage, record.bom), record.figures,
                           pair(record.order_day, record.due_day),
                           // The level with the marks and the document kind, each of which has few values.
                           qint64(record.level) << 40 | qint64(record.is_substitute) << 32 |
                               qint64(record.is_reserved) << 33 | quint32(record.document_kind)};
    TextPool::Id& code = codes[record.material];
    if (code == kUnknown) code = hold(records.Code(record));
    row.code = code;
    for (size_t at = 0; at < groups.size(); ++at) {
      Group& group = groups[at];
      if (group.last_list == kNoList || group.last_key != keys[at]) {
        std::vector<TextPool::Id>& lists = cells->GroupIds(at);
        std::uint32_t* list;
        if (group.by_index.empty()) {
          list = &group.lists.try_emplace(keys[at], kNoList).first->second;
        } else {
          list = &group.by_index[size_t(keys[at] - TreeRecord::kNone)];
        }
        if (*list == kNoList) {
          *list = std::uint32_t(lists.size());
          for (const Col col : TreeCells::kGroups[at]) {
            const QString text = tree.Has(col) ? row_texts.Of(record, col) : QString();
            lists.push_back(text.isEmpty() ? 0 : held.emplace_back(tree.HoldShown(col, text)));
          }
        }
        group.last_key = keys[at];
        group.last_list = *list;
      }
      row.groups[at] = group.last_list;
    }
    row_texts.ForgetFigures();
    for (size_t at = 0; at < std::size(kColOfFigure); ++at) {
      TextPool::Id& id = row.figures[at];
      id = 0;
      const Shown shown = record.shown[at];
      if (shown == Shown::kBlank || !shows_figure[at]) continue;
      // A decimal cell keeps its number and makes its text when it is read; a fraction and a line's text stay texts.
      const int decimals = NumberDecimalsOf(record, at, options.decimals);
      if (decimals >= 0) {
        id = numbers.Of(record.values[at], decimals, [&] {
          return hold(static_cast<long double>(record.values[at]), NumberForm::Decimals(decimals));
        });
      } else if (const QString text = row_texts.OfFigure(record, Figure(at)); !text.isEmpty()) {
        auto [own, is_new] = own_texts.try_emplace(text, 0);
        if (is_new) own->second = held.emplace_back(tree.HoldShown(kColOfFigure[at], text));
        id = own->second;
      }
    }
  }
#ifdef __GLIBC__
  // The records' blocks lie among what stays, so the heap cannot shrink by itself: a large tree would keep the hundreds
  // of megabytes that they took while the grids, mostly in blocks of their own, take as much again. Pages given back
  // are faulted in again when they are taken, which only a large tree is worth.
  if (record_bytes >= kLargeRecordBytes) malloc_trim(0);
#endif
  tree.AppendSourced(cells->Count(), cells);
  let_go.is_handed_over = true;
  records = {};
}

void WriteChanges(const PlanRecords& records, Sheet& tree, const AnalysisOptions& options) {
  // The rows that went, from the last, and then the new ones, from the first: each then finds its place.
  std::vector<bool> is_kept(tree.End(), false);
  for (const TreeRecord& record : records.rows) {
    if (record.source_row > 0) is_kept[record.source_row] = true;
  }
  for (int row = tree.End() - 1; row >= 1; --row) {
    if (!is_kept[row]) tree.Remove(row);
  }
  RowTexts row_texts(records, options);
  std::array<QString, size_t(kCount)> texts;
  for (int row = 1; row < std::ssize(records.rows); ++row) {
    const TreeRecord& record = records.rows[row];
    if (record.source_row == 0) {
      tree.Insert(row);
      row_texts.OfRow(record, texts);
      tree.SetRow(row, texts);
      continue;
    }
    if (!record.is_changed) continue;
    row_texts.OfRow(record, texts);
    const auto update = [&](Col col) {
      if (tree.Text(col, row) != texts[size_t(col)]) tree.Set(col, row, texts[size_t(col)]);
    };
    for (size_t at = 0; at < std::size(kColOfFigure); ++at) {
      if (record.shown[at] != Shown::kAsRead) update(kColOfFigure[at]);
    }
    for (const Col col : {kStock, kInTransit, kReserved}) update(col);
    if (record.document_kind != TreeRecord::kNone) update(kDocumentKind);
  }
}

}  // namespace pelmora
