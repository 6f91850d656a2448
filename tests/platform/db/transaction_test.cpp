/*
 * Checks what is stored, and who sees it, when statements, transactions and read views succeed,
 * fail or nest, on both engines. Stored() reads through the fixture's own connection and so also
 * sees changes that are not committed, while a second one from Connect() shows what has really
 * been committed. FailingStatement makes a chosen statement fail on demand. The last test stands
 * apart and watches the size of the SQLite file.
 */
#include "platform/db/transaction.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <chrono>
#include <thread>

#include "support/database.h"

namespace pelmora {
namespace {

// The primary key turns a repeated key into a failure raised by the engine itself, and the sorted
// keys compare as one string such as "a; c".
class Transactions : public DatabaseTest<Contents::kEmpty> {
 protected:
  Transactions() { Run("CREATE TABLE T (k varchar PRIMARY KEY)"); }
  void Add(const char* key) { Run({"INSERT INTO T VALUES (?)", {key}}); }
  QString Stored() { return Rows("SELECT k FROM T ORDER BY k"); }
};
ON_BOTH_ENGINES(Transactions);

TEST_P(Transactions, GoOnAfterAFailedStatement) {
  Transaction transaction(Db());
  Add("a");
  // The statement fails on its second row, 'A' against the stored 'a', and its first row must go
  // with it: 'b' is missing from the final "a; c". The transaction stays usable for the insert
  // that follows.
  EXPECT_THROW(Run("INSERT INTO T VALUES ('b'), ('A')"), EDatabaseError);
  Add("c");
  EXPECT_EQ(Connect()->QueryValue("SELECT COUNT(*) FROM T"), Variant(0));
  transaction.Commit();
  EXPECT_EQ(Stored(), "a; c");
}

TEST_P(Transactions, ManyRowsInsertedAtOnceAreStoredWhollyOrNotAtAll) {
  const auto insert = [&](std::vector<Variant> keys, bool fails_behind = false) {
    return Db().InsertRows("T", {"k"}, [&, at = size_t(0)](SqlValues& row) mutable {
      if (at == keys.size() && fails_behind) throw EDatabaseError("读不到下一行");
      if (at == keys.size()) return false;
      row << keys[at++];
      return true;
    });
  };
  EXPECT_EQ(insert({"a", "b"}), 2);  // in a transaction of its own
  // The failures below happen inside this open transaction and must undo just their own rows. Each
  // failing list starts with "c", so the later insert of "c" would clash if one had stayed.
  Transaction transaction(Db());
  const struct {
    std::vector<Variant> keys;
    bool fails_behind;
    const char* message;
  } failing[] = {{{"c", "A", "d"}, false, ""},
                 {{"c", "d"}, true, "读不到下一行"},
                 {{"c", QString("x") + QChar(0)}, false, "空字符"}};
  for (const auto& [keys, fails_behind, message] : failing) {
    try {
      insert(keys, fails_behind);
      ADD_FAILURE() << keys.back().ToText().toStdString() << " was taken";
    } catch (const EDatabaseError& error) {
      EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr(message));
    }
    EXPECT_EQ(Stored(), "a; b");
  }
  EXPECT_EQ(insert({"c"}), 1);
  transaction.Commit();
  EXPECT_EQ(Stored(), "a; b; c");
}

// Enough rows for several statements on SQLite, each of which has its rows made while the one before is stored: a
// failure, the engine's or one raised while the rows are made, keeps what the statements before stored, and
// PostgreSQL, which takes the rows in one stream, keeps none.
TEST_P(Transactions, ManyRowsGoAsFarAsTheStatementOfTheFirstFailure) {
  // At fifty rows a statement, 180 rows fill three statements and put thirty into a fourth, which
  // is the one that fails.
  constexpr int kRows = 180;
  // Three padded digits, c000 to c179, make the sort order of the text the same as the order of
  // insertion; stored_before depends on it.
  const auto key = [](int at) { return QString("c%1").arg(at, 3, 10, QChar(u'0')); };
  const auto insert = [&](const Variant& last, bool fails_behind) {
    return Db().InsertRows("T", {"k"}, [&, at = 0](SqlValues& row) mutable {
      if (at == kRows && fails_behind) throw EDatabaseError("读不到下一行");
      // A non-null last is row 181: it is returned once when at is 180, then at is 181 and the
      // rows end. With a null last they end at 180.
      if (at > kRows || (at == kRows && last.IsNull())) return false;
      row << (at == kRows ? last : Variant(key(at)));
      ++at;
      return true;
    });
  };
  const auto stored_before = [&](int rows) {
    QStringList keys = {"a"};
    for (int at = 0; at < rows; ++at) keys << key(at);
    return keys.join("; ");
  };
  Add("a");
  // "A" clashes with "a" in the engine, a zero character fails before it gets there.
  const struct {
    Variant last;
    bool fails_behind;
    const char* message;
  } failing[] = {{"A", false, ""}, {Variant::Null(), true, "读不到下一行"}, {QString("x") + QChar(0), false, "空字符"}};
  for (const auto& [last, fails_behind, message] : failing) {
    SCOPED_TRACE(message);
    // Not committed, so its destructor rolls the case back and the next one starts with just "a"
    // again.
    const Transaction undone(Db());
    try {
      insert(last, fails_behind);
      ADD_FAILURE() << "all were taken";
    } catch (const EDatabaseError& error) {
      EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr(message));
    }
    // Three statements of fifty rows went before the one that failed.
    EXPECT_EQ(Stored(), stored_before(GetParam() == Engine::kSqlite ? 150 : 0));
  }
  EXPECT_EQ(Stored(), "a");
  EXPECT_EQ(insert(Variant::Null(), false), kRows);
  EXPECT_EQ(Stored(), stored_before(kRows));
}

