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
/// place of what goes while rows come.
class HeldRows::Rows final : public RowSource {
 public:
  Rows(const Sheet& sheet, std::span<const Col> filled) {
    for (size_t col = 0; col < size_t(Col::kCount); ++col) {
      const int position = sheet.Position(Col(col));
      if (position < 0 || std::ranges::find(filled, Col(col)) == filled.end()) continue;
      if (position >= std::ssize(slots_)) slots_.resize(position + 1, -1);
      slots_[position] = static_cast<int>(cols_.size());
      cols_.push_back(col);
    }
  }

  void Ids(int index, std::span<const int> cols, std::span<TextPool::Id> ids) const override {
    const TextPool::Id* row = blocks_[size_t(index) / kBlockRows].get() + size_t(index) % kBlockRows * cols_.size();
    for (size_t at = 0; at < cols.size(); ++at) {
      const int slot = cols[at] >= 0 && cols[at] < std::ssize(slots_) ? slots_[cols[at]] : -1;
      ids[at] = slot < 0 ? 0 : row[slot];
    }
  }
  TextPool::Id Id(int index, int col) const override {
    const int slot = col >= 0 && col < std::ssize(slots_) ? slots_[col] : -1;
    return slot < 0 ? 0 : blocks_[size_t(index) / kBlockRows][size_t(index) % kBlockRows * cols_.size() + slot];
  }
  void ColumnIds(int first_index, int col, std::span<TextPool::Id> ids) const override {
    const int slot = col >= 0 && col < std::ssize(slots_) ? slots_[col] : -1;
    for (size_t at = 0; at < ids.size(); ++at) {
      const size_t index = size_t(first_index) + at;
      ids[at] = slot < 0 ? 0 : blocks_[index / kBlockRows][index % kBlockRows * cols_.size() + slot];
    }
  }
  int Width() const override { return static_cast<int>(slots_.size()); }
  void LetGo(CellStore& store) override {
    for (const TextPool::Id id : held_) store.LetGo(id);
    held_.clear();
  }

  void Add(std::span<const TextPool::Id> placed) {
    if (count_ % kBlockRows == 0)
      blocks_.push_back(std::make_unique_for_overwrite<TextPool::Id[]>(kBlockRows * cols_.size()));
    TextPool::Id* row = blocks_.back().get() + count_++ % kBlockRows * cols_.size();
    std::copy_n(placed.begin(), cols_.size(), row);
  }
  size_t PlaceCount() const { return cols_.size(); }
  size_t PlaceOf(Col col) const {
    const auto found = std::ranges::find(cols_, size_t(col));
    return size_t(found - cols_.begin());
  }
  int Count() const { return static_cast<int>(count_); }
  std::vector<TextPool::Id>& Held() { return held_; }

 private:
  static constexpr size_t kBlockRows = 1024;

  std::vector<int> slots_;    ///< by the grid's position, the place of its id in a row; -1 for none
  std::vector<size_t> cols_;  ///< the Col of each place
  std::vector<std::unique_ptr<TextPool::Id[]>> blocks_;
  size_t count_ = 0;
  std::vector<TextPool::Id> held_;
};

HeldRows::HeldRows(Sheet& sheet, std::span<const Col> filled)
    : sheet_(sheet), rows_(std::make_shared<Rows>(sheet, filled)) {}

HeldRows::~HeldRows() {
  if (!rows_) return;
  for (const TextPool::Id id : rows_->Held()) sheet_.LetGo(id);
}

std::vector<TextPool::Id>& HeldRows::Held() { return rows_->Held(); }

size_t HeldRows::Width() const { return rows_->PlaceCount(); }

size_t HeldRows::PlaceOf(Col col) const { return rows_->PlaceOf(col); }

void HeldRows::Add(std::span<const TextPool::Id> placed) { rows_->Add(placed.first(Width())); }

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
