#include <libpq-fe.h>
#include <poll.h>

#include <QHash>
#include <QRegularExpression>
#include <QStringEncoder>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/db/dialect/spelling.h"
#include "platform/db/drivers/driver.h"
#include "platform/db/values.h"

namespace pelmora {
namespace {

constexpr int kPollMilliseconds = 10;
constexpr int kRowsBetweenQuestions = 1000;
constexpr qint64 kRowsBeforeReplanning = 1000;
constexpr size_t kCopyPieceBytes = 256 * 1024;

struct Freer {
  void operator()(PGconn* link) const { PQfinish(link); }
  void operator()(PGresult* result) const { PQclear(result); }
  void operator()(PGcancel* request) const { PQfreeCancel(request); }
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
using Link = std::unique_ptr<PGconn, Freer>;
using Result = std::unique_ptr<PGresult, Freer>;

bool Succeeded(const Result& result) {
  return PQresultStatus(result.get()) == PGRES_COMMAND_OK || PQresultStatus(result.get()) == PGRES_TUPLES_OK;
}

bool IsUp(const Link& link) { return PQstatus(link.get()) == CONNECTION_OK; }
QString LastError(const Link& link) { return QString::fromUtf8(PQerrorMessage(link.get())).section(u'\n', 0, 0); }

/// What the address says overrides the settings before it, and is overridden by those behind it.
Link Dial(const QByteArray& address, const char* other_database = nullptr) {
  const char* names[] = {"connect_timeout", "application_name", "dbname", "client_encoding", "dbname", nullptr};
  const char* values[] = {"10", "pelmora", address, "UTF8", other_database, nullptr};
  return Link(PQconnectdbParams(names, values, 1));
}

Link Connect(const QByteArray& address, Connection::IfMissing if_missing) {
  // libpq's own complaints would quote a password that it took for something else.
  static const QRegularExpression misread("://[^?]*[/@][^?]*@|://[^@]*:[^@/]*\\?.*@");
  if (misread.match(address).hasMatch() ||
      !std::unique_ptr<PQconninfoOption, Freer>(PQconninfoParse(address, nullptr))) {
    throw EDatabaseError("数据库地址的格式不正确;密码中的 @ / ? % 要写成 %40 %2F %3F %25");
  }
  Link link = Dial(address);
  if (!IsUp(link) && if_missing == Connection::IfMissing::kCreate) {
    // The C locale folds the ASCII letters only, as SQLite does, and is the quickest.
    const QString create =
        "CREATE DATABASE " + QuotedStr(PQdb(link.get()), u'"') + " TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C'";
    if (const Link server = Dial(address, "postgres");
        IsUp(server) && Succeeded(Result(PQexec(server.get(), create.toUtf8())))) {
      link = Dial(address);
    }
  }
  if (!IsUp(link)) throw EConnectionLost(LastError(link));
  PQsetNoticeProcessor(
      link.get(), [](void*, const char*) {}, nullptr);
  return link;
}

/// Writes what printf's "%.15g" would. The double of a decimal of 15 digits or fewer, as every number that a column
/// converts is, has those as its shortest digits, which are found many times quicker than the fifteen.
char* FifteenDigits(char* first, char* last, double number) {
  if (std::abs(number) < 1e15 && number == std::trunc(number) && !(number == 0 && std::signbit(number)))
    return std::to_chars(first, last, qint64(number)).ptr;
  // Below the normal range a double has fewer digits of its own.
  if (!(std::abs(number) >= std::numeric_limits<double>::min()))
    return std::to_chars(first, last, number, std::chars_format::general, 15).ptr;
  char shortest[32];
  const char* const end = std::to_chars(shortest, std::end(shortest), number, std::chars_format::scientific).ptr;
  const char* const e = std::find(static_cast<const char*>(shortest), end, 'e');
  const bool negative = shortest[0] == '-';
  char digits[16];
  int count = 0;
  for (const char* at = shortest + negative; at < e; ++at) {
    if (*at == '.') continue;
    if (count == 15) return std::to_chars(first, last, number, std::chars_format::general, 15).ptr;
    digits[count++] = *at;
  }
  int exponent = 0;
  if (e == end || std::from_chars(e + 1 + (e[1] == '+'), end, exponent).ec != std::errc())
    return std::to_chars(first, last, number, std::chars_format::general, 15).ptr;  // not finite

  char* out = first;
  if (negative) *out++ = '-';
  if (exponent < -4 || exponent >= 15) {
    *out++ = digits[0];
    if (count > 1) *out++ = '.';
    out = std::copy(digits + 1, digits + count, out);
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    if (std::abs(exponent) < 10) *out++ = '0';
    return std::to_chars(out, last, std::abs(exponent)).ptr;
  }
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -exponent - 1, '0');
    return std::copy(digits, digits + count, out);
  }
  for (int at = 0; at <= exponent; ++at) *out++ = at < count ? digits[at] : '0';
  if (count > exponent + 1) *out++ = '.';
  return std::copy(digits + std::min(count, exponent + 1), digits + count, out);
}

/// The text of a number, a date or a text in UTF-8, behind what `bytes` holds. A number's digits are written
/// without making a text: a double has fifteen at most. `utf8` must be stateless, so that half a character at the
/// end of a text is marked there, not in front of the next.
template <typename Bytes>
void AppendText(Bytes& bytes, const Variant& value, QStringEncoder& utf8) {
  if (value.IsInteger() || value.TypeCode() == int(VarType::kDouble)) {
    char digits[32];
    const char* const end = value.IsReal() ? FifteenDigits(digits, std::end(digits), value.ToDouble())
                                           : std::to_chars(digits, std::end(digits), value.ToInt64()).ptr;
    bytes.append(digits, end - digits);
    return;
  }
  const QString text = value.IsDate() ? StoredDateText(value.ToDate()) : value.ToText();
  const size_t at = bytes.size();
  bytes.resize(at + utf8.requiredSpace(text.size()));
  bytes.resize(utf8.appendToBuffer(bytes.data() + at, text) - bytes.data());
  if (!utf8.hasError()) return;
  // Half a character cut out by bytes is stored as "?", as on SQLite, not as the encoder's U+FFFD.
  utf8.resetState();
  const QByteArray marked = text.toUtf8();
  bytes.resize(at);
  bytes.append(marked.constData(), marked.size());
}

/// The values of one statement as libpq wants them, each ended by a zero, all in one buffer: a large insert
/// sends tens of thousands.
struct WireValues {
  explicit WireValues(const SqlValues& values) {
    std::vector<qsizetype> starts;
    starts.reserve(values.size());
    lengths.reserve(values.size());
    is_binary.reserve(values.size());
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    for (const Variant& value : values) {
      starts.push_back(bytes.size());
      if (value.IsBytes()) {
        bytes += value.ToBytes();
      } else {
        AppendText(bytes, value, utf8);
      }
      lengths.push_back(int(bytes.size() - starts.back()));
      is_binary.push_back(value.IsBytes());
      bytes += '\0';
    }
    pointers.reserve(values.size());
    for (qsizetype at = 0; at < values.size(); ++at)
      pointers.push_back(values[at].IsNull() ? nullptr : bytes.constData() + starts[at]);
  }

