/*
 * Gives each test a database of its own by copying a template, which is laid once per build and
 * kind of contents and then reused. The constructor takes over the parent's database in a child
 * process; otherwise it copies a file for SQLite, or has the PostgreSQL server clone a database.
 * Templates are laid under a lock and a provisional name and renamed when complete, so a template
 * found under its final name is whole. The destructor removes what the constructor made, but
 * leaves a parent's database alone.
 */
#include "support/database.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QUuid>

#include "host/database/installation.h"

namespace pelmora {
namespace {

/// A connection to the PostgreSQL server itself.
class Server {
 public:
  /// On `database`, or on the one that the PG* variables name.
  explicit Server(const QString& database = {})
      : link_(PQconnectdb(database.isEmpty() ? "" : ("dbname=" + database).toUtf8().constData()), PQfinish) {
    // libpq hands back a connection object even when connecting failed; it holds the message, and
    // link_ frees it when this throws.
    if (PQstatus(link_.get()) != CONNECTION_OK) {
      throw Exception(QString("The tests need a PostgreSQL server, named by the PG* variables: ") +
                      PQerrorMessage(link_.get()));
    }
  }

  /// The first column of the answer.
  QStringList Run(const QString& statement) const {
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(link_.get(), statement.toUtf8()), PQclear);
    // A missing result also counts as PGRES_FATAL_ERROR. Commands that answer no rows pass and
    // give an empty list.
    if (PQresultStatus(result.get()) == PGRES_FATAL_ERROR) throw Exception(PQerrorMessage(link_.get()));
    QStringList values;
    for (int row = 0; row < PQntuples(result.get()); ++row) values << PQgetvalue(result.get(), row, 0);
    return values;
  }

  // FORCE ends sessions still open on the database, which would otherwise make the server refuse.
  void Drop(const QString& database) const { Run("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)"); }

 private:
  std::unique_ptr<PGconn, decltype(&PQfinish)> link_;
};

// With no host between the slashes, libpq falls back on the PG* variables.
QString AddressOf(const QString& database) { return "postgresql:///" + database; }
// The fixed seed gives the same digest in every process. Base 36 yields only digits and lower-case
// letters, so PostgreSQL keeps the name as it is without quotes.
QString Digest(const QString& text) { return QString::number(qHash(text, 0), 36); }

void Lay(const QString& location, Contents contents) {
  if (contents == Contents::kEmpty) {
    const Connection made(location, Connection::IfMissing::kCreate);
  } else {
    InstallDatabase(location, contents == Contents::kSample ? WithSample::kYes : WithSample::kNo);
  }
}

/// Each test copies a template, which the first test of a newly built program lays for the others.
struct TemplateName {
  // The names nest: of_program begins the templates of all builds of this program, of_build those
  // of this build, and whole adds the contents and, for the sample, the day. A rebuilt program or
  // library changes its file time and so of_build; a sample laid for another day is not reused
  // either.
  explicit TemplateName(Contents contents) {
    Dl_info library;
    dladdr(reinterpret_cast<void*>(&EngineOf), &library);
    const auto built = [](const QString& file) {
      return QString::number(QFileInfo(file).lastModified().toMSecsSinceEpoch());
    };
    program = QFileInfo("/proc/self/exe").symLinkTarget();
    of_program = "template_" + Digest(program) + "_";
    of_build = of_program + Digest(built(program) + built(library.dli_fname)) + "_";
    whole =
        of_build + QString::number(int(contents)) + "_" + QString::number(contents == Contents::kSample ? Today() : 0);
  }

  QString program, of_program, of_build, whole;
};

QString SqliteTemplate(Contents contents) {
  const TemplateName name(contents);
  QDir folder(QFileInfo(name.program).path() + "/../test-templates");
  folder.mkpath(".");
  const QString path = folder.filePath(name.whole);
  QLockFile lock(path + ".lock");
  // The first look needs no lock, because the final name appears only by the rename below. The
  // second is for a process that waited while another laid the template.
  if (QFile::exists(path) || (lock.lock() && QFile::exists(path))) return path;
  for (const QString& file : folder.entryList({name.of_program + "*"})) {
    if (!file.startsWith(name.of_build)) folder.remove(file);
  }
  // A process that died while laying may have left this file half filled.
  QFile::remove(path + ".new");
  Lay(path + ".new", contents);
  QFile::rename(path + ".new", path);
  return path;
}

QString PostgresTemplate(Contents contents) {
  const TemplateName name(contents);
  const Server server;
  // The lock lasts as long as this session, so until the function returns. It covers the whole
  // program, not one template, which lets all kinds of contents share one unfinished name.
  server.Run("SELECT pg_advisory_lock(hashtext('" + name.of_program + "'))");
  const QStringList known =
      server.Run("SELECT datname FROM pg_database WHERE starts_with(datname, '" + name.of_program + "')");
  if (known.contains(name.whole)) return name.whole;
  const QString unfinished = name.of_build + "new";
  for (const QString& database : known) {
    if (!database.startsWith(name.of_build) || database == unfinished) server.Drop(database);
  }
  Lay(AddressOf(unfinished), contents);
  server.Run("ALTER DATABASE " + unfinished + " RENAME TO " + name.whole);
  // PostgreSQL refuses to copy a database while others are connected to it, so nobody may connect
  // to the template.
  server.Run("ALTER DATABASE " + name.whole + " ALLOW_CONNECTIONS false");
  return name.whole;
}

}  // namespace

