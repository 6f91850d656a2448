// The requirement tree as the engine works on it: plain records, with materials by index and quantities as numbers.
//
// A run fills them from the order lines and the BOMs, nets them, and writes the tree grid once at the end. A tree that
// was loaded or edited by hand is read back into records before a branch is netted again, and only what changed goes
// back into its cells.
//
// Every quantity keeps the form in which its cell shows it, and its number is exactly what that text reads back as:
// where a cell rounds a figure, the record rounds it too, at the same step.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "planning/engine/planning_data.h"
#include "planning/engine/sheet.h"
#include "platform/core/byte_numbers.h"

namespace pelmora {

/// How a quantity's cell shows it.
enum class Shown : uint8_t {
  kBlank,     ///< an empty cell, which reads as 0
  kQuantity,  ///< at eight decimals, as QuantityText writes what is not 0
  kDecimal,   ///< at the analysis's decimals, as DecimalText writes it
  kFraction,  ///< "a/b", or the quotient at eight decimals when there is no denominator
  kOfLine,    ///< the text of the order line's own column, on a product row
  kAsRead,    ///< as the cell showed it when the tree was read back, unchanged since
};

/// A quantity and the form of its text. `value` is what QuantityOf and ParseFraction read from that text: of a
/// fraction, its numerator over `below`.
struct Amount {
  long double value = 0;
  long double below = 1;
  Shown shown = Shown::kBlank;

  bool IsBlank() const { return shown == Shown::kBlank; }
  long double Quantity() const { return QuotientOf(value, below); }
  static long double QuotientOf(long double value, long double below) {
    return below == 1 ? value : below == 0 ? 0 : value / below;
  }
  tdFraction Fraction() const { return {value, below}; }

  /// What QuantityText would show of it, or an empty cell for 0.
  static Amount OfQuantity(long double quantity);
  /// What DecimalText would show of it, also for 0.
  static Amount OfDecimal(long double quantity, int decimals);
  /// What the fraction's ToTextOrEmpty would show of it.
  static Amount OfFraction(const tdFraction& quantity);
  /// What a cell's text reads as, shown kAsRead unless it is empty.
  static Amount OfText(const QString& text);
};

/// The text that an amount shows, unless it is of a line or as read.
QString TextOf(const Amount& amount, int decimals);

/// The form in which a number cell shows the amount as TextOf writes it; none for a fraction, a line's text, a text as
/// read, or a blank.
std::optional<NumberForm> NumberFormOf(const Amount& amount, int decimals);

/// Rounds up to whole packs, as RoundToPack does with texts. Without a quantity, or without a pack above 0, it stays.
Amount RoundedToPack(const Amount& wanted, long double pack);

/// Of a run: each material once, with what every row of it shows.
struct PlanMaterial {
  QString code;      ///< as the BOM or the planner writes it
  int identity = 0;  ///< the first material of the same upper-case code: rows of both net together
  int master = 0;    ///< into PlanRecords::masters
};

/// What a row shows from the material master, which the planner may change in a row of his own.
struct RowMaster {
  QString name, unit, source, origin, supplier, lead_time, pack, safety_stock;
  long double pack_size = 0;        ///< of `pack`
  long double safety_quantity = 0;  ///< of `safety_stock`
  int lead_days = 0;
};

/// Stock, supply and reservations, as a row shows them.
struct RowFigures {
  QString stock, in_transit, reserved;
  long double free = 0;  ///< stock + supply − reservations
};

/// What every row of an order line shows of it, and, on its product row, its quantities.
struct RowLine {
  QString order, product, name, unit, quantity;
  // Of the line's own columns, for its product row.
  QString make_quantity, order_quantity, in_production, stock, reserved, taken;
};

/// The 单位用量 and 单位损耗量 of a BOM line, as the rows show them, and as exact quantities: 0 where a text read back
/// is no quantity.
struct RowUsage {
  QString usage_text, loss_text;
  tdFraction usage, loss;
};

/// The quantities of a row that netting works out.
enum class Figure : uint8_t {
  kUsage,       ///< 用量
  kLoss,        ///< 损耗量
  kHandedDown,  ///< 分析数量
  kSuggested,   ///< 建议量
  kRequired,    ///< 需求量
  kAvailable,   ///< 可用量
  kTaken,       ///< 本次占用量
  kNet,         ///< 净需求量
  kCount
};

/// A long double in the bytes that its value takes: ten of the sixteen that it is given on its own. A large tree keeps
/// millions of them.
class PackedNumber {
 public:
  constexpr PackedNumber() = default;
  // By reference, and copied as bytes: loading and storing a long double costs more than moving it.
  PackedNumber(const long double& value) { std::memcpy(bytes_.data(), &value, kBytes); }
  operator long double() const {
    long double value;
    std::memcpy(&value, bytes_.data(), kBytes);
    return value;
  }
  /// Equal for equal values, and the same for both signs of 0: a key that needs no arithmetic on the value.
  std::array<std::uint64_t, 2> Key() const {
    std::array<std::uint64_t, 2> key{};
    if constexpr (kBytes == 10) {
      // The significand, then sign and exponent: 0 has neither significand nor exponent. Each is loaded as a word of
      // its own, which a large tree does for every cell: bytes copied into the key and read back as one would wait.
      std::uint16_t high;
      std::memcpy(&key[0], bytes_.data(), sizeof(key[0]));
      std::memcpy(&high, bytes_.data() + sizeof(key[0]), sizeof(high));
      key[1] = key[0] == 0 && (high & 0x7FFF) == 0 ? 0 : high;
    } else {
      std::memcpy(key.data(), bytes_.data(), kBytes);
      if (static_cast<long double>(*this) == 0) key = {};
    }
    return key;
  }

