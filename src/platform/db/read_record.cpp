#include "platform/db/read_record.h"

#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/row_pipe.h"
#include "platform/db/session.h"
#include "platform/db/values.h"

namespace pelmora {
namespace {

/// Texts as short as this fit into a std::string without a heap block: units, sources, kinds and most codes.
constexpr size_t kLongestSharedText = 15;
static_assert(kLongestSharedText <= 2 * sizeof(quint64), "a shared text fits into the two words that find it");
constexpr int kSharedTextBits = 9;
/// How many short texts of a column are looked up before it is known whether they come again.
constexpr int kTextsOnTrial = 256;

double NumberOf(const Variant& value, FieldType type) {
  try {
    const Variant converted = ConvertValue(value, type);
    return converted.IsNull() ? 0 : converted.ToDouble();
  } catch (const EDatabaseError& error) {
    throw EConvertError(error.Message());
  }
}

/// Where a short text is looked for among the shared ones: its bytes fit into two words, mixed by multiplying.
size_t SlotOfShort(std::string_view bytes) {
  quint64 words[2] = {0, 0};
  std::memcpy(words, bytes.data(), bytes.size());
  const quint64 mixed = (words[0] ^ (words[1] + bytes.size()) * 0xC2B2AE3D27D4EB4Fu) * 0x9E3779B97F4A7C15u;
  return size_t(mixed >> (64 - kSharedTextBits));
}

/// The fetching thread of a read alongside.
void FetchInto(Session& session, const Sql& query,
               const std::function<RowSink&(std::shared_ptr<const Translation>)>& reader_for, RowPipe& pipe) {
  std::exception_ptr failure;
  try {
    session.Read(query, [&](std::shared_ptr<const Translation> translation) -> RowSink& {
      pipe.SetReader(reader_for(std::move(translation)));
      return pipe;
    });
  } catch (...) {
    failure = std::current_exception();
  }
  pipe.End(failure);
}

}  // namespace

ReadRecord::ReadRecord(std::vector<FieldType> types, int selected, const Each& each)
    : types_(std::move(types)), selected_(selected), each_(each), values_(types_.size()) {
  for (int column = 0; column < int(types_.size()); ++column) {
    if (HoldsNumber(column)) number_columns_.push_back(column);
  }
}

void ReadRecord::TakeRow(std::span<const SentValue> row) {
  std::ranges::copy(row, values_.begin());
  for (const int column : number_columns_) {
    if (Value& value = values_[size_t(column)]; value.has_bytes)
      value = {RowStore::NumberOfBytes(types_[column], value.bytes)};
  }
  each_(*this);
}

bool ReadRecord::HoldsNumber(int column) const {
  const FieldType type = types_[column];
  return type == FieldType::kDateTime || IsNumberType(type);
}

bool ReadRecord::IsNull(int column) const {
  return HoldsNumber(column) ? std::isnan(values_[column].number) : !values_[column].has_bytes;
}

QString ReadRecord::Text(int column) const {
  const Value& value = values_[column];
  if (!HoldsNumber(column)) return value.has_bytes ? TextOfBytes(column, value.bytes) : QString();
  if (std::isnan(value.number)) return {};
  const FieldType type = types_[column];
  const bool is_whole = type == FieldType::kInteger || type == FieldType::kAutoInc || type == FieldType::kDateTime;
  return is_whole ? RowStore::TextOfValue(type, value.number) : number_texts_.Of(value.number);
}

QString ReadRecord::TextOfBytes(int column, std::string_view bytes) const {
  const auto made = [&] { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); };
  if (bytes.empty()) {
    // Many columns are mostly empty.
    static const QString kEmpty = QString::fromUtf8("", 0);
    return kEmpty;
  }
  if (bytes.size() > kLongestSharedText) return made();
  if (shared_texts_.empty()) shared_texts_.resize(types_.size());
  SharedTexts& texts = shared_texts_[column];
  if (!texts.is_worth_it) return made();
  if (texts.known.empty()) texts.known.resize(size_t(1) << kSharedTextBits);
  SharedText& shared = texts.known[SlotOfShort(bytes)];
  ++texts.asked;
  if (shared.bytes == bytes && !shared.text.isNull()) {
    ++texts.found;
    return shared.text;
  }
  // Codes and names mostly differ from row to row.
  if (texts.asked >= kTextsOnTrial && texts.found < texts.asked / 2) {
    texts = {.is_worth_it = false};
    return made();
  }
  shared = {std::string(bytes), made()};
  return shared.text;
}

double ReadRecord::Number(int column) const {
  const Value& value = values_[column];
  if (HoldsNumber(column)) return std::isnan(value.number) ? 0 : value.number;
  if (!value.has_bytes || value.bytes.empty()) return 0;
  if (types_[column] == FieldType::kBlob) {
    return NumberOf(Variant::FromBytes(QByteArray(value.bytes.data(), qsizetype(value.bytes.size()))),
                    FieldType::kFloat);
  }
  return NumberOf(TextOfBytes(column, value.bytes), FieldType::kFloat);
}

TDateTime ReadRecord::Date(int column) const {
  const Value& value = values_[column];
  if (HoldsNumber(column)) return std::isnan(value.number) ? 0 : value.number;
  if (!value.has_bytes || value.bytes.empty()) return 0;
  return NumberOf(TextOfBytes(column, value.bytes), FieldType::kDateTime);
}

void Connection::ReadEach(const Sql& query, const ReadRecord::Each& each, Fetching fetching) {
  std::unique_ptr<ReadRecord> record;
  const auto record_for = [&](std::shared_ptr<const Translation> translation) -> RowSink& {
    // The columns that the translation adds behind those selected are no reader's business, and are not fetched.
    std::vector<FieldType> types;
    for (int column = 0; column < translation->selected_count; ++column) {
      types.push_back(translation->columns[size_t(column)].type);
    }
    record.reset(new ReadRecord(std::move(types), translation->selected_count, each));
    return *record;
  };
  // A watch's question may process events, which only this thread may do.
  if (fetching == Fetching::kHere || session_->go_on) {
    session_->Read(query, record_for);
    return;
  }
  // Nothing else uses the session meanwhile: this thread only hands the records to `each`, which must not use it.
  RowPipe pipe;
  std::thread fetcher;
  try {
    fetcher = std::thread(FetchInto, std::ref(*session_), std::cref(query), std::cref(record_for), std::ref(pipe));
  } catch (const std::system_error&) {
    session_->Read(query, record_for);
    return;
  }
  try {
    pipe.Drain();
  } catch (...) {
    pipe.Stop();
    fetcher.join();
    throw;
  }
  fetcher.join();
}

}  // namespace pelmora
