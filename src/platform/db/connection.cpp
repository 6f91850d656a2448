/*
 * Hands nearly all work of a Connection to its Session, which holds the state, and adds the small
 * decisions around it: which engine a location means, how it is printed, and under which names
 * routines are kept. For a procedure, ArgumentsOf gives the arguments, the caller fills them in by
 * name, and Call passes the same object to the body.
 */
#include "platform/db/connection.h"

#include <QRegularExpression>

#include "platform/core/text.h"
#include "platform/db/session.h"

namespace pelmora {

Engine EngineOf(const QString& location) {
  return location.startsWith("postgresql://") || location.startsWith("postgres://") ? Engine::kPostgres
                                                                                    : Engine::kSqlite;
}

QString PrintableLocation(const QString& location) {
  if (EngineOf(location) == Engine::kSqlite) return location;
  // The options go first, so that an @ in them cannot mislead the second pattern. That one runs to
  // the last @, which covers a password that has one itself: desk:a@b@host becomes desk@host.
  static const QRegularExpression options(R"(\?[^@]*$|\?.*password=.*$)"), password("(://[^:@]*):.*@");
  return QString(location).remove(options).replace(password, "\\1@");
}

// Answers a reference into the arguments, so a caller can fill in a value and also read what the
// procedure's body left there.
QString& ProcedureArguments::operator[](const QString& name) {
  for (int at = 0; at < names_.size(); ++at) {
    if (SameText(names_[at], name)) return values_[at];
  }
  throw EDatabaseError("存储过程没有参数 '" + name + "'");
}

// `session_` is not set until the Session is built, so its constructor must not call back into
// this connection.
Connection::Connection(const QString& location, IfMissing if_missing)
    : session_(std::make_unique<Session>(*this, location, if_missing)) {}

// Defined here because the header only declares Session, and a unique_ptr needs the whole type to
// delete it.
Connection::~Connection() = default;

Engine Connection::GetEngine() const { return session_->GetEngine(); }
void Connection::Reconnect() { session_->Reconnect(); }
qint64 Connection::Execute(const Sql& statement) { return session_->Execute(statement); }
qint64 Connection::ExecuteEach(const std::function<Sql()>& next) { return session_->ExecuteEach(next); }
qint64 Connection::DeleteWhere(const QString& table, const Sql& condition) {
  return session_->DeleteWhere(table, condition);
}
// Refers to the session's own list, so copy it to keep it beyond the next InsertRows.
const std::vector<qint64>& Connection::InsertedIds() const { return session_->inserted_ids; }
qint64 Connection::InsertRows(const QString& table, const QStringList& fields, const NextRow& next) {
  return session_->InsertRows(table, fields, next);
}

Variant Connection::QueryValue(const Sql& query) {
  const RowStore rows = session_->Query(query).rows;
  return rows.RowCount() > 0 ? rows.Get(0, 0) : Variant::Null();
}

bool Connection::HasTable(const QString& name) { return session_->FindTable(name) != nullptr; }
int Connection::TableCount() { return session_->TableCount(); }

bool Connection::InTransaction() const { return session_->InTransaction(); }
void Connection::BeginTrans() { session_->Begin(); }
void Connection::CommitTrans() { session_->Commit(); }
void Connection::RollbackTrans() { session_->Rollback(); }

// The upper-case key makes names that differ only in case the same one; a later definition
// replaces the earlier.
void Connection::DefineFunction(SqlFunction function) { session_->functions[UpperCase(function.name)] = function; }
void Connection::DefineProcedure(Procedure procedure) { session_->procedures[UpperCase(procedure.name)] = procedure; }
void Connection::DefineWorkTable(const QString& definition) { session_->DefineWorkTable(definition); }
void Connection::DefineBatching(Batching batching) { session_->batching = std::move(batching); }

void Connection::CreateTriggers(const std::vector<Trigger>& triggers) {
  QStringList scripts;
  // All are translated before any is stored, so a trigger that cannot be translated stops the
  // whole set.
  for (const Trigger& trigger : triggers) scripts << TranslateTrigger(trigger, GetEngine(), *session_);
  session_->Define(scripts.join(u';'));
}

ProcedureArguments Connection::ArgumentsOf(const QString& procedure) {
  return ProcedureArguments(session_->ProcedureNamed(procedure).parameters);
}

void Connection::Call(const QString& procedure, ProcedureArguments& arguments) {
  session_->ProcedureNamed(procedure).body(*this, arguments);
}

bool Connection::IsWatched() const { return bool(session_->go_on); }

qint64 Connection::StatementCount() const { return session_->statement_count; }
void Connection::SetStatementHook(std::function<void(const QString&)> hook) {
  session_->statement_hook = std::move(hook);
}

// Watches nest: each keeps the question of the one before and puts it back at its end. They must
// therefore end in reverse order, as scopes do, and before the connection does.
QueryWatch::QueryWatch(Connection& connection, std::function<bool()> go_on)
    : session_(*connection.session_), before_(std::exchange(session_.go_on, std::move(go_on))) {}

QueryWatch::~QueryWatch() { session_.go_on = std::move(before_); }

}  // namespace pelmora
