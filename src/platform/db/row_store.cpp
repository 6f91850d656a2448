/*
 * Holds every cell as a double, row after row in one vector: a number or date directly, a text or
 * blob as its index in a list beside it, and NULL as NaN. Rows come from a driver through TakeRow,
 * or singly through AddRow and Set. The column's type alone tells Get and Text how to read a cell,
 * so what is stored must match it. Two small caches save repeated work, one for texts received and
 * one for numbers shown as text.
 */
#include "platform/db/row_store.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace pelmora {
namespace {

constexpr double kNull = std::numeric_limits<double>::quiet_NaN();
constexpr size_t kRecentTexts = 16384;
constexpr size_t kTextsWorthSharing = 256;
constexpr int kNumberTextBits = 10;
constexpr int kNumbersWorthKeeping = 256;

double ParseNumber(std::string_view text) {
  double number = kNull;
  std::from_chars(text.begin(), text.end(), number);
  return number;
}

/// The number of `count` digits from `at`, which the text has; -1 where one of them is no digit.
inline int DigitsAt(std::string_view text, size_t at, size_t count) {
  int number = 0;
  for (const char* each = text.data() + at; each != text.data() + at + count; ++each) {
    // A character below '0' wraps to a huge unsigned number, so one comparison refuses those on
    // both sides of the digits.
    const auto digit = unsigned(*each - '0');
    if (digit > 9) return -1;
    number = 10 * number + int(digit);
  }
  return number;
}

/// Dates are stored as "2025-04-01", or with " 00:00:00", which is read straight from its digits; very many of them
/// come in a large result.
double ParseDate(std::string_view text) {
  // The length is tested first, which makes the fixed places below valid; the long form has 10 + 9
  // = 19 characters.
  const bool is_day = text.size() == 10 || (text.size() == 19 && text.ends_with(" 00:00:00"));
  if (is_day && text[4] == '-' && text[7] == '-') {
    const int year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
    if (year >= 0 && month >= 0 && day >= 0) return TryEncodeDate(year, month, day).value_or(kNull);
  }
  return TryStrToDateTime(QString::fromUtf8(text.data(), text.size())).value_or(kNull);
}

}  // namespace

int RowStore::AddRow() {
  cells_.resize(cells_.size() + types_.size(), kNull);
  // Counted apart from the cells, which could not tell the rows of a result without columns.
  return row_count_++;
}

Variant RowStore::Get(int row, int column) const {
  const double cell = cells_[Offset(row, column)];
  // Must come first: converting a NaN to an integer or an index is undefined.
  if (std::isnan(cell)) return Variant::Null();
  switch (types_[column]) {
    case FieldType::kFloat: return cell;
    case FieldType::kInteger:
    case FieldType::kAutoInc: return qint64(cell);
    case FieldType::kDateTime: return Variant::FromDate(cell);
    case FieldType::kBlob: return Variant::FromBytes(blobs_[size_t(cell)]);
    default: return texts_[size_t(cell)];
  }
}

QString RowStore::Text(int row, int column) const {
  const double cell = cells_[Offset(row, column)];
  if (std::isnan(cell)) return {};
  switch (types_[column]) {
    // Changes the cache although this method is const, so two threads must not call it on one
    // store at the same time.
    case FieldType::kFloat: return number_texts_.Of(cell);
    case FieldType::kInteger:
    case FieldType::kAutoInc:
    case FieldType::kDateTime: return TextOfValue(types_[column], cell);
    case FieldType::kBlob: return Get(row, column).ToText();
    default: return texts_[size_t(cell)];
  }
}

QString RowStore::TextOfValue(FieldType type, double cell) {
  if (std::isnan(cell)) return {};
  switch (type) {
    case FieldType::kInteger:
    case FieldType::kAutoInc: return Variant(qint64(cell)).ToText();
    case FieldType::kDateTime: return Variant::FromDate(cell).ToText();
    default: return Variant(cell).ToText();
  }
}

QString NumberTexts::Of(double number) {
  if (known_.empty()) {
    // The first 255 calls convert directly; the 256th creates the table of 1024 slots, which a
    // small result thus does without.
    if (++numbers_read_ < kNumbersWorthKeeping) return Variant(number).ToText();
    known_.resize(size_t(1) << kNumberTextBits);
  }
  const auto bits = std::bit_cast<quint64>(number);
  // Whole numbers differ only in their high bits.
  Known& known = known_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kNumberTextBits)];
  // A number that falls on a taken slot replaces its holder. The null test is for 0.0, whose bits
  // are all zero like those of an unused slot.
  if (known.bits != bits || known.text.isNull()) known = {bits, Variant(number).ToText()};
  return known.text;
}

void RowStore::Set(int row, int column, const Variant& value) {
  double& cell = cells_[Offset(row, column)];
  if (value.IsNull()) {
    cell = kNull;
  } else if (value.IsText()) {
    cell = double(texts_.size());
    // Appended even when the cell had a text before, since other cells may share the old entry.
    // The value's kind decides here but the column's type in Get: a 7 put into a text column would
    // be read as `texts_[7]`.
    texts_.push_back(value.ToText());
  } else if (value.IsBytes()) {
    cell = double(blobs_.size());
    blobs_.push_back(value.ToBytes());
  } else {
    cell = value.ToDouble();
  }
}

void RowStore::SetFromBytes(int row, int column, std::string_view bytes) {
  const FieldType type = types_[column];
  if (type == FieldType::kBlob) return Set(row, column, Variant::FromBytes(QByteArray(bytes.data(), bytes.size())));
  SetNumber(row, column,
            type == FieldType::kDateTime || IsNumberType(type) ? NumberOfBytes(type, bytes) : IndexOfText(bytes));
}

void RowStore::TakeRow(std::span<const SentValue> row) {
  const int added = AddRow();
  for (int column = 0; column < int(row.size()); ++column) {
    const SentValue& value = row[size_t(column)];
    // Tells an empty text, which is stored, from a NULL, which has neither bytes nor a number and
    // stays as AddRow left it.
    if (value.has_bytes) {
      SetFromBytes(added, column, value.bytes);
    } else if (!std::isnan(value.number)) {
      SetNumber(added, column, value.number);
    }
  }
}

double RowStore::NumberOfBytes(FieldType type, std::string_view bytes) {
  return type == FieldType::kDateTime ? ParseDate(bytes) : ParseNumber(bytes);
}

int RowStore::IndexOfText(std::string_view utf8) {
  const int next = int(texts_.size());
  if (texts_.size() >= kTextsWorthSharing) {
    if (recent_.empty()) recent_.resize(kRecentTexts);
    RecentText& recent = recent_[std::hash<std::string_view>()(utf8) % kRecentTexts];
    // Without the index test an empty text would match an unused slot and get -1.
    if (recent.index >= 0 && recent.bytes == utf8) return recent.index;
    // Keeps its own copy, as the driver's bytes end with the row. A text displaced from its slot
    // is stored anew when it returns, which costs only space.
    recent.bytes = utf8;
    recent.index = next;
  }
  texts_.push_back(QString::fromUtf8(utf8.data(), utf8.size()));
  return next;
}

}  // namespace pelmora
