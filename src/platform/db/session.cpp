#include "platform/db/session.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/db/dialect/spelling.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"

namespace pelmora {
namespace {

constexpr int kMostTranslations = 2000;
/// Rows in each insert where the engine cannot take them in one stream. Fewer rows make more statements, and more
/// make each longer to prepare.
constexpr int kRowsPerInsert = 50;
constexpr int kWatchMilliseconds = 20;
constexpr char kTransactionLost[] = "与数据库的连接曾经中断,本次事务没有保存";
constexpr char kReadingLost[] = "与数据库的连接曾经中断,读到的数据不完整,请重新读取";

SqlValues BoundValues(const Translation& statement, const SqlValues& values) {
  SqlValues bound;
  bound.reserve(statement.bindings.size());
  for (const auto& [value, type] : statement.bindings) {
    bound << ConvertValue(value == Translation::Binding::kNow ? Variant::FromDate(Now()) : values[value], type);
  }
  return bound;
}

/// Converts where they lie when each placeholder takes the next of the values: a large insert sends thousands.
SqlValues BoundValues(const Translation& statement, SqlValues&& values) {
  const auto& bindings = statement.bindings;
  const auto in_order = [&] {
    for (size_t at = 0; at < bindings.size(); ++at) {
      if (bindings[at].value != qsizetype(at)) return false;
    }
    return bindings.size() == size_t(values.size());
  };
  if (!in_order()) return BoundValues(statement, values);
  for (qsizetype at = 0; at < values.size(); ++at) values[at] = ConvertValue(values[at], bindings[at].type);
  return std::move(values);
}

/// Converts the values of one column. The rows of a large insert repeat a text over many rows, which is converted
/// once: a text is known again by its characters, which it shares with the copy kept here, so that no other text can
/// come to have them meanwhile.
class ColumnConversion {
 public:
  explicit ColumnConversion(FieldType type) : type_(type) {}

  void Convert(Variant& value) {
    if (!value.IsText()) {
      value = ConvertValue(value, type_);
      return;
    }
    const QString& text = value.AsText();
    Known& known = known_[(quintptr(text.constData()) * 0x9E3779B97F4A7C15ull) >> (64 - kKnownBits)];
    if (known.size != text.size() || known.given.constData() != text.constData()) {
      known.stored = ConvertValue(value, type_);
      known.given = text;
      known.size = text.size();
    }
    if (!known.stored.IsText()) value = known.stored;  // a text is stored as it was given
  }

 private:
  struct Known {
    QString given;
    /// Apart, since every empty text has the same characters, also one that was never given.
    qsizetype size = -1;
    Variant stored;
  };
  static constexpr int kKnownBits = 6;

  FieldType type_;
  std::array<Known, 1 << kKnownBits> known_;
};

/// Makes the values of an insert's groups of rows on a thread of its own while the engine stores the group before:
/// making the rows of a large save takes a third of its time. The first group is made on the caller's thread, so
/// that an insert of fewer rows than a group starts none; at most two groups wait to be stored.
class GroupMaker {
 public:
  /// `make` puts the values of a group into the empty values and answers its rows, 0 after the last. It may run on
  /// the other thread, and must then touch nothing that the caller's thread uses meanwhile.
  GroupMaker(int full_group, std::function<int(SqlValues&)> make)
      : full_group_(full_group), make_(std::move(make)), last_rows_(full_group) {}
  GroupMaker(const GroupMaker&) = delete;
  GroupMaker& operator=(const GroupMaker&) = delete;
  /// Waits for the group under way, and throws it away.
  ~GroupMaker() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      is_ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  /// Replaces `values`, which the caller is done with, by those of the next group, and answers its rows. Raises what
  /// making that group raised.
  int Next(SqlValues& values) {
    if (!thread_.joinable()) {
      if (last_rows_ < full_group_) return 0;
      values.resize(0);
      last_rows_ = make_(values);
      // Where no thread can be had, the rows are made here as they are needed.
      if (last_rows_ == full_group_ && !is_alone_) Start();
      return last_rows_;
    }
    std::unique_lock lock(mutex_);
    spare_.push_back(std::move(values));
    changed_.notify_all();
    changed_.wait(lock, [&] { return !made_.empty(); });
    Made made = std::move(made_.front());
    made_.pop_front();
    lock.unlock();
    changed_.notify_all();
    if (made.failure) std::rethrow_exception(made.failure);
    values = std::move(made.values);
    return made.rows;
  }

