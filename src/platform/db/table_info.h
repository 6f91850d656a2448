// What an engine says about one of its tables or views.
#pragma once

#include <QString>
#include <vector>

#include "platform/db/field_type.h"

namespace pelmora {

struct ColumnInfo {
  QString name;  ///< as it was declared
  FieldType type;
  bool has_default = false;
  bool is_key = false;
};

struct TableInfo {
  QString name;
  bool is_view = false;
  bool has_triggers = false;
  /// A table without a primary key ends with the engine's own row address, which "*" leaves out.
  std::vector<ColumnInfo> columns;
  bool ends_with_address = false;
};

}  // namespace pelmora