TestDatabase::TestDatabase(Engine engine, Contents contents) : engine_(engine), contents_(contents) {
  if (const QString parents = qEnvironmentVariable(kParentDatabase); !parents.isEmpty()) {
    location_ = parents;
    in_child_ = true;
    return;
  }
  if (engine == Engine::kSqlite) {
    location_ = folder_.filePath("pelmora.db");
    if (!QFile::copy(SqliteTemplate(contents), location_)) throw Exception("Cannot make " + location_);
    return;
  }
  // Id128 is plain hexadecimal without braces or hyphens, and the prefix makes it start with a
  // letter, so the name needs no quotes.
  name_ = "test_" + QUuid::createUuid().toString(QUuid::Id128);
  location_ = AddressOf(name_);
  Server().Run("CREATE DATABASE " + name_ + " STRATEGY file_copy TEMPLATE " + PostgresTemplate(contents));
}

TestDatabase::~TestDatabase() {
  connection_.reset();
  if (engine_ == Engine::kPostgres && !in_child_) {
    // An exception leaving a destructor would end the whole test program, so a failure is only
    // reported.
    EXPECT_NO_THROW(Server().Drop(name_));
    // The role goes after the database, because the server will not drop a role that still holds
    // rights on tables.
    if (has_clerk_) {
      EXPECT_NO_THROW(Server().Run("DROP ROLE " + name_ + "_clerk"));
    }
  }
}

std::unique_ptr<Connection> TestDatabase::Connect() const {
  return contents_ == Contents::kEmpty ? std::make_unique<Connection>(location_) : OpenDatabase(location_);
}

std::unique_ptr<Connection> TestDatabase::ConnectAsClerk() {
  // SQLite has no logins to tell a clerk by.
  if (engine_ == Engine::kSqlite) return Connect();
  const QString clerk = name_ + "_clerk";
  if (!has_clerk_) {
    Server().Run("CREATE ROLE " + clerk + " LOGIN PASSWORD 'clerk'");
    has_clerk_ = true;
  }
  // Granted again at each call, since ALL TABLES covers only those that exist at that moment. It
  // runs on the test's database because GRANT reaches only the one connected to.
  Server(name_).Run("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + clerk);
  return std::make_unique<Connection>(location_ + "?user=" + clerk + "&password=clerk");
}

Connection& TestDatabase::Db() {
  if (!connection_) connection_ = Connect();
  return *connection_;
}

// Null shows as NULL, just as the text NULL would; a query without rows gives an empty string.
QString RowsOf(Connection& connection, const Sql& query) {
  QStringList rows;
  for (DataSet result(connection, query); !result.Eof(); result.Next()) {
    QStringList cells;
    for (const Field& field : result.Fields()) cells << (field.IsNull() ? "NULL" : field.AsString());
    rows << cells.join(u'|');
  }
  return rows.join("; ");
}

void TestDatabase::KillConnections() const {
  // Sent from a session on another database, so it does not end itself. The timeout has the server
  // wait up to 10 seconds for each session to be gone.
  Server().Run("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname='" + name_ + "'");
}

FailingStatement::FailingStatement(Connection& connection, int number) : connection_(connection) {
  connection.SetStatementHook([this, number](const QString& statement) mutable {
    // With number 2, the first statement counts down to 1, the second reaches 0 and fails, and
    // later ones go below 0 and pass.
    if (--number != 0) return;
    failed_ = statement;
    throw EDatabaseError("injected failure");
  });
}

// The hook points to this object, so it must not outlive it; the connection in turn must still
// exist here.
FailingStatement::~FailingStatement() { connection_.SetStatementHook({}); }

}  // namespace pelmora
