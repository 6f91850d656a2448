/*
 * Runs DataSet on both engines through editing, posting, deleting, sorting, locating and the
 * stopping of a long query. The tests start from the four rows that the fixture inserts, and the
 * expected IDs and positions follow from their order. Stored values are largely checked by a query
 * of their own, which shows what the database holds and not just what the data set remembers.
 */
#include "support/database.h"

namespace pelmora {
namespace {

class Results : public DatabaseTest<Contents::kEmpty> {
 protected:
  Results() {
    Run("CREATE TABLE Lines (ID int IDENTITY, 单号 varchar, 物料 varchar, 数量 float, 时间 datetime, 图片 image, 已交 "
        "float DEFAULT 0)");
    Run("INSERT INTO Lines (单号, 物料, 数量) VALUES ('A', '轴', 2), ('A', 'bolt', 10), ('B', NULL, 2), ('A', '板', "
        "2)");
  }

  // Joins the IDs in the order of the data set, so "2341" means that ID 2 comes first. It leaves
  // the data set behind its last row.
  static QString Walk(DataSet& rows) {
    QString ids;
    for (rows.First(); !rows.Eof(); rows.Next()) ids += rows["id"].AsString();
    return ids;
  }
};
ON_BOTH_ENGINES(Results);

TEST_P(Results, EditingAnEmptyResultInsertsAndReadsBackWhatTheDatabaseChose) {
  const QByteArray picture("\0\xff'\\x", 5);
  DataSet rows(Db(), "SELECT * FROM Lines WHERE 单号='C'");
  // The query finds no row, so Edit starts a new one.
  rows.Edit();
  rows["单号"].SetAsString("C");
  rows["数量"].SetAsString("1,250.50");
  rows["时间"].SetAsString("2024-3-1 8:05:09");
  rows["图片"].SetAsBytes(picture);
  // An empty text here leaves the column to its default, and Post must read back the 0 that the
  // database put there.
  rows["已交"].SetAsString("");
  rows.Post();
  EXPECT_EQ(rows["ID"].AsInteger(), 5);
  EXPECT_EQ(rows["已交"].AsString(), "0");

  rows.Edit();
  rows["物料"].SetAsString("O'Brien");
  rows.Post();
  EXPECT_EQ(Rows("SELECT 物料, 数量, 时间, 已交 FROM Lines WHERE ID=5"), "O'Brien|1250.5|2024-03-01 08:05:09|0");
  rows.Open();
  EXPECT_EQ(rows["图片"].AsBytes(), picture);
}

// A long result keeps the texts of its numbers, and numbers a few bits apart must still read as their own.
TEST_P(Results, ReadsEveryNumberOfALongResultAsItsText) {
  QStringList values, expected;
  for (int n = 1; n <= 400; ++n) {
    values << QString("('C', %1)").arg(n) << QString("('C', %1.5)").arg(n) << QString("('C', -%1)").arg(n);
    expected << QString::number(n) << QString("%1.5").arg(n) << QString("-%1").arg(n);
  }
  Run(Sql("INSERT INTO Lines (单号, 数量) VALUES " + values.join(u',')));
  DataSet rows(Db(), "SELECT 数量 FROM Lines WHERE 单号='C' ORDER BY ID");
  // The second pass may meet texts that the first one kept.
  for (const char* pass : {"first", "again"}) {
    QStringList read;
    for (rows.First(); !rows.Eof(); rows.Next()) read << rows["数量"].AsString();
    EXPECT_EQ(read, expected) << pass;
  }
}

TEST_P(Results, ChangesOnlyItsOwnRowWhateverTheKey) {
  // The rows agree in both selected columns, so these cannot tell them apart, and the query
  // selects neither ID nor b. The last round has no key at all.
  for (const QString key : {", ID int IDENTITY", ", PRIMARY KEY (a, b)", ""}) {
    Run(Sql("CREATE TABLE T (a varchar, b int, c int" + key + ")"));
    Run("INSERT INTO T (a, b, c) VALUES ('x', 1, 0), ('x', 2, 0), ('x', 3, 0)");
    DataSet rows(Db(), "SELECT a AS 名, c FROM T ORDER BY b");
    ASSERT_EQ(rows.FieldCount(), 2);
    // With the key (a, b) the first Post changes the key itself, and the second must still find
    // the row.
    for (const char* name : {"y", "z"}) {
      rows.Edit();
      rows["名"].SetAsString(name);
      rows.Post();
    }
    rows.Next();
    rows.Delete();
    EXPECT_EQ(Rows("SELECT a, b FROM T ORDER BY b"), "z|1; x|3") << key;
    Run("DROP TABLE T");
  }
}

TEST_P(Results, TwoDesksLoseNeitherEditAndLearnOfADeletedRow) {
  const auto other = Connect();
  DataSet mine(Db(), "SELECT * FROM Lines WHERE ID=1");
  other->Execute("UPDATE Lines SET 物料='齿轮' WHERE ID=1");
  mine.Edit();
  mine["数量"].SetAsFloat(0.1 + 0.2);
  // Only the changed column may be written, or the other desk's 齿轮 would be overwritten by the
  // value read before.
  mine.Post();
  EXPECT_EQ(Rows("SELECT 物料 FROM Lines WHERE 数量=0.3"), "齿轮");

  other->Execute("DELETE FROM Lines");
  mine.Edit();
  mine["数量"].SetAsFloat(4);
  EXPECT_THROW(mine.Post(), EDatabaseError);
  // A failed Post keeps the record in editing, so what was entered is not lost.
  EXPECT_EQ(mine.State(), DataSetState::kEdit);
}

TEST_P(Results, LocatesAfterSortingAndChanges) {
  DataSet rows(Db(), "SELECT * FROM Lines ORDER BY ID");
  ASSERT_TRUE(rows.Locate("物料", "BOLT"));
  rows.Sort("数量 DESC, [物料]");
  // ID 2 has the largest quantity. The other three tie at 2 and are sorted by 物料: NULL, then 板
  // before 轴 by pinyin.
  EXPECT_EQ(Walk(rows), "2341");
  ASSERT_TRUE(rows.Locate({"单号", "数量"}, {"a", "2.0"}));
  EXPECT_EQ(rows.RecNo(), 3);

  rows.Delete();
  rows.Append();
  rows["物料"].SetAsString("nut");
  ASSERT_TRUE(rows.Locate("ID", 2));  // posts the new record
  rows.Edit();
  rows["物料"].SetAsString("screw");
  EXPECT_FALSE(rows.Locate("物料", "bolt"));
  // A text that is no number simply matches nothing in a number column; it does not throw.
  EXPECT_FALSE(rows.Locate("ID", "x"));
  ASSERT_TRUE(rows.Locate("物料", "NUT"));
  EXPECT_EQ(rows.RecNo(), 4);
  rows.Append();  // and nothing entered
  // The empty record is dropped, and changed rows keep their places without being sorted again.
  EXPECT_EQ(Walk(rows), "2315");
  EXPECT_EQ(Rows("SELECT 物料 FROM Lines ORDER BY ID"), "轴; screw; NULL; nut");
}

TEST_P(Results, RefusesWhatCannotBeStored) {
  for (const char* query : {"SELECT 单号 FROM Lines GROUP BY 单号", "SELECT DISTINCT 单号 FROM Lines",
                            "SELECT MAX(ID) FROM Lines", "SELECT a.ID FROM Lines a, Lines b"}) {
    EXPECT_THROW(DataSet(Db(), query).Edit(), EDatabaseError) << query;
  }
  DataSet rows(Db(), "SELECT *, 数量*2 AS 两倍 FROM Lines");
  EXPECT_THROW(rows["数量"].SetAsFloat(1), EDatabaseError);
  rows.Edit();
  for (const char* field : {"ID", "两倍"}) EXPECT_THROW(rows[field].SetAsInteger(9), EDatabaseError) << field;
  for (const char* field : {"数量", "时间"}) EXPECT_THROW(rows[field].SetAsString("很多"), EDatabaseError) << field;

  EXPECT_THROW(rows.Open("SELECT * FROM Missing"), EDatabaseError);
  // A failed Open leaves the data set closed and empty, not with its former rows.
  EXPECT_TRUE(!rows.Active() && rows.Eof() && rows.FieldCount() == 0);
}

TEST_P(Results, ALongQueryCanBeStoppedAndKeepsOthersOut) {
  // Four rows doubled eight times make 1024.
  for (int doubling = 0; doubling < 8; ++doubling) Run("INSERT INTO Lines (数量) SELECT 数量 FROM Lines");
  Db().BeginTrans();
  Run("DELETE FROM Lines WHERE ID=1");
  {
    int questions = 0;
    // The answer true lets the query go on; the third question gets false and stops it. Meanwhile
    // the connection refuses other statements.
    const QueryWatch watch(Db(), [&] {
      EXPECT_THROW(Run("DELETE FROM Lines"), EDatabaseError);
      return ++questions < 3;
    });
    EXPECT_THROW(Rows("SELECT SUM(a.数量*b.数量*c.数量*d.数量) FROM Lines a, Lines b, Lines c, Lines d"),
                 EQueryStopped);
  }
  Db().CommitTrans();
  // Stopping the query must not undo the open transaction: its one deletion is still committed,
  // and nothing else has gone.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM Lines"), "1023");
}

}  // namespace
}  // namespace pelmora