TEST_P(Transactions, ManyChangesInARowGoAsFarAsTheFirstFailure) {
  const auto each = [&](std::vector<Sql> statements) {
    return Db().ExecuteEach(
        [&, at = size_t(0)]() mutable { return at < statements.size() ? statements[at++] : Sql(); });
  };
  Run("CREATE TABLE U (k varchar)");
  Transaction transaction(Db());
  EXPECT_EQ(each({"INSERT INTO T VALUES ('a'), ('b')", {"INSERT INTO T VALUES (?)", {"c"}}}), 3);
  // "A" clashes with "a" in the engine, a zero character fails before it gets there.
  const struct {
    std::vector<Sql> statements;
    const char *message, *stored;
  } failing[] = {
      {{"INSERT INTO T VALUES ('d')", "INSERT INTO T VALUES ('A'), ('x')", "INSERT INTO T VALUES ('y')"},
       "",
       "a; b; c; d"},
      {{"INSERT INTO T VALUES ('e')", {"INSERT INTO T VALUES (?)", {QString("x") + QChar(0)}}},
       "空字符",
       "a; b; c; d; e"},
      {{"INSERT INTO T VALUES ('f')", "INSERT INTO T SELECT k + 'x' FROM T"}, "不读表的修改语句", "a; b; c; d; e; f"},
      {{"INSERT INTO T VALUES ('g')", "INSERT INTO U VALUES ('x')"}, "只能修改第一条语句的表", "a; b; c; d; e; f; g"}};
  // The cases build on one another: each leaves its first statement stored, so the expected list
  // grows by one key. In the first case 'x' goes with its failed statement, and 'y' is not
  // reached.
  for (const auto& [statements, message, stored] : failing) {
    try {
      each(statements);
      ADD_FAILURE() << statements.back().Render() << " was taken";
    } catch (const EDatabaseError& error) {
      EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr(message));
    }
    EXPECT_EQ(Stored(), stored);
  }
  {
    const FailingStatement third(Db(), 3);
    EXPECT_THROW(each({"INSERT INTO T VALUES ('h')", "INSERT INTO T VALUES ('i')", "INSERT INTO T VALUES ('x')"}),
                 EDatabaseError);
  }
  EXPECT_EQ(each({"INSERT INTO T VALUES ('j')"}), 1);
  transaction.Commit();
  EXPECT_EQ(Stored(), "a; b; c; d; e; f; g; h; i; j");
  // Outside a transaction they are one.
  EXPECT_THROW(each({"INSERT INTO T VALUES ('k')", "INSERT INTO T VALUES ('K')"}), EDatabaseError);
  // Ten keys, a to j: the failed 'K' took 'k' with it, since no transaction was open to keep it.
  EXPECT_EQ(Connect()->QueryValue("SELECT COUNT(*) FROM T"), Variant(10));
}

TEST_P(Transactions, Nest) {
  // The first round leaves nothing behind, so the same keys can be inserted again in the second.
  for (const bool commits : {false, true}) {
    Transaction outer(Db());
    Add("a");
    {
      const Transaction abandoned(Db());
      Add("b");
    }
    Transaction inner(Db());
    Add("c");
    inner.Commit();
    if (commits) outer.Commit();
    // After a commit this does nothing; without one it also undoes 'c', although the inner
    // transaction had committed it.
    outer.Rollback();
    EXPECT_EQ(Stored(), commits ? "a; c" : "");
  }
}

TEST_P(Transactions, AGuardKnowsHowSomeoneElseEndedItsTransaction) {
  Transaction committed(Db());
  Db().CommitTrans();
  Db().CommitTrans();
  EXPECT_NO_THROW(committed.Commit());

  Transaction rolled_back(Db());
  Db().RollbackTrans();
  EXPECT_THROW(rolled_back.Commit(), EDatabaseError);
}

TEST_P(Transactions, AFailedCommitStoresNothing) {
  // Counts the insert as the first statement and the commit as the second, so it is the commit
  // that fails.
  const FailingStatement failing(Db(), 2);
  Transaction transaction(Db());
  Add("a");
  EXPECT_THROW(transaction.Commit(), EDatabaseError);
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Stored(), "");
}