 private:
  struct Made {
    SqlValues values;
    int rows = 0;
    std::exception_ptr failure;
  };
  static constexpr size_t kMostWaiting = 2;

  void Start() {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      is_alone_ = true;
    }
  }

  void Run() {
    while (true) {
      SqlValues values;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return is_ending_ || made_.size() < kMostWaiting; });
        if (is_ending_) return;
        if (!spare_.empty()) {
          values = std::move(spare_.back());
          spare_.pop_back();
        }
      }
      values.resize(0);  // the values of a group that was stored go here, not on the caller's thread
      Made made;
      try {
        made.rows = make_(values);
      } catch (...) {
        made.failure = std::current_exception();
      }
      made.values = std::move(values);
      const bool is_last = made.rows == 0;
      {
        const std::lock_guard lock(mutex_);
        made_.push_back(std::move(made));
      }
      changed_.notify_all();
      if (is_last) return;
    }
  }

  const int full_group_;
  const std::function<int(SqlValues&)> make_;
  int last_rows_;
  bool is_alone_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Made> made_;
  std::vector<SqlValues> spare_;
  bool is_ending_ = false;
  std::thread thread_;
};

}  // namespace

Session::Session(Connection& owner, const QString& location, Connection::IfMissing if_missing)
    : owner_(owner),
      engine_(EngineOf(location)),
      location_(engine_ == Engine::kSqlite ? QFileInfo(location).absoluteFilePath() : location) {
  Connect(if_missing);
}

void Session::Connect(Connection::IfMissing if_missing) {
  auto driver = engine_ == Engine::kSqlite ? OpenSqlite(location_, if_missing) : OpenPostgres(location_, if_missing);
  for (const QString& script : work_tables_) driver->RunScript(script);
  driver_ = std::move(driver);
}

void Session::Reconnect() {
  if (is_waiting_) throw EDatabaseError("数据库正在执行查询,请稍后再试");
  if (state_ == State::kOpen) state_ = State::kLost;
  driver_.reset();
  Connect(Connection::IfMissing::kFail);
}

/// Every use of the driver passes through here, where a lost connection or transaction is noticed.
template <class Action>
auto Session::WithDriver(Action action) {
  if (state_ == State::kLost) throw EDatabaseError(is_reading_ ? kReadingLost : kTransactionLost);
  if (!driver_ || is_waiting_) Reconnect();
  try {
    return action(*driver_);
  } catch (const EDatabaseError& error) {
    if (dynamic_cast<const EConnectionLost*>(&error)) driver_.reset();
    if (state_ == State::kOpen && !(driver_ && driver_->InTransaction())) state_ = State::kLost;
    throw;
  }
}

std::shared_ptr<const TableInfo> Session::FindTable(const QString& name) {
  if (auto known = tables_.value(UpperCase(name))) return known;
  if (is_sending_) throw EDatabaseError("成批执行的语句只能修改第一条语句的表,不能再查 '" + name + "'");
  auto table = WithDriver([&](Driver& driver) { return driver.Describe(name); });
  return table ? tables_[UpperCase(name)] = std::make_shared<TableInfo>(std::move(*table)) : nullptr;
}

int Session::TableCount() {
  return WithDriver([](Driver& driver) { return driver.TableCount(); });
}

const SqlFunction* Session::FindFunction(const QString& name) const {
  const auto found = functions.constFind(UpperCase(name));
  return found == functions.constEnd() ? nullptr : &*found;
}

Procedure Session::ProcedureNamed(const QString& name) const {
  const QString key = UpperCase(name).section(u'.', -1);
  if (!procedures.contains(key)) throw EDatabaseError("找不到存储过程 '" + name + "'");
  return procedures[key];
}

void Session::ForgetSchema() {
  tables_.clear();
  translations_.clear();
  last_translated_ = {};
}

std::shared_ptr<const Translation> Session::Translated(const Sql& statement) {
  auto& last = last_translated_;
  if (last.translation && statement.Text().isSharedWith(last.text) &&
      std::ranges::equal(statement.Values(), last.types, {}, TypeOfValue)) {
    return last.translation;
  }
  std::vector<FieldType> types;
  types.reserve(statement.Values().size());
  for (const Variant& value : statement.Values()) types.push_back(TypeOfValue(value));
  QString key;
  key.reserve(types.size() + 1 + statement.Text().size());
  for (const FieldType type : types) key += QChar(1 + int(type));
  key += QChar(0) + statement.Text();
  if (auto known = translations_.value(key)) {
    last = {statement.Text(), std::move(types), known};
    return known;
  }
  if (translations_.size() >= kMostTranslations) translations_.clear();

  const auto translate = [&] {
    return std::make_shared<Translation>(Translate(statement.Text(), types, engine_, *this));
  };
  std::shared_ptr<const Translation> translation;
  try {
    translation = translate();
  } catch (const EConnectionLost&) {
    throw;
  } catch (const EDatabaseError&) {
    if (is_sending_) throw;
    ForgetSchema();  // another program may have added the missing column
    translation = translate();
  }
  last = {statement.Text(), std::move(types), translation};
  return translations_[key] = translation;
}

