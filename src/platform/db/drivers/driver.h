// The little that the rest of this layer needs from an engine. Statements here are in its own dialect.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/sql.h"
#include "platform/db/connection.h"
#include "platform/db/row_store.h"
#include "platform/db/table_info.h"

namespace pelmora {

/// How long a writer waits for another desk's transaction.
inline constexpr int kLockWaitMilliseconds = 30'000;
inline constexpr char kLockWaitMessage[] = "其他用户正在保存数据,请稍后再试";
inline constexpr int kMostPreparedStatements = 500;

class Driver {
 public:
  /// Asked often while a query runs; false stops it.
  using GoOn = std::function<bool()>;

  virtual ~Driver() = default;

  /// Answers the number of changed rows, and adds result rows to `rows` unless that is null.
  /// A failure undoes this statement only.
  virtual qint64 Run(const QString& statement, const SqlValues& values, RowSink* rows, const GoOn& go_on = {}) = 0;
  /// Runs the changes that `next` hands out until it answers false, as Run would one after the other: the
  /// first failure, also one that `next` raises, ends them, and undoes only its own statement.
  using NextChange = std::function<bool(QString& statement, SqlValues& values)>;
  virtual qint64 RunEach(const NextChange& next) {
    qint64 changed = 0;
    QString statement;
    SqlValues values;
    while (next(statement, values)) changed += Run(statement, values, nullptr);
    return changed;
  }
  /// Puts one row's values, already of their columns' types, into the empty `row`, or answers false after the last.
  using NextRow = std::function<bool(SqlValues& row)>;
  /// Whether Copy works here.
  virtual bool CanCopy() const { return false; }
  /// The identity column that the rows of a Copy are given values of, in the engine's spelling.
  struct Identity {
    QString table, column;
  };
  /// Stores the rows that `next` hands out, in one statement `copy`: "COPY table (columns) FROM STDIN". A
  /// failure, also one that `next` raises, stores none of them. Where the engine can tell the values that the rows
  /// took of `identity`, they go into `ids` in the rows' order; otherwise `ids` stays empty.
  virtual qint64 Copy(const QString& /*copy*/, const NextRow& /*next*/, const std::optional<Identity>& /*identity*/,
                      std::vector<qint64>& /*ids*/) {
    throw EDatabaseError("此数据库不能成批复制");
  }
  /// The identity that the last row inserted through this connection was given, where the engine keeps it, and an
  /// insert of many rows gives theirs one after the other.
  virtual std::optional<qint64> LastInsertedId() const { return std::nullopt; }
  /// Whether this connection alone can run changes without the triggers, which still hold for everybody else.
  virtual bool CanSkipTriggers() const { return false; }
  /// Statements prepared before are prepared anew at their next run.
  virtual void SetTriggersOn(bool) noexcept {}
  /// Definitions and transaction control: no values, no result, not kept prepared.
  virtual void RunScript(const QString& statements) = 0;
  /// Begins a transaction once no other writer has one.
  virtual void Begin() = 0;
  /// Begins a transaction that only reads: all its statements see what was committed before the first of them ran.
  /// It waits for no writer and keeps none waiting.
  virtual void BeginReading() = 0;
  virtual bool InTransaction() const = 0;
  virtual void ForgetStatements() = 0;

  virtual std::optional<TableInfo> Describe(const QString& table) = 0;
  virtual int TableCount() = 0;

 protected:
  /// The answer to a question about the catalog, all in texts.
  std::vector<QStringList> Ask(const QString& query, const SqlValues& values, int columns) {
    RowStore rows(std::vector(columns, FieldType::kString));
    Run(query, values, &rows);
    std::vector<QStringList> answer(rows.RowCount());
    for (int row = 0; row < rows.RowCount(); ++row) {
      for (int column = 0; column < columns; ++column) answer[row] << rows.Get(row, column).ToText();
    }
    return answer;
  }
};

std::unique_ptr<Driver> OpenSqlite(const QString& path, Connection::IfMissing if_missing);
std::unique_ptr<Driver> OpenPostgres(const QString& address, Connection::IfMissing if_missing);

}  // namespace pelmora
