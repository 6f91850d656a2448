// A fresh database for each test, on either engine.
//
//     class Stock : public DatabaseTest<Contents::kSample> {};
//     ON_BOTH_ENGINES(Stock);
//     TEST_P(Stock, FallsByARequisition) { Run("INSERT …"); EXPECT_EQ(Rows("SELECT …"), "A|5; B|NULL"); }
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "support/printers.h"

namespace pelmora {

enum class Contents {
  kEmpty,      ///< no tables: the test creates its own
  kInstalled,  ///< as after `pelmora init`
  kSample,     ///< as after `pelmora init --sample`, dated from the clock's today
};

/// A result as one text: "a|1; b|NULL".
QString RowsOf(Connection& connection, const Sql& query);

/// Names the database of a test's parent in a child process that the test started (see ChildTest): there every
/// TestDatabase is that one, neither made nor removed.
inline constexpr char kParentDatabase[] = "PELMORA_PARENT_DATABASE";

/// Made by the constructor and removed by the destructor. PostgreSQL is found through the PG* variables.
class TestDatabase {
 public:
  explicit TestDatabase(Engine engine = Engine::kSqlite, Contents contents = Contents::kEmpty);
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  ~TestDatabase();

  /// What `--db` would name.
  const QString& Location() const { return location_; }
  /// A further connection, as another desk's or a tdDBPool's.
  std::unique_ptr<Connection> Connect() const;
  /// A further connection as a clerk's desk: on PostgreSQL its login may read and change the rows of the tables
  /// made so far and nothing else, as an administrator sets up the desks of a factory.
  std::unique_ptr<Connection> ConnectAsClerk();
  /// The test's own connection.
  Connection& Db();

  void Run(const Sql& statement) { Db().Execute(statement); }
  QString Rows(const Sql& query) { return RowsOf(Db(), query); }

  /// Has the PostgreSQL server end every connection to this database.
  void KillConnections() const;

  /// In a child process, on its parent's database.
  bool InChild() const { return in_child_; }

 private:
  Engine engine_;
  Contents contents_;
  bool in_child_ = false;
  QTemporaryDir folder_;
  QString name_;
  QString location_;
  bool has_clerk_ = false;
  std::unique_ptr<Connection> connection_;
};

template <Contents kContents>
class DatabaseTest : public testing::TestWithParam<Engine>, public TestDatabase {
 protected:
  DatabaseTest() : TestDatabase(GetParam(), kContents) {}
  using TestDatabase::Run;
};

/// While it lives, the connection's `number`-th statement from now (from 1; commits count) fails.
class FailingStatement {
 public:
  FailingStatement(Connection& connection, int number);
  FailingStatement(const FailingStatement&) = delete;
  FailingStatement& operator=(const FailingStatement&) = delete;
  ~FailingStatement();

  /// The statement that was made to fail; empty while there were fewer.
  const QString& Failed() const { return failed_; }

 private:
  Connection& connection_;
  QString failed_;
};

inline void PrintTo(Engine engine, std::ostream* out) { *out << (engine == Engine::kSqlite ? "SQLite" : "PostgreSQL"); }

/// For any TEST_P suite whose parameter is an Engine.
#define ON_BOTH_ENGINES(Suite)                                                                             \
  INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(pelmora::Engine::kSqlite, pelmora::Engine::kPostgres), \
                           testing::PrintToStringParamName())

}  // namespace pelmora