void Session::Count(const QString& statement) {
  ++statement_count;
  if (statement_hook) statement_hook(statement);
}

QueryResult Session::Query(const Sql& query) {
  QueryResult result;
  Read(query, [&](std::shared_ptr<const Translation> translation) -> RowSink& {
    std::vector<FieldType> types;
    for (const Translation::Column& column : translation->columns) types.push_back(column.type);
    result = {std::move(translation), RowStore(std::move(types))};
    return result.rows;
  });
  return result;
}

void Session::Read(const Sql& query, const std::function<RowSink&(std::shared_ptr<const Translation>)>& rows_of) {
  const auto translation = Translated(query);
  if (translation->kind == Translation::Kind::kCall) {
    if (const Sql rows = Call(*translation, query.Values()); !rows.IsEmpty()) return Read(rows, rows_of);
  }
  if (translation->kind != Translation::Kind::kQuery) throw EDatabaseError("此语句不返回结果");
  RowSink& rows = rows_of(translation);
  Run(*translation, BoundValues(*translation, query.Values()), &rows);
}

qint64 Session::Execute(const Sql& statement) {
  const auto translation = Translated(statement);
  if (translation->kind == Translation::Kind::kCall) {
    Call(*translation, statement.Values());
  } else if (translation->kind == Translation::Kind::kDefinition) {
    Define(translation->sql + ";" + translation->follow_up);
  } else {
    return Run(*translation, BoundValues(*translation, statement.Values()), nullptr);
  }
  return 0;
}

qint64 Session::ExecuteEach(const std::function<Sql()>& next) {
  RefuseChange();
  if (!InTransaction()) {
    Transaction transaction(owner_);
    const qint64 changed = ExecuteEach(next);
    transaction.Commit();
    return changed;
  }
  // What the statements need of the catalog is learnt from the first, before anything is sent.
  std::optional<Sql> waiting = next();
  if (waiting->IsEmpty()) return 0;
  const auto first = Translated(*waiting);
  if (batching && first->kind == Translation::Kind::kChange && first->table->has_triggers) BeginBatch();
  const ScopedValue sending(is_sending_, true);
  const qint64 changed = WithDriver([&](Driver& driver) {
    bool triggers_off = false;
    const ScopeExit triggers_on([&] {
      if (triggers_off) driver.SetTriggersOn(true);
    });
    return driver.RunEach([&](QString& text, SqlValues& bound) {
      Sql statement = waiting ? *std::exchange(waiting, std::nullopt) : next();
      if (statement.IsEmpty()) return false;
      const auto translation = Translated(statement);
      if (translation->kind != Translation::Kind::kChange || translation->reads_tables ||
          !translation->follow_up.isEmpty()) {
        throw EDatabaseError("成批执行的只能是不读表的修改语句");
      }
      if (const bool skips = in_batch_ && driver.CanSkipTriggers() && IsHeldInsert(*translation);
          skips != triggers_off) {
        driver.SetTriggersOn(!skips);
        triggers_off = skips;
      }
      Count(translation->sql);
      text = translation->sql;
      bound = BoundValues(*translation, std::move(statement).TakeValues());
      return true;
    });
  });
  return changed;
}

