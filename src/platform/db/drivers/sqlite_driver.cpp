#include <sqlite3.h>

#include <QRegularExpression>
#include <array>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/core/scope_guards.h"
#include "platform/db/dialect/spelling.h"
#include "platform/db/drivers/driver.h"
#include "platform/db/drivers/sqlite_functions.h"
#include "platform/db/values.h"

namespace pelmora {
namespace {

constexpr int kStepsBetweenQuestions = 2000;
/// The pages in the log after which a commit has them copied into the database, as SQLite would by itself.
constexpr int kPagesBeforeCheckpoint = 1000;

/// Copies the pages that commits left in the log into the database, on a connection and a thread of its own, so
/// that a large save does not wait for that as well: what it committed is safe in the log already. Readers go on
/// meanwhile, and a writer only waits for what it writes itself.
class Checkpointer {
 public:
  explicit Checkpointer(QByteArray path) : path_(std::move(path)) {}
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;
  /// Waits for a copy under way.
  ~Checkpointer() {
    {
      const std::lock_guard lock(mutex_);
      is_ending_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  /// From the hook of the connection that committed. Where no connection or thread of its own can be had, which is
  /// tried again at the next commit, that connection copies them itself, as SQLite would: else the log would grow for
  /// as long as it stays open.
  void Ask(sqlite3* committing, const char* schema) {
    if (!thread_.joinable() && !Start()) {
      sqlite3_wal_checkpoint_v2(committing, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      return;
    }
    {
      const std::lock_guard lock(mutex_);
      is_asked_ = true;
    }
    wake_.notify_one();
  }

 private:
  bool Start() {
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path_, &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(database);
      return false;
    }
    // A connection knows that the database keeps a log once it has read it.
    if (sqlite3_exec(database, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr) == SQLITE_OK) {
      try {
        thread_ = std::thread([this, database] { Run(database); });
        return true;
      } catch (const std::system_error&) {
      }
    }
    sqlite3_close_v2(database);
    return false;
  }

  void Run(sqlite3* database) {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return is_asked_ || is_ending_; });
      if (!std::exchange(is_asked_, false)) break;
      lock.unlock();
      // Passive: it copies what no reader still needs and never makes anybody wait.
      sqlite3_wal_checkpoint_v2(database, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
      if (is_ending_) break;
    }
    sqlite3_close_v2(database);
  }

  const QByteArray path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool is_asked_ = false, is_ending_ = false;
  std::thread thread_;
};

class SqliteDriver : public Driver {
 public:
  SqliteDriver(const QString& path, Connection::IfMissing if_missing) : checkpointer_(path.toUtf8()) {
    // Its tally of memory takes a lock at each allocation; it can only be turned off before the first open.
    static const int untallied = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(untallied);
    const int creation = if_missing == Connection::IfMissing::kCreate ? SQLITE_OPEN_CREATE : 0;
    sqlite3* opened = nullptr;
    const int status =
        sqlite3_open_v2(path.toUtf8(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | creation, nullptr);
    database_.reset(opened);
    if (status != SQLITE_OK) Fail();
    sqlite3_busy_timeout(opened, kLockWaitMilliseconds);
    AddSqliteFunctions(opened);
    RunScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA temp_store=MEMORY; PRAGMA cache_size=-65536");
    // In the place of SQLite's own copying after a commit.
    sqlite3_wal_hook(
        opened,
        [](void* checkpointer, sqlite3* committing, const char* schema, int pages) {
          if (pages >= kPagesBeforeCheckpoint) static_cast<Checkpointer*>(checkpointer)->Ask(committing, schema);
          return SQLITE_OK;
        },
        &checkpointer_);
  }

  qint64 Run(const QString& text, const SqlValues& values, RowSink* rows, const GoOn& go_on) override {
    sqlite3_stmt* statement = Prepared(text);
    QByteArray texts;  // bound where they lie, until the statement is reset
    const ScopeExit tidy([&] {
      sqlite3_progress_handler(database_.get(), 0, nullptr, nullptr);
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    });
    BindAll(statement, values, texts);
    if (go_on) {
      const auto must_stop = [](void* question) { return int(!(*static_cast<const GoOn*>(question))()); };
      sqlite3_progress_handler(database_.get(), kStepsBetweenQuestions, must_stop, const_cast<GoOn*>(&go_on));
    }
    // Which columns take numbers is asked once, not at every row.
    std::vector<SentValue> row(rows ? size_t(rows->ColumnCount()) : 0);
    std::vector<char> takes_numbers(row.size());
    for (size_t column = 0; column < row.size(); ++column) {
      takes_numbers[column] = IsNumberType(rows->TypeOf(int(column)));
    }
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
      if (rows) ReadRow(statement, takes_numbers, row, *rows);
    }
    if (status == SQLITE_INTERRUPT) throw EQueryStopped();
    if (status != SQLITE_DONE) Fail();
    return sqlite3_stmt_readonly(statement) ? 0 : sqlite3_changes64(database_.get());
  }