  QByteArray bytes;
  std::vector<const char*> pointers;
  std::vector<int> lengths, is_binary;
};

/// Rows as COPY reads them in its text form: values parted by tabs, a row ended by a line feed, \\N for null,
/// and a backslash before anything that would be taken for those. A standard string takes each single byte in
/// line, where millions of them go.
class CopyLines {
 public:
  void Add(const SqlValues& row) {
    if (previous_.size() != size_t(row.size())) previous_.assign(row.size(), {});
    for (qsizetype at = 0; at < row.size(); ++at) {
      if (at > 0) bytes += '\t';
      const Variant& value = row[at];
      Previous& previous = previous_[at];
      if (previous.size > 0 && IsSame(value, previous.value)) {
        // A column often holds what it held in the row before, whose text is still here.
        const size_t end = bytes.size();
        bytes.resize(end + previous.size);
        std::memcpy(bytes.data() + end, bytes.data() + previous.from, previous.size);
      } else if (value.IsNull()) {
        bytes += "\\N";
      } else if (value.IsBytes()) {
        bytes += "\\\\x" + value.ToBytes().toHex().toStdString();
      } else {
        const size_t from = bytes.size();
        AppendText(bytes, value, utf8_);
        if (value.IsText()) Escape(from);
        previous = {value, from, bytes.size() - from};
      }
    }
    bytes += '\n';
  }

  /// Makes room for the next rows once those before are sent.
  void Clear() {
    bytes.clear();
    for (Previous& previous : previous_) previous.size = 0;
  }

