// A statement of the host's dialect, turned into an engine's.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/table_info.h"

namespace pelmora {

/// What the names in a statement can mean.
class Catalog {
 public:
  /// Each answers null for an unknown name.
  virtual std::shared_ptr<const TableInfo> FindTable(const QString& name) = 0;
  virtual const SqlFunction* FindFunction(const QString& name) const = 0;

 protected:
  ~Catalog() = default;
};

struct Translation {
  enum class Kind { kQuery, kChange, kDefinition, kCall };

  /// What goes into one of the engine's placeholders.
  struct Binding {
    static constexpr int kNow = -1;
    int value;  ///< its index among the statement's values
    FieldType type;
  };
  struct Column {
    QString name;
    FieldType type;
    int table_column = -1;  ///< where it is stored in `table`
  };
  struct Argument {
    QString name;  ///< empty when it is given by position
    std::optional<int> value;
    QString literal;
  };

  Kind kind = Kind::kQuery;
  QString sql;
  QString follow_up;  ///< a script to run afterwards
  std::vector<Binding> bindings;

  /// Behind the selected columns come the key columns that editing needs and nobody asked for.
  std::vector<Column> columns;
  int selected_count = 0;
  /// The table that is changed, or through which a query's result can be edited.
  std::shared_ptr<const TableInfo> table;
  /// False for a change that only puts given values into one row.
  bool reads_tables = true;

  QString procedure;
  std::vector<Argument> arguments;
};

/// `value_types` are those of the statement's values. Anything but one well-formed statement about known
/// tables, columns and functions raises EDatabaseError, with the same words on both engines.
Translation Translate(const QString& statement, const std::vector<FieldType>& value_types, Engine engine,
                      Catalog& catalog);

/// The script that creates it.
QString TranslateTrigger(const Trigger& trigger, Engine engine, Catalog& catalog);

}  // namespace pelmora