 private:
  // The x87 format keeps sign, exponent and significand in its first ten bytes; the rest is padding.
  static constexpr size_t kBytes =
      std::numeric_limits<long double>::digits == 64 && std::endian::native == std::endian::little
          ? 10
          : sizeof(long double);
  std::array<std::byte, kBytes> bytes_{};  ///< all zero for 0
};

/// One row of the requirement tree.
struct TreeRecord {
  static constexpr int kNone = -1;

  int material = 0;           ///< into PlanRecords::materials
  int master = 0;             ///< into PlanRecords::masters
  int figures = kNone;        ///< into PlanRecords::figures; kNone when the row shows none
  int line = 0;               ///< into PlanRecords::lines
  int usage = 0;              ///< into PlanRecords::usages
  int bom = kNone;            ///< into PlanRecords::texts; kNone for a row without a BOM
  int document_kind = kNone;  ///< into PlanRecords::texts; kNone for none
  int order_day = 0;          ///< 下单时间, 0 for none
  int due_day = 0;            ///< 交货时间, 0 for none
  int source_row = 0;         ///< the grid row that it was read from; 0 for a row that the grid lacks
  short level = 0;
  bool is_substitute = false;  ///< 替代料
  bool is_reserved = false;    ///< 占料
  bool is_changed = false;     ///< since it was read back

  std::array<Shown, size_t(Figure::kCount)> shown{};
  std::array<PackedNumber, size_t(Figure::kCount)> values{};
  std::array<PackedNumber, 4> belows = {1, 1, 1, 1};  ///< of the first four figures, which may be fractions

  Amount Get(Figure figure) const {
    const auto at = size_t(figure);
    return {values[at], at < belows.size() ? static_cast<long double>(belows[at]) : 1, shown[at]};
  }
  void Put(Figure figure, const Amount& amount) {
    const auto at = size_t(figure);
    values[at] = amount.value;
    if (at < belows.size()) belows[at] = amount.below;
    shown[at] = amount.shown;
  }
  long double Quantity(Figure figure) const {
    const auto at = size_t(figure);
    return at < belows.size() ? Amount::QuotientOf(values[at], belows[at]) : static_cast<long double>(values[at]);
  }
  bool IsBlank(Figure figure) const { return shown[size_t(figure)] == Shown::kBlank; }
  bool HasBom() const { return bom != kNone; }
};

/// The rows of a tree, kept in blocks of a fixed size: a growing tree is never copied whole, as a large one takes
/// hundreds of megabytes, and a row costs no allocation of its own. A row stays where it is until one before it is
/// inserted or erased.
class TreeRows {
 public:
  static constexpr size_t kBlockRows = 256;

  template <class Row>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TreeRecord;
    using difference_type = std::ptrdiff_t;
    using pointer = Row*;
    using reference = Row&;

    Iterator() = default;
    Iterator(std::conditional_t<std::is_const_v<Row>, const TreeRows*, TreeRows*> rows, difference_type at)
        : rows_(rows), at_(at) {}
    template <class Other>
    requires(std::is_const_v<Row> && !std::is_const_v<Other>) Iterator(const Iterator<Other>& other)
        : rows_(other.rows_), at_(other.at_) {}

    reference operator*() const { return (*rows_)[size_t(at_)]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type offset) const { return *(*this + offset); }
    Iterator& operator++() { return ++at_, *this; }
    Iterator operator++(int) { return {rows_, at_++}; }
    Iterator& operator--() { return --at_, *this; }
    Iterator operator--(int) { return {rows_, at_--}; }
    Iterator& operator+=(difference_type offset) { return at_ += offset, *this; }
    Iterator& operator-=(difference_type offset) { return at_ -= offset, *this; }
    friend Iterator operator+(Iterator each, difference_type offset) { return each += offset; }
    friend Iterator operator+(difference_type offset, Iterator each) { return each += offset; }
    friend Iterator operator-(Iterator each, difference_type offset) { return each -= offset; }
    friend difference_type operator-(const Iterator& end, const Iterator& begin) { return end.at_ - begin.at_; }
    friend bool operator==(const Iterator& one, const Iterator& other) { return one.at_ == other.at_; }
    friend auto operator<=>(const Iterator& one, const Iterator& other) { return one.at_ <=> other.at_; }

