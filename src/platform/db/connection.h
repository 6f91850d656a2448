// One connection to a SQLite file or a PostgreSQL database, which both speak the host's dialect.
// docs/architecture.md lists what that dialect has.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/sql.h"
#include "platform/db/errors.h"
#include "platform/db/routines.h"

namespace pelmora {

class ReadRecord;
class Session;

enum class Engine { kSqlite, kPostgres };

/// A "postgresql://" or "postgres://" address is a server; anything else is a file.
Engine EngineOf(const QString& location);
/// The location without its password, for messages.
QString PrintableLocation(const QString& location);

/// Every failure raises EDatabaseError. A failed statement changes nothing and leaves a transaction usable.
/// A lost connection is opened again by the next statement outside a transaction.
class Connection {
 public:
  enum class IfMissing { kFail, kCreate };

  /// Lets triggers put off their work while many rows change. `begin` runs before the first change of a table
  /// with triggers, and `end` before anything is read or committed, both in the transaction of the change.
  struct Batching {
    Sql begin, end;
    /// The tables whose rows that come in during a batch `end` takes care of, as their insert triggers would.
    QStringList inserts_held;
    /// For some tables, what their delete triggers would mark, for many rows at once. `kRows` stands for them.
    std::map<QString, QStringList> marks_of_deletes;
    static constexpr char kRows[] = "CHANGED_ROWS";
  };

  explicit Connection(const QString& location, IfMissing if_missing = IfMissing::kFail);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  Engine GetEngine() const;
  /// Closes and opens again. An open transaction is lost: its further statements and its commit fail.
  void Reconnect();

  /// Runs one statement and answers how many rows it changed. Queries are opened by a DataSet.
  qint64 Execute(const Sql& statement);
  /// Runs the changes that `next` hands out until it answers an empty one, as Execute would one after the
  /// other, up to the first failure. PostgreSQL gets each while it still works on those before, which saves
  /// most of the waiting of a large save. They change the table of the first and read none. On SQLite, inserts
  /// into a table whose inserts a batch holds skip its triggers, unless they give its identity.
  qint64 ExecuteEach(const std::function<Sql()>& next);
  /// The identities that the rows of the last InsertRows were given, in their order, where the engine tells them
  /// without reading the rows back; otherwise none.
  const std::vector<qint64>& InsertedIds() const;
  /// Deletes the rows of `table` that `condition` picks. On SQLite, where a table's delete triggers would mark
  /// the rows one by one, a batch marks them all at once and the triggers are skipped.
  qint64 DeleteWhere(const QString& table, const Sql& condition);
  /// Appends the values of one row to `row`, one for each field, or answers false after the last.
  using NextRow = std::function<bool(SqlValues& row)>;
  /// Inserts the rows that `next` hands out into `table`, as inserts of the same values would, and answers how
  /// many. PostgreSQL takes them all in one stream and stores none when one fails; on SQLite they go as inserts
  /// of many rows each, as ExecuteEach would send them, up to the first failure. A value that a column repeats
  /// over rows in a row is converted once. `next` may be called on a thread of its own while the rows before are
  /// stored, and must then use neither this connection nor anything that the caller's thread may touch.
  qint64 InsertRows(const QString& table, const QStringList& fields, const NextRow& next);
  /// Where ReadEach fetches the records from the engine: on the calling thread, or on one of its own while `each`
  /// takes them on this one, which pays for the largest reads. Under a QueryWatch, records are fetched here.
  enum class Fetching { kHere, kAlongside };
  /// Calls `each` with every record of `query`, in the order of the result, while it is read: for readers of very
  /// many records who look at each once. `each` must not use this connection; what it raises ends the query.
  void ReadEach(const Sql& query, const std::function<void(const ReadRecord&)>& each,
                Fetching fetching = Fetching::kHere);
  /// Whether a QueryWatch lives, whose question only the thread that made it may ask.
  bool IsWatched() const;
  /// The first column of the first record; Null without one.
  Variant QueryValue(const Sql& query);
  /// Whether there is such a table or view.
  bool HasTable(const QString& name);
  /// Of all tables and views.
  int TableCount();

  // Writers take turns: a transaction waits for that of another desk, so it can trust what it reads.
  // Prefer the Transaction guard to these; a ReadView reads without taking a turn.
  bool InTransaction() const;
  /// Raises when one is open.
  void BeginTrans();
  /// Harmless without an open transaction. None is open afterwards, even when it raises.
  void CommitTrans();
  /// Harmless without an open transaction; never raises.
  void RollbackTrans();

  void DefineFunction(SqlFunction function);
  void DefineProcedure(Procedure procedure);
  /// A CREATE TABLE for a table that only this connection sees.
  void DefineWorkTable(const QString& definition);
  /// Stores triggers in the database, where they also hold for other programs.
  void CreateTriggers(const std::vector<Trigger>& triggers);
  void DefineBatching(Batching batching);

  /// The procedure's parameters, all empty.
  ProcedureArguments ArgumentsOf(const QString& procedure);
  void Call(const QString& procedure, ProcedureArguments& arguments);

  /// Queries, commands, posted records and commits so far.
  qint64 StatementCount() const;
  /// `hook` sees each of those first, and may raise in its place; that of a read alongside on its fetching thread.
  void SetStatementHook(std::function<void(const QString& statement)> hook);

 private:
  friend class DataSet;
  friend class QueryWatch;
  friend class ReadView;
  friend class Transaction;
  std::unique_ptr<Session> session_;
};

/// While it lives, a running query calls `go_on` about every 20 ms and ends with EQueryStopped when that
/// answers false. `go_on` may process events; statements that they send meanwhile are refused.
class [[nodiscard]] QueryWatch {
 public:
  QueryWatch(Connection& connection, std::function<bool()> go_on);
  QueryWatch(const QueryWatch&) = delete;
  QueryWatch& operator=(const QueryWatch&) = delete;
  ~QueryWatch();

 private:
  Session& session_;
  std::function<bool()> before_;
};

}  // namespace pelmora
