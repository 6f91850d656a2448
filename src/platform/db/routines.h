// What a database computes by itself, written once for both engines.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/sql.h"
#include "platform/db/field_type.h"

namespace pelmora {

class Connection;

/// A scalar function, called as `dbo.name(…)`: an expression over its "@" parameters.
struct SqlFunction {
  struct Parameter {
    QString name;
    FieldType type;
  };
  QString name;
  QList<Parameter> parameters;
  QString expression;
};

/// The parameters of one procedure call, all texts, found by their "@" names in any case.
class ProcedureArguments {
 public:
  explicit ProcedureArguments(const QStringList& names = {}) : names_(names), values_(names.size()) {}

  /// Raises EDatabaseError for a name that the procedure does not have.
  QString& operator[](const QString& name);

 private:
  QStringList names_;
  QStringList values_;
};

/// Runs through `Connection::Call`, or as the statement `[EXEC] [dbo.]name ?, @other=?`.
struct Procedure {
  QString name;
  QStringList parameters;
  /// Writes output parameters into the arguments. Answers the query that gives its rows, or an empty one.
  std::function<Sql(Connection&, ProcedureArguments&)> body;
};

/// Statements that run after each changed row, which they see as OLD and NEW, and also as the one-row
/// tables OLD_ROWS and NEW_ROWS.
struct Trigger {
  /// kInsteadOfInsert makes a view a routine that other triggers call by inserting its arguments.
  enum class Event { kInsert, kUpdate, kDelete, kInsteadOfInsert };
  static constexpr char kOldRows[] = "OLD_ROWS";
  static constexpr char kNewRows[] = "NEW_ROWS";
  QString name;
  QString table;
  Event event;
  QStringList columns;  ///< those that an update must name
  QString condition;    ///< may be empty
  QStringList statements;
  /// Lets PostgreSQL run the statements once for all the rows that an insert or delete changed, in OLD_ROWS
  /// or NEW_ROWS, rather than once for each: much quicker where a statement changes many. SQLite still runs
  /// them for each row. The statements must then read the rows through those tables only, with no condition.
  bool for_all_rows = false;
};

}  // namespace pelmora
