/*
 * Exercises the query pool on a real test database, with its messages caught in a list instead of
 * being shown. A failed read is recorded as "box" and a failed command as "warning", so a test can
 * tell both how a call ended and what the user would have seen. The general cases run on both
 * engines; those that cut the connection run on PostgreSQL alone.
 */
#include "hostapi/db_pool.h"

#include "platform/db/transaction.h"
#include "support/database.h"

namespace pelmora {
namespace {

class PoolOn : public TestDatabase {
 protected:
  explicit PoolOn(Engine engine) : TestDatabase(engine), pool_(Connect()) {
    pool_.GetConnection().Execute("CREATE TABLE T (k varchar PRIMARY KEY)");
    pool_.Messages() = {[this](const QString& text) { shown_ << "box " + text; },
                        [this](const QString& text) { shown_ << "warning " + text; }};
  }
  bool Add(const char* key) { return pool_.ExecSQL("INSERT INTO T VALUES (?)", {key}); }

  tdDBPool pool_;
  QStringList shown_;
};

class Pool : public testing::TestWithParam<Engine>, public PoolOn {
 protected:
  Pool() : PoolOn(GetParam()) {}
};
ON_BOTH_ENGINES(Pool);

TEST_P(Pool, ReusesTheFirstQueryThatWasHandedBack) {
  PooledQuery first = pool_.OpenSQL("SELECT * FROM T");
  const PooledQuery second = pool_.OpenSQL("");
  // The address is kept to recognise the object once its handle is given back. The pool closes a
  // released query but keeps it alive for the next request.
  const DataSet* freed = first.get();
  EXPECT_NE(freed, second.get());
  pool_.ReleaseQuery(first);
  EXPECT_FALSE(freed->Active());
  EXPECT_EQ(pool_.GetQuery().get(), freed);
  EXPECT_EQ(shown_, QStringList());
}

TEST_P(Pool, ShowsFailuresAndTellsThemFromEmptyResults) {
  // The stray quote in O'Brien is repaired before the query runs. No row matches, yet the query is
  // active; only a failed one is not.
  EXPECT_TRUE(pool_.OpenSQL("SELECT * FROM T WHERE k='O'Brien'")->Active());
  EXPECT_FALSE(pool_.OpenSQL("SELECT * FROM U")->Active());
  EXPECT_FALSE(pool_.ExecSQL("DELETE FROM U"));
  EXPECT_EQ(shown_, QStringList({"box 取数据失败,提示:对象名 'U' 无效", "warning 执行失败,提示:对象名 'U' 无效"}));
}

TEST_P(Pool, PassesProcedureParametersByName) {
  QString seen;
  // The procedure reads @T and then overwrites it, which shows whether outputs travel back to the
  // caller.
  pool_.GetConnection().DefineProcedure({"Echo", {"@X", "@T"}, [&](Connection&, ProcedureArguments& arguments) {
                                           seen = arguments["@X"] + "|" + std::exchange(arguments["@T"], "out");
                                           return Sql("SELECT ?", {seen});
                                         }});
  pool_.ExecProcText("dbo.echo", R"(@t=,"@x=a b")");
  EXPECT_EQ(seen, "a b|");
  // Values follow the order of the names given, not the declared one: @T is 2 and @X is 1.
  // Afterwards @T's place holds "out".
  QStringList values = {"2", "1"};
  pool_.CallProc("Echo", {"@T", "@X"}, values, true);
  EXPECT_EQ(values, QStringList({"out", "1"}));
  // An argument without a name fills the first declared parameter, @X.
  EXPECT_EQ(pool_.OpenSQL("EXEC dbo.Echo ?, @T='t'", {5})[0].AsString(), "5|t");
  EXPECT_THROW(pool_.ExecProcText("Echo", "@Y=1"), EDatabaseError);
}

class LostConnection : public testing::Test, public PoolOn {
 protected:
  LostConnection() : PoolOn(Engine::kPostgres) {}
};

TEST_F(LostConnection, OutsideATransactionGoesUnnoticed) {
  // A work table must exist again on the connection that replaces a lost one, or the read below
  // would fail.
  pool_.GetConnection().DefineWorkTable("CREATE TABLE Work (k varchar)");
  KillConnections();
  EXPECT_TRUE(Add("a"));
  KillConnections();
  EXPECT_TRUE(pool_.OpenSQL("SELECT * FROM Work")->Active());
  KillConnections();
  Transaction transaction(pool_);
  EXPECT_TRUE(Add("b"));
  transaction.Commit();
  EXPECT_EQ(shown_, QStringList());
  EXPECT_EQ(Rows("SELECT k FROM T ORDER BY k"), "a; b");
}

TEST_F(LostConnection, InsideATransactionFailsAllOfIt) {
  Transaction transaction(pool_);
  Add("a");
  KillConnections();
  EXPECT_FALSE(Add("b"));
  EXPECT_FALSE(Add("c"));
  // What was written before the loss is gone, so the commit must throw and not report success. It
  // adds no message to the two from b and c, and afterwards the pool works again.
  EXPECT_THROW(transaction.Commit(), EDatabaseError);
  EXPECT_EQ(shown_.size(), 2);
  EXPECT_TRUE(Add("d"));
  EXPECT_EQ(Rows("SELECT k FROM T"), "d");
}

// A view read again on a new connection would show a later state beside the one it began with.
TEST_F(LostConnection, InsideAReadViewFailsWhatItStillReads) {
  Add("a");
  {
    const ReadView view(pool_);
    EXPECT_TRUE(pool_.OpenSQL("SELECT * FROM T")->Active());
    KillConnections();
    // The second read must fail too: the view stays broken until it ends, even if a new connection
    // could answer.
    for (int read = 0; read < 2; ++read) EXPECT_FALSE(pool_.OpenSQL("SELECT * FROM T")->Active()) << read;
  }
  EXPECT_TRUE(pool_.OpenSQL("SELECT * FROM T")->Active());
  ASSERT_EQ(shown_.size(), 2);
  EXPECT_TRUE(shown_[1].startsWith("box 取数据失败,提示:与数据库的连接曾经中断,读到的数据不完整")) << shown_[1];
}

TEST_F(LostConnection, TwiceIsShownOnlyForACommand) {
  // The hook cuts the connection at each statement, so a second attempt fails like the first.
  pool_.GetConnection().SetStatementHook([&](const QString&) { KillConnections(); });
  EXPECT_FALSE(pool_.OpenSQL("SELECT * FROM T")->Active());
  EXPECT_FALSE(Add("a"));
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_[0].startsWith("warning 执行失败,提示:"));
}

TEST(RepairQuotes, DoublesOnlyWhatCannotCloseALiteral) {
  for (const char* sound : {"a='x' AND b='y'", "a='O''Brien'", "f('a','')+'b'+c", "'", ""}) {
    EXPECT_EQ(tdDBPool::RepairQuotes(sound), sound);
  }
  // A quote before a line break counts as text and is doubled, while one before a space, comma,
  // bracket, plus sign or the end closes the literal.
  EXPECT_EQ(tdDBPool::RepairQuotes("a='x'\nb"), "a='x''\nb");
  EXPECT_EQ(tdDBPool::RepairQuotes("a='" + QString("O'B").repeated(30) + "'"),
            "a='" + QString("O''B").repeated(30) + "'");
}

}  // namespace
}  // namespace pelmora