qint64 Session::DeleteWhere(const QString& table, const Sql& condition) {
  RefuseChange();
  const Sql deletion = Sql("DELETE FROM " + table + " WHERE ") + condition;
  const QStringList* marks = nullptr;
  if (batching) {
    for (const auto& [held, its_marks] : batching->marks_of_deletes) {
      if (SameText(held, table)) marks = &its_marks;
    }
  }
  if (!marks || !InTransaction() || !WithDriver([](Driver& driver) { return driver.CanSkipTriggers(); })) {
    return Execute(deletion);
  }
  // A first save finds nothing to delete, and need not make the statements that would mark it.
  const Sql first = Sql("SELECT TOP 1 1 FROM " + table + " WHERE ") + condition;
  const auto probe = Translated(first);
  RowStore found({FieldType::kInteger});
  Count(probe->sql);
  RunNow(*probe, BoundValues(*probe, first.Values()), &found);
  if (found.RowCount() == 0) return 0;
  const auto translation = Translated(deletion);
  BeginBatch();
  const Sql rows = Sql("(SELECT * FROM " + table + " WHERE ") + condition + ")";
  // Run as they come: anything else that reads would end the batch first.
  for (const QString& mark : *marks) {
    const qsizetype at = mark.indexOf(Connection::Batching::kRows);
    const Sql statement = Sql(mark.first(at)) + rows + Sql(mark.sliced(at + qstrlen(Connection::Batching::kRows)));
    const auto marking = Translated(statement);
    Count(marking->sql);
    RunNow(*marking, BoundValues(*marking, statement.Values()), nullptr);
  }
  Count(translation->sql);
  return WithDriver([&](Driver& driver) {
    driver.SetTriggersOn(false);
    const ScopeExit triggers_on([&] { driver.SetTriggersOn(true); });
    return driver.Run(translation->sql, BoundValues(*translation, deletion.Values()), nullptr);
  });
}

qint64 Session::InsertRows(const QString& table, const QStringList& fields, const Connection::NextRow& next) {
  RefuseChange();
  inserted_ids.clear();
  if (!InTransaction()) {
    Transaction transaction(owner_);
    const qint64 inserted = InsertRows(table, fields, next);
    transaction.Commit();
    return inserted;
  }
  const auto info = FindTable(table);
  if (info && !info->is_view && WithDriver([](Driver& driver) { return driver.CanCopy(); })) {
    return CopyRows(table, *info, fields, next);
  }
  return InsertInGroups(table, fields, next);
}

qint64 Session::InsertInGroups(const QString& table, const QStringList& fields, const Connection::NextRow& next) {
  const QString head = "INSERT INTO " + table + " (" + fields.join(u',') + ") VALUES ";
  const QString placeholders = u'(' + QStringList(fields.size(), "?").join(u',') + u')';
  // An insert of values binds each as its column's type, whatever the values are, so each size of group is
  // translated once.
  const auto group = [&](int rows) {
    auto translation = Translated(
        {head + QStringList(rows, placeholders).join(u','), SqlValues(rows * fields.size(), Variant::Null())});
    // The values are bound where they lie.
    for (size_t at = 0; at < translation->bindings.size(); ++at) {
      if (translation->bindings[at].value != int(at)) throw EDatabaseError("插入的值与列的个数不符");
    }
    return translation;
  };
  const auto full = group(kRowsPerInsert);
  if (full->kind != Translation::Kind::kChange || full->reads_tables || !full->follow_up.isEmpty()) {
    throw EDatabaseError("成批执行的只能是不读表的修改语句");
  }
  std::vector<FieldType> types;
  for (qsizetype at = 0; at < fields.size(); ++at) types.push_back(full->bindings[at].type);
  if (batching && full->table->has_triggers) BeginBatch();
  std::vector<ColumnConversion> conversions(types.begin(), types.end());
  std::shared_ptr<const Translation> rest;
  bool has_more = true;
  const ScopedValue sending(is_sending_, true);
  // Rows that bring their own identities are given no others.
  const bool has_identity = std::ranges::any_of(full->table->columns, [&](const ColumnInfo& column) {
    return column.type == FieldType::kAutoInc &&
           std::ranges::none_of(fields, [&](const QString& field) { return SameText(field, column.name); });
  });
  return WithDriver([&](Driver& driver) {
    const bool skips = in_batch_ && driver.CanSkipTriggers() && IsHeldInsert(*full);
    if (skips) driver.SetTriggersOn(false);
    const ScopeExit triggers_on([&] {
      if (skips) driver.SetTriggersOn(true);
    });
    GroupMaker groups(kRowsPerInsert, [&](SqlValues& bound) {
      bound.reserve(kRowsPerInsert * fields.size());
      int count = 0;
      // Each row's values are converted where they lie.
      for (qsizetype first = 0; count < kRowsPerInsert && has_more && (has_more = next(bound)); ++count) {
        if (bound.size() - first != fields.size()) throw EDatabaseError("插入的值与列的个数不符");
        for (qsizetype at = 0; at < fields.size(); ++at) conversions[at].Convert(bound[first + at]);
        first = bound.size();
      }
      return count;
    });
    const qint64 inserted = driver.RunEach([&](QString& text, SqlValues& bound) {
      const int count = groups.Next(bound);
      if (count == 0) return false;
      const Translation& statement = count == kRowsPerInsert ? *full : *(rest = group(count));
      Count(statement.sql);
      text = statement.sql;
      return true;
    });
    const std::optional<qint64> last = driver.LastInsertedId();
    if (has_identity && last && inserted > 0 && !full->table->is_view) {
      for (qint64 id = *last - inserted + 1; id <= *last; ++id) inserted_ids.push_back(id);
    }
    return inserted;
  });
}

