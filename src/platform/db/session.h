// What stands behind a Connection: its driver, what it has learnt of the schema, and its transaction.
#pragma once

#include <QHash>

#include "platform/db/dialect/translation.h"
#include "platform/db/drivers/driver.h"

namespace pelmora {

struct QueryResult {
  std::shared_ptr<const Translation> translation;
  RowStore rows;
};

class Session final : public Catalog {
 public:
  Session(Connection& owner, const QString& location, Connection::IfMissing if_missing);

  Engine GetEngine() const { return engine_; }
  void Reconnect();

  QueryResult Query(const Sql& query);
  /// Runs a query, or a procedure that answers with one, into the rows that `rows_of` gives for its translation.
  void Read(const Sql& query, const std::function<RowSink&(std::shared_ptr<const Translation>)>& rows_of);
  qint64 Execute(const Sql& statement);
  qint64 ExecuteEach(const std::function<Sql()>& next);
  qint64 DeleteWhere(const QString& table, const Sql& condition);
  qint64 InsertRows(const QString& table, const QStringList& fields, const Connection::NextRow& next);
  /// Runs a statement that is ready for the engine, with the values of its placeholders.
  qint64 Run(const Translation& statement, const SqlValues& bound, RowSink* rows);
  /// Runs a script that changes the schema, wholly or not at all.
  void Define(const QString& script);
  void DefineWorkTable(const QString& definition);
  int TableCount();

  std::shared_ptr<const TableInfo> FindTable(const QString& name) override;
  const SqlFunction* FindFunction(const QString& name) const override;
  Procedure ProcedureNamed(const QString& name) const;

  bool InTransaction() const { return state_ != State::kIdle; }
  /// Counts the transactions begun.
  qint64 TransactionNumber() const { return transaction_number_; }
  bool WasCommitted(qint64 transaction) const { return last_committed_ == transaction; }
  void Begin();
  /// Begins a transaction that only reads one saved state of the data (see ReadView).
  void BeginReading();
  void Commit();
  void Rollback() noexcept;
  QString BeginSavepoint();
  void ReleaseSavepoint(const QString& name);
  void RollbackTo(const QString& name) noexcept;

  QHash<QString, SqlFunction> functions;  ///< by their names in capitals, as are the procedures
  QHash<QString, Procedure> procedures;
  std::optional<Connection::Batching> batching;
  std::function<void(const QString&)> statement_hook;
  std::function<bool()> go_on;
  qint64 statement_count = 0;
  std::vector<qint64> inserted_ids;  ///< by the last InsertRows, where the engine tells them

 private:
  /// A transaction is lost when the engine ended it. Whatever ran after that would be stored on its own.
  enum class State { kIdle, kOpen, kLost };

  template <class Action>
  auto WithDriver(Action action);
  void Open(const std::function<void(Driver&)>& begin);
  /// Raises while the open transaction only reads.
  void RefuseChange() const;
  void Connect(Connection::IfMissing if_missing);
  qint64 InsertInGroups(const QString& table, const QStringList& fields, const Connection::NextRow& next);
  qint64 CopyRows(const QString& table, const TableInfo& info, const QStringList& fields,
                  const Connection::NextRow& next);
  std::shared_ptr<const Translation> Translated(const Sql& statement);
  void ForgetSchema();
  void Count(const QString& statement);
  Sql Call(const Translation& call, const SqlValues& values);
  bool IsHeldInsert(const Translation& change) const;
  qint64 RunInBatch(const Translation& change, const SqlValues& bound, RowSink* rows);
  qint64 RunNow(const Translation& statement, const SqlValues& bound, RowSink* rows);
  void BeginBatch();
  void EndBatch();

  Connection& owner_;
  Engine engine_;
  QString location_;
  std::unique_ptr<Driver> driver_;  ///< null after the connection was lost
  QStringList work_tables_;
  QHash<QString, std::shared_ptr<const TableInfo>> tables_;
  QHash<QString, std::shared_ptr<const Translation>> translations_;
  /// The statement translated last: a large insert sends the very same text many times over.
  struct LastTranslated {
    QString text;
    std::vector<FieldType> types;
    std::shared_ptr<const Translation> translation;
  } last_translated_;

  State state_ = State::kIdle;
  qint64 transaction_number_ = 0;
  qint64 last_committed_ = 0;
  qint64 savepoint_number_ = 0;
  bool has_defined_ = false;  ///< in this transaction
  bool is_reading_ = false;   ///< the transaction only reads
  bool in_batch_ = false;
  bool is_waiting_ = false;  ///< for a query, while `go_on` runs
  bool is_sending_ = false;  ///< changes one behind the other, when the catalog cannot be asked
};

}  // namespace pelmora
