// For readers of very many records who look at each once: a query's records as the engine sends them, with no copy
// of the result in between. A value reads as the field of a DataSet would read it.
//
//     database.ReadEach("SELECT 物料编号,库存数量 FROM WLKC_ALL_VIEW", [&](const ReadRecord& record) {
//       stock[record.Text(0)] += record.Number(1);
//     });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date_time.h"
#include "platform/db/connection.h"
#include "platform/db/row_store.h"

namespace pelmora {

/// The record being read. It changes with each record, and lasts only while the query runs.
class ReadRecord final : private RowSink {
 public:
  using Each = std::function<void(const ReadRecord&)>;

  /// Those that were selected.
  int FieldCount() const { return selected_; }
  bool IsNull(int column) const;
  /// As Field::AsString. A short text that comes again shares the copy of the first.
  QString Text(int column) const;
  /// As Field::AsFloat: NULL and an empty text are 0; a text that is no number raises EConvertError.
  double Number(int column) const;
  /// As Field::AsDateTime.
  TDateTime Date(int column) const;
  /// Of a text as the engine sent it, in UTF-8; empty for NULL. For readers that can tell texts apart without
  /// making each of them.
  std::string_view Utf8(int column) const { return values_[column].bytes; }
  /// Of a column of a number type or of dates, its number as the engine sent it; NaN for NULL and for the other
  /// columns. For readers of very many numbers.
  double SentNumber(int column) const { return values_[column].number; }

 private:
  friend class Connection;

  /// Of a number or a date its number, NaN for NULL; of a text or a blob its bytes.
  using Value = SentValue;
  struct SharedText {
    std::string bytes;
    QString text;
  };
  /// The short texts of a column, as long as they come again often enough to be worth looking up.
  struct SharedTexts {
    std::vector<SharedText> known;
    int asked = 0, found = 0;
    bool is_worth_it = true;
  };

  ReadRecord(std::vector<FieldType> types, int selected, const Each& each);

  int ColumnCount() const override { return int(types_.size()); }
  FieldType TypeOf(int column) const override { return types_[column]; }
  void TakeRow(std::span<const SentValue> row) override;

  bool HoldsNumber(int column) const;
  QString TextOfBytes(int column, std::string_view bytes) const;

  std::vector<FieldType> types_;
  int selected_;
  const Each& each_;
  std::vector<Value> values_;
  /// The columns of numbers and dates, whose text a driver may send, to be read as a number.
  std::vector<int> number_columns_;
  mutable NumberTexts number_texts_;
  mutable std::vector<SharedTexts> shared_texts_;  ///< by column
};

}  // namespace pelmora