qint64 Session::CopyRows(const QString& table, const TableInfo& info, const QStringList& fields,
                         const Connection::NextRow& next) {
  const Spelling spelling(engine_);
  std::vector<FieldType> types;
  QStringList names;
  for (const QString& field : fields) {
    const auto column = std::ranges::find_if(info.columns, [&](const ColumnInfo& each) {
      return SameText(each.name, field) && each.type != FieldType::kUnknown;
    });
    if (column == info.columns.end()) throw EDatabaseError("表 '" + table + "' 中没有列 '" + field + "'");
    types.push_back(column->type);
    names << spelling.Name(column->name);
  }
  const QString copy = "COPY " + spelling.Name(info.name) + " (" + names.join(u',') + ") FROM STDIN";
  // Rows that bring their own identities are given no others.
  std::optional<Driver::Identity> identity;
  for (const ColumnInfo& column : info.columns) {
    if (column.type == FieldType::kAutoInc &&
        std::ranges::none_of(fields, [&](const QString& field) { return SameText(field, column.name); }))
      identity = {spelling.Name(info.name), LowerCase(column.name)};
  }
  if (batching && info.has_triggers) BeginBatch();
  Count(copy);
  std::vector<ColumnConversion> conversions(types.begin(), types.end());
  return WithDriver([&](Driver& driver) {
    const auto each = [&](SqlValues& row) {
      row.resize(0);
      if (!next(row)) return false;
      if (row.size() != qsizetype(types.size())) throw EDatabaseError("插入的值与列的个数不符");
      for (size_t at = 0; at < types.size(); ++at) conversions[at].Convert(row[at]);
      return true;
    };
    return driver.Copy(copy, each, identity, inserted_ids);
  });
}

bool Session::IsHeldInsert(const Translation& change) const {
  if (!batching || change.kind != Translation::Kind::kChange || !change.sql.startsWith("INSERT INTO ")) return false;
  if (!std::ranges::any_of(batching->inserts_held,
                           [&](const QString& table) { return SameText(table, change.table->name); }))
    return false;
  // A row given an identity below the batch's beginning would not be marked at its end.
  const Spelling spelling(engine_);
  const QString columns = change.sql.section(u')', 0, 0);
  return std::ranges::none_of(change.table->columns, [&](const ColumnInfo& column) {
    return column.type == FieldType::kAutoInc && columns.contains(spelling.Name(column.name));
  });
}

Sql Session::Call(const Translation& call, const SqlValues& values) {
  const Procedure procedure = ProcedureNamed(call.procedure);
  ProcedureArguments arguments(procedure.parameters);
  for (size_t at = 0; at < call.arguments.size(); ++at) {
    const auto& [name, value, literal] = call.arguments[at];
    arguments[name.isEmpty() ? procedure.parameters.value(at) : name] = value ? values[*value].ToText() : literal;
  }
  return procedure.body(owner_, arguments);
}

qint64 Session::Run(const Translation& statement, const SqlValues& bound, RowSink* rows) {
  if (statement.kind != Translation::Kind::kQuery) RefuseChange();
  Count(statement.sql);
  if (statement.reads_tables) EndBatch();
  const bool sets_off_triggers = statement.kind == Translation::Kind::kChange && statement.table->has_triggers;
  return batching && sets_off_triggers ? RunInBatch(statement, bound, rows) : RunNow(statement, bound, rows);
}

qint64 Session::RunInBatch(const Translation& change, const SqlValues& bound, RowSink* rows) {
  if (!InTransaction()) {
    const ScopedValue as_one_statement(statement_count, statement_count);
    const ScopedValue unseen(statement_hook, {});
    Transaction transaction(owner_);
    const qint64 changed = RunInBatch(change, bound, rows);
    transaction.Commit();
    return changed;
  }
  if (!in_batch_) RunNow(*Translated(batching->begin), {}, nullptr);
  in_batch_ = true;
  return RunNow(change, bound, rows);
}