  std::string bytes;

 private:
  struct Previous {
    Variant value;
    size_t from = 0, size = 0;  ///< of its text in `bytes`; none when 0
  };

  /// Of the kinds of value whose text takes long to make.
  static bool IsSame(const Variant& one, const Variant& other) {
    if (one.Type() != other.Type()) return false;
    if (one.IsText()) return one.AsText() == other.AsText();
    if (one.IsInteger()) return one.ToInt64() == other.ToInt64();
    return (one.IsReal() || one.IsDate()) &&
           std::bit_cast<quint64>(one.ToDouble()) == std::bit_cast<quint64>(other.ToDouble());
  }

  /// The bytes of UTF-8 behind the first never stand for these.
  void Escape(size_t from) {
    const auto special = [](char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; };
    const auto first = std::find_if(bytes.cbegin() + from, bytes.cend(), special);
    if (first == bytes.cend()) return;
    const std::string text(first, bytes.cend());
    bytes.resize(first - bytes.cbegin());
    for (const char c : text) {
      if (!special(c)) {
        bytes += c;
        continue;
      }
      bytes += '\\';
      bytes += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c;
    }
  }

  QStringEncoder utf8_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
  std::vector<Previous> previous_;  ///< by column
};

class PostgresDriver : public Driver {
 public:
  PostgresDriver(const QString& address, Connection::IfMissing if_missing)
      : link_(Connect(address.toUtf8(), if_missing)) {
    RunScript(
        QString("SET DateStyle=ISO; SET bytea_output=hex; SET standard_conforming_strings=on; SET jit=off; "
                "SET extra_float_digits=0; SET default_transaction_isolation='read committed'; SET lock_timeout=%1")
            .arg(kLockWaitMilliseconds));
    if (if_missing == Connection::IfMissing::kCreate) RunScript("CREATE EXTENSION IF NOT EXISTS citext");
  }

  qint64 Run(const QString& text, const SqlValues& values, RowSink* rows, const GoOn& go_on) override {
    TellToday();
    if (names_.size() >= kMostPreparedStatements) ForgetStatements();
    const Result result = Exchange(text, WireValues(values), go_on);
    if (rows) ReadRows(result.get(), *rows, go_on);
    if (std::string_view(PQcmdStatus(result.get())).starts_with("SELECT")) return 0;
    const qint64 changed = std::atoll(PQcmdTuples(result.get()));
    ReplanAfterGrowth(changed);
    return changed;
  }

  /// Sends each change as soon as it is ready, and takes the results as they come, so that the server is
  /// never kept waiting for us nor we for it. Each has its savepoint, as in Exchange.
  qint64 RunEach(const NextChange& next) override {
    TellToday();
    if (names_.size() >= kMostPreparedStatements) ForgetStatements();
    const auto send_plain = [&](const char* command) { PQsendQueryParams(link_.get(), command, 0, {}, {}, {}, {}, 0); };
    QStringList prepared;
    int unread = 0;
    qint64 changed = 0;
    Result failure;
    const auto read = [&](bool waits) {
      while (unread > 0 && (waits || (PQconsumeInput(link_.get()) && !PQisBusy(link_.get())))) {
        Result result(PQgetResult(link_.get()));
        if (!result) {
          --unread;  // the null that ends each command's results
        } else if (!Succeeded(result)) {
          if (!failure) failure = std::move(result);
        } else {
          changed += std::atoll(PQcmdTuples(result.get()));
        }
      }
    };

    PQenterPipelineMode(link_.get());
    std::exception_ptr thrown;
    try {
      QString text;
      SqlValues values;
      while (!failure && next(text, values)) {
        send_plain("SAVEPOINT statement");
        QByteArray name = names_.value(text);
        if (name.isEmpty()) {
          name = "s" + QByteArray::number(++last_name_);
          PQsendPrepare(link_.get(), name, text.toUtf8(), 0, nullptr);
          names_.insert(text, name);
          prepared << text;
          ++unread;
        }
        const WireValues wire(values);
        PQsendQueryPrepared(link_.get(), name, int(wire.pointers.size()), wire.pointers.data(), wire.lengths.data(),
                            wire.is_binary.data(), 0);
        send_plain("RELEASE statement");
        unread += 3;
        read(false);
      }
    } catch (...) {
      thrown = std::current_exception();
    }
    const bool synced = PQpipelineSync(link_.get());
    if (synced) read(true);
    Result(PQgetResult(link_.get()));  // the end of the pipeline
    PQexitPipelineMode(link_.get());

    if (failure || !synced) {
      for (const QString& text : prepared) names_.remove(text);  // some may never have been made
      if (IsUp(link_)) Result(PQexec(link_.get(), "ROLLBACK TO statement; RELEASE statement"));
    }
    if (thrown) std::rethrow_exception(thrown);
    if (!synced) Fail(nullptr);
    if (failure) Fail(failure);
    ReplanAfterGrowth(changed);
    return changed;
  }

