// What a driver hands the rows of a result to, as the engine sends them.
#pragma once

#include <cmath>
#include <limits>
#include <span>
#include <string_view>

#include "platform/db/field_type.h"

namespace pelmora {

/// One value of a row as a driver read it: a number of a column of a number type, the bytes of any other value, or
/// NULL. The bytes last until the row is ended.
struct SentValue {
  double number = std::numeric_limits<double>::quiet_NaN();  ///< NaN unless a number was sent
  std::string_view bytes;  ///< UTF-8 for all types but blobs, whose own bytes they are
  bool has_bytes = false;
};

class RowSink {
 public:
  virtual ~RowSink() = default;

  virtual int ColumnCount() const = 0;
  virtual FieldType TypeOf(int column) const = 0;

  /// A whole row, one value for each column. A driver hands rows over this way: a sink that reads millions of values
  /// takes them without a call for each.
  virtual void TakeRow(std::span<const SentValue> row) {
    BeginRow();
    for (int column = 0; column < int(row.size()); ++column) {
      const SentValue& value = row[size_t(column)];
      if (value.has_bytes) {
        TakeBytes(column, value.bytes);
      } else if (!std::isnan(value.number)) {
        TakeNumber(column, value.number);
      }
    }
    EndRow();
  }

  /// Begins a row whose values are NULL until they are given.
  virtual void BeginRow() = 0;
  /// Only for a column of a number type.
  virtual void TakeNumber(int column, double number) = 0;
  /// UTF-8 for all types but blobs, whose own bytes they are. They last until the row is ended.
  virtual void TakeBytes(int column, std::string_view bytes) = 0;
  virtual void EndRow() {}
};

}  // namespace pelmora