void Session::BeginBatch() {
  if (in_batch_) return;
  const auto begin = Translated(batching->begin);
  Count(begin->sql);
  RunNow(*begin, {}, nullptr);
  in_batch_ = true;
}

void Session::EndBatch() {
  if (!in_batch_) return;
  RunNow(*Translated(batching->end), {}, nullptr);
  in_batch_ = false;
}

qint64 Session::RunNow(const Translation& statement, const SqlValues& bound, RowSink* rows) {
  Driver::GoOn ask;
  std::exception_ptr failure;
  QElapsedTimer since_asked;
  if (go_on && statement.kind == Translation::Kind::kQuery) {
    since_asked.start();
    ask = [&] {
      if (since_asked.elapsed() < kWatchMilliseconds) return true;
      const ScopedValue waiting(is_waiting_, true);
      const ScopeExit asked([&] { since_asked.start(); });
      try {
        return go_on();
      } catch (...) {  // must not pass through the engine
        failure = std::current_exception();
        return false;
      }
    };
  }
  try {
    return WithDriver([&](Driver& driver) {
      const qint64 changed = driver.Run(statement.sql, bound, rows, ask);
      if (!statement.follow_up.isEmpty()) driver.Run(statement.follow_up, {}, nullptr);
      return changed;
    });
  } catch (const EQueryStopped&) {
    if (failure) std::rethrow_exception(failure);
    throw;
  }
}

void Session::Define(const QString& script) {
  RefuseChange();
  Transaction transaction(owner_);
  has_defined_ = true;
  ForgetSchema();
  WithDriver([&](Driver& driver) {
    driver.RunScript(script);
    driver.ForgetStatements();
  });
  transaction.Commit();
}

void Session::DefineWorkTable(const QString& definition) {
  const auto table = Translated(Sql("CREATE TEMPORARY" + Trim(definition).mid(qstrlen("CREATE"))));
  const QString script = table->sql + ";" + table->follow_up;
  WithDriver([&](Driver& driver) { driver.RunScript(script); });
  work_tables_ << script;
}

void Session::Begin() {
  Open([](Driver& driver) { driver.Begin(); });
  is_reading_ = false;
}

void Session::BeginReading() {
  Open([](Driver& driver) { driver.BeginReading(); });
  is_reading_ = true;
}

void Session::Open(const std::function<void(Driver&)>& begin) {
  if (InTransaction()) throw EDatabaseError("已经有一个打开的事务");
  try {
    WithDriver(begin);
  } catch (const EConnectionLost&) {
    WithDriver(begin);  // nothing is lost yet
  }
  state_ = State::kOpen;
  ++transaction_number_;
}

void Session::RefuseChange() const {
  // Such a change would wait for the writers' turn, or take it, in the middle of reading.
  if (is_reading_ && InTransaction()) throw EDatabaseError("正在读取一致的数据,不能同时修改数据");
}

void Session::Commit() {
  if (!InTransaction()) return;
  const ScopeExit unless_committed([&] { Rollback(); });
  Count("COMMIT");
  EndBatch();
  WithDriver([](Driver& driver) { driver.RunScript("COMMIT"); });
  state_ = State::kIdle;
  has_defined_ = false;
  last_committed_ = transaction_number_;
}

void Session::Rollback() noexcept {
  // While a query runs, the caller is an event's handler, and the transaction is not its own.
  if (!InTransaction() || is_waiting_) return;
  state_ = State::kIdle;
  in_batch_ = false;
  if (std::exchange(has_defined_, false)) ForgetSchema();
  try {
    if (driver_) driver_->RunScript("ROLLBACK");
  } catch (const EDatabaseError& error) {
    // Either the engine has rolled back already, or closing the connection does it.
    if (dynamic_cast<const EConnectionLost*>(&error) || driver_->InTransaction()) driver_.reset();
  }
}

QString Session::BeginSavepoint() {
  EndBatch();
  const QString name = "guard" + QString::number(++savepoint_number_);
  WithDriver([&](Driver& driver) { driver.RunScript("SAVEPOINT " + name); });
  return name;
}

void Session::ReleaseSavepoint(const QString& name) {
  WithDriver([&](Driver& driver) { driver.RunScript("RELEASE " + name); });
}

void Session::RollbackTo(const QString& name) noexcept {
  in_batch_ = false;
  if (has_defined_) ForgetSchema();
  try {
    if (state_ == State::kOpen) driver_->RunScript("ROLLBACK TO " + name + "; RELEASE " + name);
  } catch (const EDatabaseError&) {
    state_ = State::kLost;
  }
}

}  // namespace pelmora
