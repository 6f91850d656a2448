#include "planning/engine/sheet.h"

#include <algorithm>

#include "platform/core/number_text.h"

namespace pelmora {
namespace {

/// In the order of Col.
constexpr const char* kHeaders[] = {
    "层级",     "订单号",   "客户",     "产品编号",     "订单数量",   "制造数量",   "成品编号", "成品名称", "成品单位",
    "成品数量", "物料编号", "品名规格", "单位",         "完成周期",   "最小包装",   "安全库存", "物料产地", "物料来源",
    "供应商",   "单价",     "BOM",      "单位用量",     "单位损耗量", "用量",       "损耗量",   "需求量",   "分析数量",
    "库存量",   "在途量",   "在制量",   "已占用量",     "可用量",     "本次占用量", "净需求量", "建议量",   "下单时间",
    "交货时间", "开工时间", "完工时间", "建议制造量",   "完成时间",   "替代料",     "占料",     "单据类型", "单据号",
    "已下单量", "已交数量", "未交数量", "物料订单编号", "备注"};
static_assert(std::size(kHeaders) == size_t(Col::kCount));

}  // namespace

QString HeaderOf(Col col) { return kHeaders[size_t(col)]; }

Sheet::Sheet(GridCells& cells, int end) : cells_(cells), end_(end) {
  for (size_t col = 0; col < positions_.size(); ++col) {
    positions_[col] = cells.FindColumn(kHeaders[col]);
    if (positions_[col] >= 0) placed_.emplace_back(col, positions_[col]);
  }
  std::vector<std::pair<int, size_t>> rising;
  for (const auto& [col, position] : placed_) rising.emplace_back(position, col);
  std::ranges::sort(rising);
  for (const auto& [position, col] : rising) {
    rising_positions_.push_back(position);
    col_at_.push_back(col);
  }
  row_ids_.resize(rising.size());
}

int Sheet::Level(int row) const {
  const QString& text = Peek(Col::kLevel, row);
  return text.size() == 1 ? std::max(text[0].digitValue(), 0) : StrToIntDef(text, 0);
}

int Sheet::BranchEnd(int row) const {
  int end = row + 1;
  for (const int level = Level(row); end < end_ && Level(end) > level;) ++end;
  return end;
}

void Sheet::Copy(std::initializer_list<Col> cols, int row, const Sheet& from, int from_row) {
  if (&from.cells_ != &cells_) {
    for (const Col col : cols) Set(col, row, from.Peek(col, from_row));
    return;
  }
  // Within one grid the text is there already.
  std::array<int, size_t(Col::kCount)> positions;
  size_t count = 0;
  for (const Col col : cols) {
    if (Has(col)) positions[count++] = PositionOf(col);
  }
  cells_.CopyCells(std::span(positions.data(), count), row, from_row);
}

void Sheet::SetRow(int row, const std::array<QString, size_t(Col::kCount)>& texts) {
  std::array<TextPool::Id, size_t(Col::kCount)> ids{};
  for (const auto& [col, position] : placed_) ids[col] = texts[col].isEmpty() ? 0 : HoldShown(Col(col), texts[col]);
  SetRow(row, ids);
  for (const auto& [col, position] : placed_) LetGo(ids[col]);
}

namespace {

/// Whether FloatToStr writes the text's number as the text, told mostly by its digits: at most 15, none leading or
/// trailing, and a point only between them. Below 1 it writes "0" and "0.", then up to three zeros before the digits;
/// any other text below 1 asks FloatToStr, which may write it with an exponent.
bool IsShortestText(const QString& text, long double number) {
  const bool is_negative = text.startsWith(u'-');
  const QStringView digits = QStringView(text).sliced(is_negative ? 1 : 0);
  // In one pass: most figures are short, and a search for the point costs more than the digits.
  qsizetype point = -1, points = 0;
  bool is_plain = true;
  for (qsizetype at = 0; at < digits.size(); ++at) {
    const char16_t c = digits[at].unicode();
    if (c == u'.') {
      point = points++ == 0 ? at : point;
    } else if (c < u'0' || c > u'9') {
      is_plain = false;
    }
  }
  if (is_plain && digits.size() == 1 && digits.front() == u'0' && !is_negative) return true;
  if (is_plain && points == 1 && point == 1 && digits.front() == u'0' && digits.size() > 2 && digits.size() <= 20 &&
      digits.back() != u'0') {
    qsizetype zeros = 0;
    while (digits[2 + zeros] == u'0') ++zeros;
    if (zeros <= 3 && digits.size() - 2 - zeros <= 15) return true;
  }
  if (!is_plain || digits.isEmpty() || digits.front() == u'0' || digits.size() > 16) return FloatToStr(number) == text;
  if (point < 0) return digits.size() <= 15;
  return point > 0 && digits.size() > point + 1 && digits.size() <= 16 && digits.back() != u'0' && points == 1;
}

}  // namespace

TextPool::Id Sheet::HoldShown(Col col, const QString& text) {
  using enum Col;
  static constexpr std::array kFigures = {kOrderQuantity,   kMakeQuantity, kTopQuantity, kPack,       kSafetyStock,
                                          kPrice,           kUnitUsage,    kUnitLoss,    kUsage,      kLoss,
                                          kRequired,        kHandedDown,   kStock,       kInTransit,  kInProduction,
                                          kReserved,        kAvailable,    kTaken,       kNet,        kSuggested,
                                          kSuggestedToMake, kOrdered,      kDelivered,   kUndelivered};
  static constexpr auto kIsFigure = [] {
    std::array<bool, size_t(kCount)> is_figure{};
    for (const Col figure : kFigures) is_figure[size_t(figure)] = true;
    return is_figure;
  }();
  if (kIsFigure[size_t(col)]) {
    if (const std::optional<long double> number = TryStrToFloat(text); number && IsShortestText(text, *number))
      return Hold(*number, NumberForm::Shortest());
  }
  return Hold(text);
}

void Sheet::Set(Col col, int row, const QString& text) {
  if (!Has(col) || (text.isEmpty() && IsBlank(col, row))) return;
  if (text.isEmpty()) return cells_.SetCells(PositionOf(col), row, text);
  const TextPool::Id id = HoldShown(col, text);
  const int position = PositionOf(col);
  cells_.SetRowIds(row, std::span(&position, 1), std::span(&id, 1));
  LetGo(id);
}

void Sheet::SetRow(int row, const std::array<TextPool::Id, size_t(Col::kCount)>& ids) {
  for (size_t at = 0; at < col_at_.size(); ++at) row_ids_[at] = ids[col_at_[at]];
  cells_.SetRowIds(row, rising_positions_, row_ids_);
}

CellStore::ColumnList Sheet::Prepare(std::span<const Col> cols) const {
  std::array<int, size_t(Col::kCount)> positions;
  for (size_t at = 0; at < cols.size(); ++at) positions[at] = PositionOf(cols[at]);
  return cells_.Store().Prepare(std::span(positions.data(), cols.size()));
}

int Sheet::Append() {
  MakeRoomFor(end_);
  return end_++;
}

void Sheet::AppendSourced(int count, std::shared_ptr<RowSource> source) {
  if (count > 0) MakeRoomFor(end_ + count - 1);
  const int first = end_;
  end_ += std::max(count, 0);
  cells_.SetSourcedRows(first, count, std::move(source));
}

/// The ids of each row in the order of the sheet's columns that rows fill, in blocks from the heap, which take the
/// place of what goes while rows come; the ids of the shared columns once for each key, and the row the place of those.
class HeldRows::Rows final : public RowSource {
 public:
  Rows(const Sheet& sheet, std::span<const Col> filled, std::span<const Col> shared, std::uint32_t keys)
      : list_of_key_(keys, kNoList) {
    for (size_t col = 0; col < size_t(Col::kCount); ++col) {
      const int position = sheet.Position(Col(col));
      if (position < 0 || std::ranges::find(filled, Col(col)) == filled.end()) continue;
      if (position >= std::ssize(slots_)) slots_.resize(position + 1, kNone);
      const bool is_shared = std::ranges::find(shared, Col(col)) != shared.end();
      std::vector<size_t>& cols = is_shared ? shared_cols_ : cols_;
      slots_[position] = (is_shared ? kShared : 0) + static_cast<int>(cols.size());
      cols.push_back(col);
    }
    width_ = cols_.size() + (shared_cols_.empty() ? 0 : 1);
  }