TEST_P(Transactions, AReadViewSeesTheStateOfItsFirstReadWhateverOthersCommit) {
  Add("a");
  const auto other_desk = Connect();
  {
    const ReadView view(Db());
    // This first read fixes what the view shows: the other connection then adds 'b' and deletes
    // 'a', yet the view goes on reading "a".
    EXPECT_EQ(Stored(), "a");
    other_desk->Execute("INSERT INTO T VALUES ('b')");
    // Another writer takes its turn meanwhile, and is not kept waiting.
    Transaction transaction(*other_desk);
    other_desk->Execute("DELETE FROM T WHERE k='a'");
    transaction.Commit();
    EXPECT_EQ(Stored(), "a");
  }
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Stored(), "b");
}

TEST_P(Transactions, AReadViewRefusesChangesAndReadsOnAfterThem) {
  Add("a");
  const ReadView view(Db());
  EXPECT_EQ(Stored(), "a");
  // The last entry opens a Transaction inside the view, which must not lift the ban on writing.
  // Its guard is destroyed uncommitted when Add throws, and the view has to survive that.
  const std::function<void()> changes[] = {
      [&] { Add("b"); },
      [&] { Db().ExecuteEach([n = 0]() mutable { return n++ == 0 ? Sql("INSERT INTO T VALUES ('b')") : Sql(); }); },
      [&] {
        Db().InsertRows("T", {"k"}, [n = 0](SqlValues& row) mutable {
          if (n++ > 0) return false;
          row << QString("b");
          return true;
        });
      },
      [&] { Db().DeleteWhere("T", Sql("k='a'")); },
      [&] { Run("CREATE TABLE U (k varchar)"); },
      [&] {
        Transaction transaction(Db());
        Add("b");
        transaction.Commit();
      }};
  for (int at = 0; at < std::ssize(changes); ++at) {
    try {
      changes[at]();
      ADD_FAILURE() << "change " << at << " was taken";
    } catch (const EDatabaseError& error) {
      EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr("不能同时修改数据")) << at;
    }
    EXPECT_EQ(Stored(), "a") << at;
  }
  EXPECT_EQ(Connect()->QueryValue("SELECT COUNT(*) FROM T"), Variant(1));
}

TEST_P(Transactions, AReadViewEndsWithItsScopeAndReadsWithinAnOpenTransaction) {
  try {
    const ReadView view(Db());
    Stored();
    // The first Stored() has opened the view, so this read fails midway, and the exception must
    // still end the view's transaction on its way out.
    const FailingStatement failing(Db(), 1);
    Stored();
    ADD_FAILURE() << "the read did not fail";
  } catch (const EDatabaseError&) {
  }
  EXPECT_FALSE(Db().InTransaction());

  Transaction transaction(Db());
  Add("a");
  {
    const ReadView outer(Db());
    const ReadView inner(Db());
    EXPECT_EQ(Stored(), "a");
    // Within a transaction that was already open a view does not forbid changes, and the end of
    // both views must leave that transaction running.
    Add("b");
  }
  EXPECT_TRUE(Db().InTransaction());
  transaction.Commit();
  EXPECT_EQ(Connect()->QueryValue("SELECT COUNT(*) FROM T"), Variant(2));
}

/// Whether rows of 3 KB each, more pages than the log keeps before they are copied, reach the database file within
/// ten seconds of their commit.
bool ReachTheFile(Connection& writer, const QString& file, int first_key) {
  const qint64 before = QFileInfo(file).size();
  const int kRows = 2000;
  writer.InsertRows("T", {"k", "v"}, [at = first_key, end = first_key + kRows](SqlValues& row) mutable {
    if (at == end) return false;
    row << QString::number(at++) << QString(3000, u'x');
    return true;
  });
  QElapsedTimer waited;
  waited.start();
  // The file must grow by at least 2000 times 3000, or 6,000,000 bytes. A new QFileInfo in each
  // round avoids reading a remembered size.
  while (QFileInfo(file).size() < before + kRows * 3000 && waited.elapsed() < 10'000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return QFileInfo(file).size() >= before + kRows * 3000;
}

// A commit leaves its pages in SQLite's log, from which they are copied into the database meanwhile; where no
// connection of their own can copy them, the commit copies them itself.
TEST(CommittedPages, ReachTheDatabaseWhileItsConnectionStaysOpen) {
  TestDatabase database;
  database.Run("CREATE TABLE T (k varchar PRIMARY KEY, v varchar)");
  EXPECT_TRUE(ReachTheFile(database.Db(), database.Location(), 0));

  const std::unique_ptr<Connection> other = database.Connect();
  // Besides checking the rows, this makes the connection open its files before the limit below
  // forbids it.
  EXPECT_EQ(RowsOf(*other, "SELECT COUNT(*) FROM T"), "2000");
  // No file can be opened any more.
  const int free_file = open("/dev/null", O_RDONLY);
  ASSERT_GE(free_file, 0);
  close(free_file);
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  const rlimit limited{.rlim_cur = rlim_t(free_file), .rlim_max = files.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limited), 0);
  const bool reached = ReachTheFile(*other, database.Location(), 2000);
  setrlimit(RLIMIT_NOFILE, &files);
  EXPECT_TRUE(reached);
  EXPECT_EQ(database.Rows("SELECT COUNT(*) FROM T"), "4000");
}

}  // namespace
}  // namespace pelmora
