// The cells of a result, at eight bytes each. A text that comes again and again is held once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/row_sink.h"

namespace pelmora {

/// The texts of numbers as a result shows them. Reading a number as text takes long, and a column mostly holds few
/// distinct numbers.
class NumberTexts {
 public:
  QString Of(double number);

 private:
  struct Known {
    quint64 bits = 0;
    QString text;
  };

  std::vector<Known> known_;
  int numbers_read_ = 0;
};

class RowStore final : public RowSink {
 public:
  explicit RowStore(std::vector<FieldType> types = {}) : types_(std::move(types)) {}

  int ColumnCount() const override { return int(types_.size()); }
  int RowCount() const { return row_count_; }
  FieldType TypeOf(int column) const override { return types_[column]; }

  /// Adds a row of NULLs and answers its index.
  int AddRow();
  Variant Get(int row, int column) const;
  /// As Get(row, column).ToText(), without a Variant in between.
  QString Text(int row, int column) const;
  /// `value` has the column's type.
  void Set(int row, int column, const Variant& value);
  void SetNumber(int row, int column, double number) { cells_[Offset(row, column)] = number; }
  /// From what an engine sends: UTF-8 for all types but blobs. What is no number or date stays NULL.
  void SetFromBytes(int row, int column, std::string_view bytes);

  /// For readers of very many cells, without a Variant for each: NaN for NULL, a number or a date itself, and for a
  /// text or a blob its index. Equal indexes are equal texts; equal texts may still have different ones.
  double Cell(int row, int column) const { return cells_[Offset(row, column)]; }

  /// What SetFromBytes keeps of the bytes of a number or a date: NaN for what is none.
  static double NumberOfBytes(FieldType type, std::string_view bytes);
  /// As Text of a cell of that type that holds no text or blob.
  static QString TextOfValue(FieldType type, double cell);

  void TakeRow(std::span<const SentValue> row) override;

 private:
  struct RecentText {
    std::string bytes;
    int index = -1;
  };

  size_t Offset(int row, int column) const { return size_t(row) * types_.size() + column; }
  int IndexOfText(std::string_view utf8);

  std::vector<FieldType> types_;
  int row_count_ = 0;
  std::vector<double> cells_;  ///< NaN for NULL; for a text or a blob, its index in their list
  std::vector<QString> texts_;
  std::vector<QByteArray> blobs_;
  std::vector<RecentText> recent_;
  mutable NumberTexts number_texts_;
};

}  // namespace pelmora
