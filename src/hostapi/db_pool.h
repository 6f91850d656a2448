// The host's database object: the one connection, with reusable queries and the module's rule for errors.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"

namespace pelmora {

/// A query taken from the pool, handed back at the end of the scope. It passes as a DataSet& too.
class [[nodiscard]] PooledQuery {
 public:
  PooledQuery(PooledQuery&& other) noexcept : query_(std::exchange(other.query_, nullptr)) {}
  PooledQuery& operator=(PooledQuery&& other) noexcept;
  ~PooledQuery() { Release(); }

  DataSet* get() const { return query_; }
  DataSet* operator->() const { return query_; }
  DataSet& operator*() const { return *query_; }
  operator DataSet&() const { return *query_; }
  Field& operator[](const QString& name) const { return query_->FieldByName(name); }
  Field& operator[](int index) const { return query_->FieldAt(index); }

  /// Hands it back early.
  void Release();

 private:
  friend class tdDBPool;
  explicit PooledQuery(DataSet& query) : query_(&query) {}

  DataSet* query_;
};

/// Statement texts pass through `RepairQuotes`. After a lost connection the pool reconnects and, outside a
/// transaction, runs the statement once more; only a failure to reconnect reaches the caller as an error.
class tdDBPool {
 public:
  /// Where failures are shown. Without a sink they go to the standard error stream.
  struct MessageSink {
    std::function<void(const QString&)> show_message;  ///< the plain box, for queries
    std::function<void(const QString&)> show_warning;  ///< the warning dialog, for commands
  };
  static constexpr int kBusyTag = 153;

  explicit tdDBPool(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

  /// For transactions, and for statements whose failure should raise instead of being shown.
  Connection& GetConnection() const { return *connection_; }
  /// So that `Transaction transaction(*HostDB)` and `DataSet rows(*HostDB, query)` work.
  operator Connection&() const { return *connection_; }
  MessageSink& Messages() { return messages_; }

  PooledQuery GetQuery();
  /// Closes the query and frees it for the next caller, before its guard would.
  void ReleaseQuery(PooledQuery& query) { query.Release(); }

  /// A failure shows "取数据失败,提示:" and gives a query that is not `Active`; so does, silently, an
  /// empty text or a stopped query.
  PooledQuery OpenSQL(const Sql& query);
  PooledQuery OpenSQL(const QString& text, const SqlValues& values) { return OpenSQL(Sql(text, values)); }
  bool ReopenSQL(DataSet& data_set, const Sql& query);
  /// A failure shows "执行失败,提示:" and gives false.
  bool ExecSQL(const Sql& statement);
  bool ExecSQL(const QString& text, const SqlValues& values) { return ExecSQL(Sql(text, values)); }

  /// `parameters` is comma text of "@name=value". Failures raise.
  int ExecProcText(const QString& procedure, const QString& parameters);
  /// Failures raise.
  bool CallProc(const QString& procedure, const QStringList& names, const QStringList& values);
  /// With `read_back`, each value is replaced by its parameter's text after the call.
  bool CallProc(const QString& procedure, const QStringList& names, QStringList& values, bool read_back);

  /// Doubles each apostrophe that stands inside a literal and cannot be its end.
  static QString RepairQuotes(const QString& text);

 private:
  struct Failure {
    QString message;
    bool is_shown_for_queries;
  };

  std::optional<Failure> RunWithRetry(const std::function<void()>& run);

  std::unique_ptr<Connection> connection_;
  std::vector<std::unique_ptr<DataSet>> queries_;
  MessageSink messages_;
};

}  // namespace pelmora
