// The cells of a result, at eight bytes each. A text that comes again and again is held once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/field_type.h"

namespace pelmora {

class RowStore {
 public:
  explicit RowStore(std::vector<FieldType> types = {}) : types_(std::move(types)) {}

  int ColumnCount() const { return int(types_.size()); }
  int RowCount() const { return row_count_; }
  FieldType TypeOf(int column) const { return types_[column]; }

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

 private:
  struct RecentText {
    std::string bytes;
    int index = -1;
  };

  struct NumberText {
    quint64 bits = 0;
    QString text;
  };

  size_t Offset(int row, int column) const { return size_t(row) * types_.size() + column; }
  int IndexOfText(std::string_view utf8);
  QString TextOfNumber(double number) const;

  std::vector<FieldType> types_;
  int row_count_ = 0;
  std::vector<double> cells_;  ///< NaN for NULL; for a text or a blob, its index in their list
  std::vector<QString> texts_;
  std::vector<QByteArray> blobs_;
  std::vector<RecentText> recent_;
  /// Reading a number as text takes long, and a column mostly holds few distinct numbers.
  mutable std::vector<NumberText> number_texts_;
  mutable int numbers_read_ = 0;
};

}  // namespace pelmora