   private:
    template <class>
    friend class Iterator;

    std::conditional_t<std::is_const_v<Row>, const TreeRows*, TreeRows*> rows_ = nullptr;
    difference_type at_ = 0;
  };
  using iterator = Iterator<TreeRecord>;
  using const_iterator = Iterator<const TreeRecord>;

  TreeRecord& operator[](size_t at) { return Slot(first_ + at); }
  const TreeRecord& operator[](size_t at) const { return const_cast<TreeRows&>(*this).Slot(first_ + at); }
  size_t size() const { return end_ - first_; }
  bool empty() const { return end_ == first_; }
  TreeRecord& front() { return (*this)[0]; }
  TreeRecord& back() { return (*this)[size() - 1]; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, std::ptrdiff_t(size())}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, std::ptrdiff_t(size())}; }
  const_iterator cbegin() const { return begin(); }

  TreeRecord& emplace_back() { return *std::construct_at(NewSlot()); }
  TreeRecord& push_back(const TreeRecord& row) { return *std::construct_at(NewSlot(), row); }
  /// Lets the first row go, and with it a block that holds no other.
  void pop_front();
  /// Moves the rows from there down by one.
  iterator insert(const_iterator at, const TreeRecord& row);
  /// Moves the rows behind it up by one.
  iterator erase(const_iterator at);

 private:
  /// A block's slots are made into rows as the rows come, and go with the block.
  static_assert(std::is_trivially_destructible_v<TreeRecord>);
  struct FreeBlock {
    void operator()(TreeRecord* block) const { std::allocator<TreeRecord>().deallocate(block, kBlockRows); }
  };

  TreeRecord& Slot(size_t slot) { return blocks_[slot / kBlockRows][slot % kBlockRows]; }
  /// Behind the last row.
  TreeRecord* NewSlot();

  std::vector<std::unique_ptr<TreeRecord[], FreeBlock>> blocks_;
  size_t first_ = 0, end_ = 0;  ///< slots, counted from the start of the first block
};

/// A tree and the tables that its rows point into.
struct PlanRecords {
  TreeRows rows;
  std::vector<PlanMaterial> materials;
  std::vector<RowMaster> masters;
  std::vector<RowFigures> figures;
  std::vector<RowLine> lines;
  std::vector<RowUsage> usages;
  std::vector<QString> texts;
  /// Of a row read back from the tree, by its source_row: of each figure shown kAsRead, its text, into `texts`.
  std::vector<std::array<int, size_t(Figure::kCount)>> read_texts;
  /// Adds a material that it does not know yet, with the master of the table's row 0.
  int MaterialOf(const QString& code);
  /// The identity of the materials whose code is `upper_code` in upper case; -1 when there are none.
  int IdentityOf(const QString& upper_code) const {
    const int number = upper_codes_.Find(BytesOf(upper_code));
    return number < 0 ? -1 : identities_[size_t(number)];
  }
  /// The first row after the descendants of `row`.
  int BranchEnd(int row) const;
  const QString& Code(const TreeRecord& row) const { return materials[row.material].code; }
  int Identity(const TreeRecord& row) const { return materials[row.material].identity; }
  const RowMaster& Master(const TreeRecord& row) const { return masters[row.master]; }
  const RowLine& Line(const TreeRecord& row) const { return lines[row.line]; }
  const QString& Text(int index) const;
  /// The text of a figure shown kAsRead.
  const QString& ReadText(const TreeRecord& row, Figure figure) const {
    return texts[read_texts[row.source_row][size_t(figure)]];
  }

 private:
  // A run meets thousands of codes, each in a table of numbers rather than a map of nodes.
  ByteNumbers codes_, upper_codes_;  ///< by the code as written, and in upper case
  std::vector<int> materials_;       ///< into `materials`, by the number of the code as written
  std::vector<int> identities_;      ///< by the number of the upper-case code
};

/// Reads every row of the tree, with the order lines that its product rows stand for.
PlanRecords ReadTree(const Sheet& tree);

/// Gives an empty tree every row, and lets each record go once its row is made, and the records' tables at the end. The
/// grid shows the rows from the ids that they share, and makes a row's cells only when the row is written.
void WriteTree(PlanRecords&& records, Sheet& tree, const AnalysisOptions& options);

/// Brings a tree that the records were read from up to date with them: rows that they no longer have go, new ones come
/// in their place, and only the cells of changed rows that show something else are written.
void WriteChanges(const PlanRecords& records, Sheet& tree, const AnalysisOptions& options);

/// The text that a row shows in that column; empty for a column that the records do not keep.
QString CellText(const PlanRecords& records, const TreeRecord& row, Col col, const AnalysisOptions& options);

}  // namespace pelmora
