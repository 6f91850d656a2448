// What a driver hands the rows of a result to, value by value, as the engine sends them.
#pragma once

#include <string_view>

#include "platform/db/field_type.h"

namespace pelmora {

class RowSink {
 public:
  virtual ~RowSink() = default;

  virtual int ColumnCount() const = 0;
  virtual FieldType TypeOf(int column) const = 0;

  /// Begins a row whose values are NULL until they are given.
  virtual void BeginRow() = 0;
  /// Only for a column of a number type.
  virtual void TakeNumber(int column, double number) = 0;
  /// UTF-8 for all types but blobs, whose own bytes they are. They last until the row is ended.
  virtual void TakeBytes(int column, std::string_view bytes) = 0;
  virtual void EndRow() {}
};

}  // namespace pelmora