  void Ids(int index, std::span<const int> cols, std::span<TextPool::Id> ids) const override {
    const TextPool::Id* row = RowAt(size_t(index));
    for (size_t at = 0; at < cols.size(); ++at) {
      const int slot = cols[at] >= 0 && cols[at] < std::ssize(slots_) ? slots_[cols[at]] : kNone;
      ids[at] = slot < 0 ? 0 : IdAt(row, slot);
    }
  }
  TextPool::Id Id(int index, int col) const override {
    const int slot = col >= 0 && col < std::ssize(slots_) ? slots_[col] : kNone;
    return slot < 0 ? 0 : IdAt(RowAt(size_t(index)), slot);
  }
  void ColumnIds(int first_index, int col, std::span<TextPool::Id> ids) const override {
    const int slot = col >= 0 && col < std::ssize(slots_) ? slots_[col] : kNone;
    for (size_t at = 0; at < ids.size(); ++at) ids[at] = slot < 0 ? 0 : IdAt(RowAt(size_t(first_index) + at), slot);
  }
  int Width() const override { return static_cast<int>(slots_.size()); }
  void LetGo(CellStore& store) override {
    for (const TextPool::Id id : held_) store.LetGo(id);
    held_.clear();
  }

  void Add(const std::array<TextPool::Id, size_t(Col::kCount)>& ids, std::uint32_t key) {
    if (count_ % kBlockRows == 0)
      blocks_.push_back(std::make_unique_for_overwrite<TextPool::Id[]>(kBlockRows * width_));
    TextPool::Id* row = blocks_.back().get() + count_++ % kBlockRows * width_;
    for (size_t slot = 0; slot < cols_.size(); ++slot) row[slot] = ids[cols_[slot]];
    if (shared_cols_.empty()) return;
    std::uint32_t& list = list_of_key_[key];
    if (list == kNoList) {
      list = static_cast<std::uint32_t>(shared_ids_.size());
      for (const size_t col : shared_cols_) shared_ids_.push_back(ids[col]);
    }
    row[cols_.size()] = list;
  }
  bool HasShared(std::uint32_t key) const { return shared_cols_.empty() || list_of_key_[key] != kNoList; }
  int Count() const { return static_cast<int>(count_); }
  std::vector<TextPool::Id>& Held() { return held_; }