  bool CanCopy() const override { return true; }

  /// Sends the rows in pieces while the server stores those before. A savepoint guards it, as in Exchange.
  qint64 Copy(const QString& copy, const NextRow& next, const std::optional<Identity>& identity,
              std::vector<qint64>& ids) override {
    TellToday();
    ids.clear();
    const std::optional<qint64> drawn_before = identity ? LastDrawn(*identity) : std::nullopt;
    const bool guarded = InTransaction();
    if (guarded) RunScript("SAVEPOINT statement");
    const auto undo = [&] {
      if (guarded && IsUp(link_)) Result(PQexec(link_.get(), "ROLLBACK TO statement; RELEASE statement"));
    };
    Result result(PQexec(link_.get(), copy.toUtf8()));
    if (PQresultStatus(result.get()) != PGRES_COPY_IN) {
      undo();
      Fail(result);
    }
    std::exception_ptr thrown;
    bool sent = true;
    try {
      CopyLines lines;
      lines.bytes.reserve(2 * kCopyPieceBytes);
      SqlValues row;
      const auto send = [&] {
        sent = PQputCopyData(link_.get(), lines.bytes.data(), int(lines.bytes.size())) == 1;
        lines.Clear();
      };
      while (sent && next(row)) {
        lines.Add(row);
        if (lines.bytes.size() >= kCopyPieceBytes) send();
      }
      if (sent && !lines.bytes.empty()) send();
    } catch (...) {
      thrown = std::current_exception();
    }
    sent = PQputCopyEnd(link_.get(), thrown ? "stopped" : nullptr) == 1 && sent;
    result.reset(PQgetResult(link_.get()));
    while (Result(PQgetResult(link_.get()))) {
    }
    if (thrown || !sent || !Succeeded(result)) {
      undo();
      if (thrown) std::rethrow_exception(thrown);
      if (!sent) Fail(nullptr);
      Fail(result);
    }
    if (guarded) RunScript("RELEASE statement");
    const qint64 changed = std::atoll(PQcmdTuples(result.get()));
    ReplanAfterGrowth(changed);
    if (drawn_before && changed > 0) TellIdentities(*identity, *drawn_before, changed, ids);
    return changed;
  }

  void RunScript(const QString& statements) override {
    if (statements.startsWith("ROLLBACK")) told_today_.reset();
    const Result result(PQexec(link_.get(), statements.toUtf8()));
    if (!Succeeded(result)) Fail(result);
  }

  void Begin() override {
    ScopeExit give_up([&] { Result(PQexec(link_.get(), "ROLLBACK")); });
    RunScript("BEGIN; SELECT pg_advisory_xact_lock(hashtext('pelmora writer'))");
    give_up.Dismiss();
    replan_at_ = std::min(replan_at_, rows_changed_ + kRowsBeforeReplanning);
    replan_step_ = kRowsBeforeReplanning;
  }

