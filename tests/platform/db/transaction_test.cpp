#include "platform/db/transaction.h"

#include "support/database.h"

namespace pelmora {
namespace {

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
  EXPECT_THROW(Run("INSERT INTO T VALUES ('b'), ('A')"), EDatabaseError);
  Add("c");
  EXPECT_EQ(Connect()->QueryValue("SELECT COUNT(*) FROM T"), Variant(0));
  transaction.Commit();
  EXPECT_EQ(Stored(), "a; c");
}

TEST_P(Transactions, Nest) {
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
  const FailingStatement failing(Db(), 2);
  Transaction transaction(Db());
  Add("a");
  EXPECT_THROW(transaction.Commit(), EDatabaseError);
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Stored(), "");
}

}  // namespace
}  // namespace pelmora
