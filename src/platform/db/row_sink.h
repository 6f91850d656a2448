// What a driver hands the rows of a result to, as the engine sends them.
#pragma once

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

  /// A whole row, one value for each column, whose bytes last until the call returns. A sink that reads millions of
  /// values takes them without a call for each.
  virtual void TakeRow(std::span<const SentValue> row) = 0;
};

}  // namespace pelmora