  // Its snapshot is taken by its first query, and it takes no writer's turn.
  void BeginReading() override { RunScript("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }

  bool InTransaction() const override { return PQtransactionStatus(link_.get()) == PQTRANS_INTRANS; }

  void ForgetStatements() override {
    names_.clear();
    RunScript("DEALLOCATE ALL");
  }

  std::optional<TableInfo> Describe(const QString& name) override {
    const auto columns =
        Ask("SELECT a.attname, col_description(c.oid, a.attnum), t.typname, a.attidentity<>'', a.atthasdef, "
            "  EXISTS (SELECT FROM pg_index i WHERE i.indrelid=c.oid AND i.indisprimary AND a.attnum=ANY(i.indkey)), "
            "  c.relkind='v', c.relhastriggers "
            "FROM pg_class c JOIN pg_attribute a ON a.attrelid=c.oid JOIN pg_type t ON t.oid=a.atttypid "
            "WHERE c.oid=to_regclass($1) AND c.relkind IN ('r','p','v') AND c.relnamespace<>'pg_catalog'::regnamespace "
            "  AND a.attnum>0 AND NOT a.attisdropped ORDER BY a.attnum",
            {Spelling(Engine::kPostgres).Name(name)}, 8);
    if (columns.empty()) return std::nullopt;
    TableInfo table{.name = name, .is_view = columns[0][6] == "t", .has_triggers = columns[0][7] == "t"};
    for (const QStringList& column : columns) {
      // Names are stored in lower case, so that psql finds them unquoted; a comment keeps their spelling.
      const QString& spelling = SameText(column[0], column[1]) ? column[1] : column[0];
      const FieldType type = column[3] == "t" ? FieldType::kAutoInc : TypeNamed(column[2]).value_or(FieldType::kString);
      table.columns.push_back({spelling, type, column[4] == "t", column[5] == "t"});
    }
    table.ends_with_address = !table.is_view && std::ranges::none_of(table.columns, &ColumnInfo::is_key);
    if (table.ends_with_address) table.columns.push_back({"ctid", FieldType::kUnknown, false, true});
    return table;
  }

  int TableCount() override {
    return Ask("SELECT count(*) FROM pg_class WHERE relkind IN ('r','p','v') AND "
               "relnamespace=current_schema()::regnamespace",
               {}, 1)[0][0]
        .toInt();
  }

 private:
  [[noreturn]] void Fail(const Result& result) const {
    const auto field = [&](int code) { return QString::fromUtf8(PQresultErrorField(result.get(), code)); };
    const QString state = field(PG_DIAG_SQLSTATE);
    const QString message = state.isEmpty() ? LastError(link_) : field(PG_DIAG_MESSAGE_PRIMARY);
    if (!IsUp(link_) || state.isEmpty() || field(PG_DIAG_SEVERITY_NONLOCALIZED) == "FATAL")
      throw EConnectionLost(message);
    throw EDatabaseError(state == "55P03" ? kLockWaitMessage : message);
  }

  /// The last value that anybody drew of the sequence that gives `identity`, where each value drawn is the one after
  /// the last: only then does the count of values drawn between two looks tell whether they were all ours. A login
  /// that may insert rows need not be let look at the sequence.
  std::optional<qint64> LastDrawn(const Identity& identity) {
    const auto answer =
        Ask("SELECT coalesce(pg_sequence_last_value(q.seqrelid), q.seqstart - 1) FROM pg_get_serial_sequence($1, $2) s "
            "JOIN pg_sequence q ON q.seqrelid = to_regclass(s) WHERE q.seqincrement = 1 AND q.seqcache = 1 "
            "AND has_sequence_privilege(q.seqrelid, 'SELECT, USAGE')",
            {identity.table, identity.column}, 1);
    if (answer.empty()) return std::nullopt;
    return answer[0][0].toLongLong();
  }

  /// A copy's rows take the values of its identity one after the other, but another desk may draw some between them:
  /// the values are told only where nobody did.
  void TellIdentities(const Identity& identity, qint64 drawn_before, qint64 rows, std::vector<qint64>& ids) {
    const auto answer =
        Ask("SELECT pg_sequence_last_value(to_regclass(s)), currval(to_regclass(s)) "
            "FROM pg_get_serial_sequence($1, $2) s",
            {identity.table, identity.column}, 2);
    if (answer.empty()) return;
    const qint64 last = answer[0][0].toLongLong();
    if (last != answer[0][1].toLongLong() || last - drawn_before != rows) return;
    ids.reserve(rows);
    for (qint64 id = drawn_before + 1; id <= last; ++id) ids.push_back(id);
  }

  /// Views ask for the day, which must be our clock's.
  void TellToday() {
    if (told_today_ == Today()) return;
    RunScript("SET pelmora.today='" + DateToStr(Today()) + "'");
    told_today_ = Today();
  }

  /// A plan that was made for a small table would read all of it for each row, however it has grown since.
  void ReplanAfterGrowth(qint64 changed) {
    rows_changed_ += changed;
    if (rows_changed_ < replan_at_) return;
    RunScript("DISCARD PLANS");
    replan_step_ *= 2;
    replan_at_ = rows_changed_ + replan_step_;
  }

  /// Sends a statement and takes its result in one round trip. In a transaction a savepoint goes with it,
  /// since an error would otherwise spoil all that follows.
  Result Exchange(const QString& text, const WireValues& values, const GoOn& go_on) {
    const bool guarded = InTransaction();
    const auto send_plain = [&](const char* command) { PQsendQueryParams(link_.get(), command, 0, {}, {}, {}, {}, 0); };
    QByteArray name = names_.value(text);
    const bool is_new = name.isEmpty();

    PQenterPipelineMode(link_.get());
    if (guarded) send_plain("SAVEPOINT statement");
    if (is_new) {
      name = "s" + QByteArray::number(++last_name_);
      PQsendPrepare(link_.get(), name, text.toUtf8(), 0, nullptr);
    }
    PQsendQueryPrepared(link_.get(), name, int(values.pointers.size()), values.pointers.data(), values.lengths.data(),
                        values.is_binary.data(), 0);
    if (guarded) send_plain("RELEASE statement");
    if (!PQpipelineSync(link_.get())) Fail(nullptr);

    bool stopped = false;
    std::vector<Result> results;
    for (int count = 1 + is_new + 2 * guarded; count > 0; --count) {
      if (go_on && !stopped) stopped = !AwaitResult(go_on);
      results.emplace_back(PQgetResult(link_.get()));
      Result(PQgetResult(link_.get()));  // the null that ends each command's results
    }
    Result(PQgetResult(link_.get()));  // the end of the pipeline
    PQexitPipelineMode(link_.get());

    if (is_new && Succeeded(results[guarded])) names_.insert(text, name);
    const auto failed = std::ranges::find_if_not(results, Succeeded);
    if (failed != results.end() && guarded && IsUp(link_)) {
      Result(PQexec(link_.get(), "ROLLBACK TO statement; RELEASE statement"));
    }
    if (stopped && IsUp(link_)) throw EQueryStopped();
    if (failed != results.end()) Fail(*failed);
    return std::move(results[guarded + is_new]);
  }

  /// False when the wait was given up and the server told to stop.
  bool AwaitResult(const GoOn& go_on) {
    while (PQisBusy(link_.get())) {
      if (!go_on()) {
        char error[256];
        PQcancel(std::unique_ptr<PGcancel, Freer>(PQgetCancel(link_.get())).get(), error, sizeof error);
        return false;
      }
      pollfd socket{.fd = PQsocket(link_.get()), .events = POLLIN};
      poll(&socket, 1, kPollMilliseconds);
      if (!PQconsumeInput(link_.get())) break;
    }
    return true;
  }

  static void ReadRows(const PGresult* result, RowSink& rows, const GoOn& go_on) {
    // A blob's bytes, which the rows may look at until its row is ended.
    std::vector<QByteArray> blobs;
    std::vector<SentValue> row(size_t(rows.ColumnCount()));
    std::vector<char> is_blob(row.size());
    for (size_t column = 0; column < row.size(); ++column)
      is_blob[column] = rows.TypeOf(int(column)) == FieldType::kBlob;
    for (int at = 0; at < PQntuples(result); ++at) {
      if (go_on && at % kRowsBetweenQuestions == 0 && !go_on()) throw EQueryStopped();
      blobs.clear();
      for (int column = 0; column < int(row.size()); ++column) {
        SentValue& sent = row[size_t(column)];
        sent = {};
        if (PQgetisnull(result, at, column)) continue;
        sent.has_bytes = true;
        sent.bytes = {PQgetvalue(result, at, column), size_t(PQgetlength(result, at, column))};
        if (is_blob[size_t(column)]) {
          const QByteArray& bytes =
              blobs.emplace_back(QByteArray::fromHex(sent.bytes.substr(2).data()));  // behind "\x"
          sent.bytes = {bytes.constData(), size_t(bytes.size())};
        }
      }
      rows.TakeRow(row);
    }
  }

  Link link_;
  QHash<QString, QByteArray> names_;  ///< of the prepared statements
  qint64 last_name_ = 0;
  std::optional<TDateTime> told_today_;
  qint64 rows_changed_ = 0;
  qint64 replan_step_ = kRowsBeforeReplanning;
  qint64 replan_at_ = kRowsBeforeReplanning;
};

}  // namespace

std::unique_ptr<Driver> OpenPostgres(const QString& address, Connection::IfMissing if_missing) {
  return std::make_unique<PostgresDriver>(address, if_missing);
}

}  // namespace pelmora