 private:
  static constexpr size_t kBlockRows = 1024;
  static constexpr int kNone = -1, kShared = 1 << 16;  ///< slots: none, and the first of the shared columns
  static constexpr std::uint32_t kNoList = ~std::uint32_t(0);

  const TextPool::Id* RowAt(size_t index) const {
    return blocks_[index / kBlockRows].get() + index % kBlockRows * width_;
  }
  /// Of a slot that is not kNone.
  TextPool::Id IdAt(const TextPool::Id* row, int slot) const {
    return slot < kShared ? row[slot] : shared_ids_[row[cols_.size()] + (slot - kShared)];
  }

  /// By the grid's position, the place of its id in a row, or kShared and its place among the shared ids; kNone for
  /// none.
  std::vector<int> slots_;
  std::vector<size_t> cols_, shared_cols_;  ///< the Col of each place
  size_t width_ = 0;                        ///< of a row: its own ids, and the place of its shared ones
  std::vector<std::unique_ptr<TextPool::Id[]>> blocks_;
  size_t count_ = 0;
  std::vector<TextPool::Id> shared_ids_;    ///< the lists of the shared columns' ids, one after the other
  std::vector<std::uint32_t> list_of_key_;  ///< by key, the first of its list in shared_ids_
  std::vector<TextPool::Id> held_;
};

HeldRows::HeldRows(Sheet& sheet, std::span<const Col> filled, std::span<const Col> shared, std::uint32_t keys)
    : sheet_(sheet), rows_(std::make_shared<Rows>(sheet, filled, shared, keys)) {}

HeldRows::~HeldRows() {
  if (!rows_) return;
  for (const TextPool::Id id : rows_->Held()) sheet_.LetGo(id);
}

std::vector<TextPool::Id>& HeldRows::Held() { return rows_->Held(); }

void HeldRows::Add(const std::array<TextPool::Id, size_t(Col::kCount)>& ids, std::uint32_t key) {
  rows_->Add(ids, key);
}

bool HeldRows::HasShared(std::uint32_t key) const { return rows_->HasShared(key); }

void HeldRows::Append() {
  const int count = rows_->Count();
  sheet_.AppendSourced(count, rows_);
  rows_.reset();
}

void Sheet::Insert(int row) {
  InsertRow(row);
  ++end_;
}

void Sheet::Remove(int row) {
  RemoveRow(row);
  --end_;
}

}  // namespace pelmora