  void RunScript(const QString& statements) override {
    if (sqlite3_exec(database_.get(), statements.toUtf8(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
  }

  // Within a transaction's write lock, the rows of an insert follow the highest identity one after the other.
  std::optional<qint64> LastInsertedId() const override { return sqlite3_last_insert_rowid(database_.get()); }
  bool CanSkipTriggers() const override { return true; }
  // Without triggers SQLite also writes the rows of a many-row insert straight into the table, where it would
  // first gather them in a table of its own.
  void SetTriggersOn(bool on) noexcept override {
    sqlite3_db_config(database_.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, int(on), nullptr);
  }

  void Begin() override { RunScript("BEGIN IMMEDIATE"); }
  // In the log's mode, a deferred transaction holds the state of its first read until it ends.
  void BeginReading() override { RunScript("BEGIN DEFERRED"); }
  bool InTransaction() const override { return !sqlite3_get_autocommit(database_.get()); }
  void ForgetStatements() override {
    statements_.clear();
    last_prepared_ = {};
  }

  std::optional<TableInfo> Describe(const QString& name) override {
    const auto entries =
        Ask("SELECT type, sql, name FROM (SELECT * FROM sqlite_temp_master UNION ALL SELECT * FROM sqlite_master) "
            "WHERE tbl_name=?1 COLLATE NOCASE AND type<>'index' ORDER BY type='trigger'",
            {name}, 3);
    if (entries.empty()) return std::nullopt;
    const QString& definition = entries[0][1];
    TableInfo table{.name = entries[0][2], .is_view = entries[0][0] == "view", .has_triggers = entries.size() > 1};

    // SQLite knows no type for a view's computed columns, so our views note theirs in a comment.
    static const QRegularExpression note(R"(/\* types: ([A-Z ]+) \*/)");
    const QStringList noted = note.match(definition).captured(1).split(u' ', Qt::SkipEmptyParts);
    for (const QStringList& column : Ask("SELECT name, type, dflt_value, pk FROM pragma_table_info(?1)", {name}, 4)) {
      const bool is_key = column[3] != "0";
      const FieldType type = TypeNamed(noted.value(table.columns.size(), column[1])).value_or(FieldType::kString);
      const bool is_identity = is_key && definition.contains("AUTOINCREMENT");
      table.columns.push_back({column[0], is_identity ? FieldType::kAutoInc : type, !column[2].isEmpty(), is_key});
    }
    table.ends_with_address = !table.is_view && std::ranges::none_of(table.columns, &ColumnInfo::is_key);
    if (table.ends_with_address) table.columns.push_back({"rowid", FieldType::kAutoInc, false, true});
    return table;
  }

  int TableCount() override {
    return Ask("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite%'", {},
               1)[0][0]
        .toInt();
  }

 private:
  struct Closer {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };

  [[noreturn]] void Fail() const {
    if (sqlite3_errcode(database_.get()) == SQLITE_BUSY) throw EDatabaseError(kLockWaitMessage);
    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(database_.get())));
  }

  /// A large insert sends the same long text again and again, which is compared with the last one before it is hashed.
  sqlite3_stmt* Prepared(const QString& text) {
    if (last_prepared_.second && text == last_prepared_.first) return last_prepared_.second;
    if (const auto known = statements_.find(text); known != statements_.end()) {
      last_prepared_ = {text, known->second.get()};
      return known->second.get();
    }
    if (statements_.size() >= kMostPreparedStatements) ForgetStatements();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(database_.get(), text.toUtf8(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr)) Fail();
    statements_[text].reset(statement);
    last_prepared_ = {text, statement};
    return statement;
  }

  /// Texts are bound where they lie in `texts`, which the caller keeps until the statement is reset: a large
  /// insert sends thousands of them, and repeats many a text and date over its rows. A text that shares its
  /// characters with one bound before, or an equal date, is bound to the same bytes.
  void BindAll(sqlite3_stmt* statement, const SqlValues& values, QByteArray& texts) {
    ++binding_;  // what was placed for another statement is not there
    const auto slot = [&](std::array<Placed, kRecent>& recent, quint64 key) -> Placed& {
      Placed& known = recent[(key * 0x9E3779B97F4A7C15ull) >> 58];
      if (known.binding != binding_) known = {.binding = binding_};
      return known;
    };
    std::vector<std::pair<qsizetype, qsizetype>> placed(values.size(), {-1, 0});
    texts.reserve(values.size() * 16);
    for (int index = 0; index < values.size(); ++index) {
      const Variant& value = values[index];
      if (value.IsNull() || value.IsInteger() || value.IsReal() || value.IsBytes()) continue;
      const qsizetype at = texts.size();
      if (value.IsDate()) {
        const quint64 key = std::bit_cast<quint64>(value.ToDate());
        Placed& known = slot(recent_dates_, key);
        if (known.size < 0 || known.key != key) {
          AppendUtf8(StoredDateText(value.ToDate()), texts);
          known = {binding_, key, 0, at, texts.size() - at};
        }
        placed[index] = {known.at, known.bytes};
        continue;
      }
      if (!value.IsText()) {  // a text made just now, whose characters do not stay
        AppendUtf8(value.ToText(), texts);
        placed[index] = {at, texts.size() - at};
        continue;
      }
      // The values hold the characters until the statement is bound, so no other text can have them.
      const QString& text = value.AsText();
      const auto key = quint64(quintptr(text.constData()));
      Placed& known = slot(recent_texts_, key);
      if (known.size != text.size() || known.key != key) {
        AppendUtf8(text, texts);
        known = {binding_, key, text.size(), at, texts.size() - at};
      }
      placed[index] = {known.at, known.bytes};
    }
    for (int index = 0; index < values.size(); ++index) {
      const Variant& value = values[index];
      const int number = index + 1;
      int status = SQLITE_OK;
      if (const auto [at, size] = placed[index]; at >= 0) {
        status = sqlite3_bind_text64(statement, number, texts.constData() + at, size, SQLITE_STATIC, SQLITE_UTF8);
      } else if (value.IsInteger()) {
        status = sqlite3_bind_int64(statement, number, value.ToInt64());
      } else if (value.IsReal()) {
        status = sqlite3_bind_double(statement, number, value.ToDouble());
      } else if (value.IsBytes()) {
        const QByteArray bytes = value.ToBytes();
        status = sqlite3_bind_blob64(statement, number, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
      }
      if (status != SQLITE_OK) Fail();
    }
  }

  /// Qt's own encoder is left to the rare text with a surrogate, whose strays it writes as "?".
  static void AppendUtf8(const QString& text, QByteArray& buffer) {
    const qsizetype at = buffer.size();
    buffer.resize(at + 3 * text.size());
    char* out = buffer.data() + at;
    for (const QChar c : text) {
      const char16_t unit = c.unicode();
      if (unit < 0x80) {
        *out++ = char(unit);
      } else if (unit < 0x800) {
        *out++ = char(0xC0 | unit >> 6);
        *out++ = char(0x80 | (unit & 0x3F));
      } else if (!c.isSurrogate()) {
        *out++ = char(0xE0 | unit >> 12);
        *out++ = char(0x80 | (unit >> 6 & 0x3F));
        *out++ = char(0x80 | (unit & 0x3F));
      } else {
        buffer.resize(at);
        buffer += text.toUtf8();
        return;
      }
    }
    buffer.resize(out - buffer.constData());
  }

  static void ReadRow(sqlite3_stmt* statement, const std::vector<char>& takes_numbers, std::vector<SentValue>& row,
                      RowSink& rows) {
    for (size_t column = 0; column < row.size(); ++column) {
      sqlite3_value* value = sqlite3_column_value(statement, int(column));
      SentValue& sent = row[column];
      sent = {};
      const int stored_as = sqlite3_value_type(value);
      if (stored_as == SQLITE_NULL) continue;
      if ((stored_as == SQLITE_FLOAT || stored_as == SQLITE_INTEGER) && takes_numbers[column]) {
        sent.number = sqlite3_value_double(value);
      } else {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        sent.bytes = {bytes ? bytes : "", size_t(sqlite3_value_bytes(value))};
        sent.has_bytes = true;
      }
    }
    rows.TakeRow(row);
  }

  /// Where BindAll put the bytes of the texts and dates of the statement that it binds.
  struct Placed {
    quint64 binding = 0;
    quint64 key = 0;
    qsizetype size = -1, at = 0, bytes = 0;
  };
  static constexpr size_t kRecent = 64;
  std::array<Placed, kRecent> recent_texts_, recent_dates_;
  quint64 binding_ = 0;

  std::unique_ptr<sqlite3, Closer> database_;
  std::unordered_map<QString, std::unique_ptr<sqlite3_stmt, Closer>> statements_;
  std::pair<QString, sqlite3_stmt*> last_prepared_;
  /// Ends before the connection closes, which then copies what is left, as the last one does.
  Checkpointer checkpointer_;
};

}  // namespace

std::unique_ptr<Driver> OpenSqlite(const QString& path, Connection::IfMissing if_missing) {
  return std::make_unique<SqliteDriver>(path, if_missing);
}

}  // namespace pelmora
