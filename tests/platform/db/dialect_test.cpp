/*
 * Sends statements written in the manner of SQL Server to both engines, SQLite and PostgreSQL, and
 * expects the same answer from either. Tests begin with the table Part and its three rows, and
 * answers are largely read through Rows, which joins columns with | and rows with "; ". Much of
 * the rest concerns InsertRows, which draws rows from a callback until that answers false, and
 * InsertedIds, which tells the identities of those rows. There the same values are stored in
 * different ways and must come out alike.
 */
#include <gmock/gmock.h>

#include "platform/core/gbk.h"
#include "support/database.h"

namespace pelmora {
namespace {

class Dialect : public DatabaseTest<Contents::kEmpty> {
 protected:
  struct Case {
    Sql query;
    const char* rows;
  };

  Dialect() {
    // The declaration carries the schema, brackets and lengths, while later statements name the
    // table and its columns without them, even OFFSET.
    Run("CREATE TABLE [dbo].[Part] (ID int IDENTITY (1,1) NOT NULL, 编号 varchar(20), 客户PO varchar, [OFFSET] "
        "varchar, "
        "数量 float, 件数 int, 时间 datetime, 图片 image)");
    // Many expected results rest on these values. The codes a1 and A1 differ only in case, OFFSET
    // holds texts that read as 10, 2 and 0.25, and the third row brings the NULLs and a code with
    // brackets in it.
    Run("INSERT INTO Part (编号, 客户PO, OFFSET, 数量, 件数, 时间) VALUES ('a1', '张', '10', 0.1, 7, '2024-03-01'), "
        "('A1', '陈', '2', 0.7, 2, '2024-03-01 08:30'), ('B[2]', NULL, '1/4', 30, NULL, NULL)");
  }

  // Turns an exception into a failure that shows the rendered statement, so the cases after it
  // still run.
  void Expect(std::initializer_list<Case> cases) {
    for (const auto& [query, rows] : cases) {
      try {
        EXPECT_EQ(Rows(query), rows) << query.Render();
      } catch (const Exception& error) {
        ADD_FAILURE() << query.Render() << ": " << error.what();
      }
    }
  }
};
ON_BOTH_ENGINES(Dialect);

TEST_P(Dialect, ComparesValuesInTheTypeOfTheirColumn) {
  Run("CREATE VIEW Totals AS SELECT 编号, SUM(数量) AS 合计, MAX(时间) AS 最近 FROM Part GROUP BY 编号");
  // The view puts a1 and A1 into one group, whose sum 0.1+0.7 falls just short of 0.8 in binary
  // and must still equal it. OFFSET>3 finds only 10, which as a text would sort before 3. The
  // limit 6.5 must not be rounded to the int type of 件数, or 7 would no longer exceed it. Day
  // 45352.25 is 2024-03-01 06:00, so only the row of 08:30 lies in that range.
  Expect({{{"SELECT 合计 FROM Totals WHERE 合计>?", {"5"}}, "30"},
          {{"SELECT 合计 FROM Totals WHERE 最近>?", {"2024-3-1"}}, "0.8"},
          {"SELECT COUNT(*) FROM Totals WHERE 合计=0.8 AND 0.1+0.7>=0.8 AND 0.1*3=0.3", "1"},
          {"SELECT ID FROM Part WHERE 时间='2024-03-01'", "1"},
          {{"SELECT ID FROM Part WHERE 时间 BETWEEN ? AND '2024-03-01 23:59:59.999' ORDER BY ID",
            {Variant::FromDate(45352.25)}},
           "2"},
          {"SELECT ID FROM Part WHERE OFFSET=2", "2"},
          {"SELECT ID FROM Part WHERE OFFSET>3", "1"},
          {{"SELECT ID FROM Part WHERE 件数=? OR 件数>?", {"", 6.5}}, "1"},
          {"SELECT ID FROM Part WHERE ISNULL(时间,'')='' AND 数量<>''", "3"},
          {"SELECT ID FROM Part WHERE OFFSET IN (SELECT 件数 FROM Part) AND ID NOT IN ('1', 3)", "2"}});
}

TEST_P(Dialect, ComparesTextsInAnyCaseAndSortsThemByPinyin) {
  // 陈 (chen) comes before 张 (zhang), although its Unicode value is the higher one. NULL comes
  // first going up and last going down, on both engines.
  Expect({{{"SELECT COUNT(*) FROM Part WHERE 编号=?", {"a1"}}, "2"},
          {"SELECT COUNT(DISTINCT 编号+'x') FROM Part WHERE ISNULL(编号,'')+'x' IN ('A1X')", "1"},
          {"SELECT 客户PO FROM Part ORDER BY 客户po", "NULL; 陈; 张"},
          {"SELECT DISTINCT 客户PO FROM Part p ORDER BY p.客户PO DESC", "张; 陈; NULL"},
          {"SELECT TOP 1 ID FROM Part ORDER BY 件数 DESC, ID", "1"},
          {"SELECT 件数*2 AS n FROM Part ORDER BY n", "NULL; 4; 14"}});
}

TEST_P(Dialect, MatchesClassesInLikePatternsHoweverTheyArrive) {
  // The pattern must fit the whole text, so three classes do not match the four digits of SC0012.
  // A bracket or percent sign inside a class stands for itself, as does a [ that is not closed,
  // and neither the dot nor the backslash has a special meaning.
  const struct {
    const char *text, *pattern, *matches;
  } cases[] = {{"SC001", "sc[0-9][0-9][0-9]", "1"},
               {"SC0012", "SC[0-9][0-9][0-9]", "0"},
               {"SC0A1", "SC[0-9][^0-9]_", "1"},
               {"B[2]", "B[[]2]", "1"},
               {"a.c", "a.%", "1"},
               {"abc", "a.%", "0"},
               {"a\\b", "a\\%", "1"},
               {"生产一部", "%产_部", "1"},
               {"a[", "a[", "1"},
               {"5%", "5[%]", "1"},
               {"55", "5[%]", "0"},
               {"已审核\r\n已结案\r\n", "%结案%", "1"}};
  for (const auto& c : cases) {
    // The pattern comes as a bound value, as a literal in the statement and as an expression whose
    // result is known only when it runs. A translation done on the statement's text alone would
    // miss the first and the last.
    for (const Sql& pattern : {Sql::Value(c.pattern), Sql(SqlLiteral(c.pattern)), Sql("''+?", {c.pattern})}) {
      Expect({{Sql("SELECT COUNT(*) FROM Part WHERE ID=1 AND ? LIKE ", {c.text}) + pattern, c.matches}});
    }
  }
}

TEST_P(Dialect, ComputesAsTheHostDoes) {
  // Noon on the last day of March: GETDATE carries the half day, CURRENT_DATE does not, and one
  // month back has to end on 29 February.
  const FixedClock clock(EncodeDate(2024, 3, 31) + 0.5);
  // The FROM is appended to the items, so a list that ends in a -- comment must bring its own line
  // break, or the comment would swallow the FROM.
  const auto of_first = [](const char* items) {
    return Sql("SELECT ") + items + " FROM dbo.Part WITH (NOLOCK) WHERE ID=1";
  };
  // Dividing integers keeps the fraction, 7/2 being 3.5, and dividing by zero gives NULL instead
  // of an error. The brackets count: -7-(1-3) is -5, and without them it would be -11. LEN leaves
  // out the blank at the end, CAST to int cuts 2.7 to 2, and a text such as 1/3 is read as a
  // fraction. SUM(OFFSET) adds 10, 2 and 0.25, and AVG passes over the NULL, giving 9/2.
  Expect({{of_first("','+编号+',', 件数/2, 1/0, 件数%4, -件数-(1-3), OFFSET+1, 数量+0.2"), ",a1,|3.5|NULL|3|-5|11|0.3"},
          {of_first("CHARINDEX('A', 'ba'), CHARINDEX('', 'a'), LEN(N'张三 '), SUBSTRING('abc',2,1), RIGHT(编号,1)"),
           "2|0|2|b|1"},
          {of_first("CONVERT(varchar(10), 时间, 120), CAST(数量*30 AS varchar), CAST(2.7 AS int), "
                    "CONVERT(decimal(18,2), '1/3')"),
           "2024-03-01|3|2|0.33"},
          {of_first("时间+1.5, DATEDIFF(dd, 时间, GETDATE()), DATEADD(mm, -1, GETDATE()), YEAR(时间), CURRENT_DATE"),
           "2024-03-02 12:00:00|30|2024-02-29 12:00:00|2024|2024-03-31"},
          {of_first("x = CASE 件数 WHEN 7 THEN 1 ELSE 0.5 END, ISNULL(NULL, 'it''s?'), ROUND(1.005, 2) -- ?\n"),
           "1|it's?|1.01"},
          {"SELECT SUM(OFFSET), AVG(件数) FROM Part", "12.25|4.5"},
          {"SELECT MAX(a) AS [x]]|y] FROM (SELECT NULL a UNION ALL SELECT NULL UNION ALL SELECT 数量 FROM Part) q",
           "30"}});
}

TEST_P(Dialect, KnowsNamesAndTypesOfAnEmptyResult) {
  Run("CREATE VIEW Sums AS SELECT 客户PO, COUNT(*) AS Lines, SUM(数量) 合计 FROM Part GROUP BY 客户PO");
  // Writes each field as its name and the number of its type. With no rows there are no values to
  // judge a type by, so it has to come from the tables, the view and the expressions.
  const auto described = [&](const Sql& query) {
    QStringList fields;
    DataSet result(Db(), query);
    for (const Field& field : result.Fields())
      fields << field.FieldName() + ":" + QString::number(int(field.DataType()));
    return fields.join(u' ');
  };
  EXPECT_EQ(described("select * from PART where 1<>1"), "ID:14 编号:1 客户PO:1 OFFSET:1 数量:6 件数:3 时间:11 图片:15");
  // Halving a count gives the type of a float column, 6, not that of an int, 3. A column without a
  // name is called after its place, here the fifth.
  EXPECT_EQ(described("select s.*, lines/2 AS Half, GETDATE() from sums s where 1<>1"),
            "客户PO:1 Lines:3 合计:6 Half:6 COLUMN5:11");
}

TEST_P(Dialect, UpdateFromChangesOnlyTheMatchingRows) {
  Run("CREATE TABLE Master (编号 varchar PRIMARY KEY, 名称 varchar)");
  Run("INSERT INTO Master VALUES ('b[2]', '螺丝')");
  // Only B[2] has a master row, which it meets in spite of the different case. Its 客户PO is NULL,
  // so without ISNULL the comparison would leave it out.
  EXPECT_EQ(
      Db().Execute(
          "UPDATE Part SET 客户PO=b.名称 FROM part a,master b where a.编号=b.编号 and isnull(a.客户PO,'')<>b.名称"),
      1);
  // The target is named by its alias. Rows 1 and 2 have no master and are counted up from 7 to 8
  // and from 2 to 3.
  EXPECT_EQ(
      Db().Execute("UPDATE a SET a.件数=件数+1 FROM Part a LEFT JOIN Master b ON a.编号=b.编号 WHERE b.名称 IS NULL"),
      2);
  EXPECT_EQ(Rows("SELECT 客户PO, 件数 FROM Part ORDER BY ID"), "张|8; 陈|3; 螺丝|NULL");
}

TEST_P(Dialect, AnIndexOfSomeRowsHoldsOnlyThoseThatMeetItsCondition) {
  Run("CREATE TABLE Held (ID int IDENTITY (1,1), 编号 varchar, 占料 varchar)");
  // Unique, so that the rows it holds show.
  Run("CREATE UNIQUE INDEX Held_Reserving ON Held (编号) WHERE 占料<>''");
  // Three rows share a1, but only the first meets the condition; the empty text and the NULL stay
  // outside the index, so they do not clash.
  Run("INSERT INTO Held (编号, 占料) VALUES ('a1', 'Y'), ('a1', ''), ('a1', NULL), ('b2', 'Y')");
  EXPECT_THROW(Run("INSERT INTO Held (编号, 占料) VALUES ('a1', 'N')"), EDatabaseError);
  // Emptying 占料 takes the row out of the index, which frees a1 for the insert that was refused
  // just before.
  Run("UPDATE Held SET 占料='' WHERE ID=1");
  Run("INSERT INTO Held (编号, 占料) VALUES ('a1', 'N')");
  EXPECT_EQ(Rows("SELECT 编号, COUNT(*) FROM Held WHERE 占料<>'' GROUP BY 编号 ORDER BY 编号"), "a1|1; b2|1");
}

TEST_P(Dialect, StoresEmptyTextAsNullAndGoesOnBehindAGivenIdentity) {
  // An empty or blank text becomes NULL in the number and date columns, but stays an empty text in
  // the text column 编号.
  Run({"INSERT INTO Part (ID, 编号, 数量, 件数, 时间) VALUES (10, ?, ?, ?, ?)", {"", "", " ", ""}});
  // The next identity must be 11, behind the 10 given by hand. The text 1/4 is stored in the float
  // column as 0.25.
  Run("INSERT INTO Part (数量) SELECT OFFSET FROM Part WHERE ID=3");
  EXPECT_EQ(Rows("SELECT ID, 编号, 数量, 件数, 时间 FROM Part WHERE ID>3 ORDER BY 1"),
            "10||NULL|NULL|NULL; 11|NULL|0.25|NULL|NULL");
}

TEST_P(Dialect, StoresAwkwardValuesOfOneLargeInsertOrOfManyRowsAsTheyWereGiven) {
  Run("CREATE TABLE Awkward (ID int IDENTITY (1,1), 文字 varchar, 数量 float, 件数 int, 时间 datetime, 图片 image)");
  const QString long_text = QString("长文字“引号”、\\反斜杠\t").repeated(3000);
  // The length is given because the bytes begin with a zero, at which a C string would end. They
  // also hold \N and \., which PostgreSQL's COPY text format reads as a NULL and as the end of the
  // data; here they are plain content.
  const QByteArray picture("\0\t\\N\n\\.\xff", 8);
  // Cut at the start, twice inside, next to a tab that must still be escaped, and at the very end.
  const QString cut_often = FromGbk("\xD6") + "甲\t" + FromGbk("\xB0") + "乙" + QChar(0xD83D);
  // A null stored_text means that the text must come back as it was given, and a null
  // stored_number that NULL is expected.
  const struct Case {
    Variant text, number, whole, date, picture;
    const char *stored_text, *stored_number, *stored_date;
  } cases[] = {{"it's \"quoted\"", "0.1", 7, "2024-3-1", {}, "it's \"quoted\"", "0.1", "2024-03-01 00:00:00"},
               {"back\\slash\\",
                0.1 + 0.2,
                -12,
                Variant::FromDate(EncodeDate(2024, 12, 31) + 0.75),
                {},
                "back\\slash\\",
                "0.3",
                "2024-12-31 18:00:00"},
               {"tab\there", "1/4", qint64(123456789012345), "0987-06-05 23:59:59.123", Variant::FromBytes(picture),
                "tab\there", "0.25", "0987-06-05 23:59:59"},
               {"line\nbreak\r\n", 1e-7, "", "", {}, "line\nbreak\r\n", "1E-7", "NULL"},
               {"", -0.000012345, Variant::Null(), Variant::Null(), {}, "", "-0.000012345", "NULL"},
               {Variant::Null(), 1e20, "3", "9999-12-31 00:00:01", {}, nullptr, "1E20", "9999-12-31 00:00:01"},
               {long_text, "", 0, "2024-02-29 12:05", {}, nullptr, nullptr, "2024-02-29 12:05:00"},
               {"digits", "0.30000000000000004", 1, "", {}, "digits", "0.3", "NULL"},
               {"\\N", "2", 2, "", {}, "\\N", "2", "NULL"},
               {"\\.", "2", 2, "", "\\.\n", "\\.", "2", "NULL"},
               {"ü½ ÷", "2.5", 3, "2024-03-01 00:00:01", {}, "ü½ ÷", "2.5", "2024-03-01 00:00:01"},
               {"😀 ü", "", 4, "2024-03-01 00:00:01", {}, "😀 ü", nullptr, "2024-03-01 00:00:01"},
               // Half of 中 left by a cut in bytes: both engines keep it as "?".
               {"截断" + FromGbk("\xD6"), "", 5, "", {}, "截断?", nullptr, "NULL"},
               {cut_often, "", 6, "", {}, "?甲\t?乙?", nullptr, "NULL"}};
  const QStringList fields{"文字", "数量", "件数", "时间", "图片"};
  // All cases go in a single statement, 14 rows with 5 values each.
  const auto one_insert = [&] {
    SqlValues values;
    QStringList rows;
    for (const auto& c : cases) {
      values << c.text << c.number << c.whole << c.date << c.picture;
      rows << "(?,?,?,?,?)";
    }
    Run({"INSERT INTO Awkward (" + fields.join(u',') + ") VALUES " + rows.join(u','), values});
  };
  const auto row_by_row = [&] {
    std::span<const Case> rest(cases);
    EXPECT_EQ(Db().InsertRows("Awkward", fields,
                              [&](SqlValues& row) {
                                // Answering false ends the insert and adds no row, so the end is
                                // tested before anything is put into the row.
                                if (rest.empty()) return false;
                                const Case& c = rest.front();
                                row << c.text << c.number << c.whole << c.date << c.picture;
                                rest = rest.subspan(1);
                                return true;
                              }),
              std::ssize(cases));
  };
  // Both ways fill the same table with the same cases, so any difference between them shows as a
  // failure in one way only. The order by ID ties the stored rows to the cases.
  for (const auto& [way, insert] : {std::pair("one insert", std::function<void()>(one_insert)),
                                    std::pair("row by row", std::function<void()>(row_by_row))}) {
    SCOPED_TRACE(way);
    Run("DELETE FROM Awkward");
    insert();
    DataSet stored(Db(), "SELECT 文字, 数量, 件数, CONVERT(varchar(23), 时间, 121), 图片 FROM Awkward ORDER BY ID");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text.ToText().left(20).toStdString());
      ASSERT_FALSE(stored.Eof());
      EXPECT_EQ(stored[0].IsNull(), c.text.IsNull());
      EXPECT_EQ(stored[0].AsString(), c.stored_text ? QString(c.stored_text) : c.text.ToText());
      EXPECT_EQ(stored[1].IsNull() ? "NULL" : stored[1].AsString(), c.stored_number ? c.stored_number : "NULL");
      EXPECT_EQ(stored[2].IsNull() ? "NULL" : stored[2].AsString(),
                c.whole.IsNull() || c.whole.ToText().isEmpty() ? "NULL" : c.whole.ToText());
      EXPECT_EQ(stored[3].IsNull() ? "NULL" : stored[3].AsString(), c.stored_date);
      EXPECT_EQ(stored[4].IsNull(), c.picture.IsEmpty() || c.picture.IsNull());
      // A picture given as text is stored as its UTF-8 bytes, and one that was not given reads as
      // no bytes.
      EXPECT_EQ(stored[4].AsBytes(), c.picture.IsBytes() ? c.picture.ToBytes() : c.picture.ToText().toUtf8());
      stored.Next();
    }
    EXPECT_TRUE(stored.Eof());
    // The milliseconds are stored, although the text read above stops at the seconds.
    EXPECT_EQ(Rows("SELECT 件数 FROM Awkward WHERE 时间='0987-06-05 23:59:59.123'"), "123456789012345");
    // Both 0.1 + 0.2 and the text 0.30000000000000004 must have been stored as exactly 0.3, or the
    // comparison would not find them.
    EXPECT_EQ(Rows("SELECT 文字 FROM Awkward WHERE 数量=0.3 ORDER BY ID"), "back\\slash\\; digits");
  }
}

// A number goes to PostgreSQL as the text of its fifteen digits, which are found the quick way where they are the
// shortest that read back as it: each must be stored as that text reads, whichever way it is written.
TEST_P(Dialect, StoresEachNumberAsItsFifteenDigitsRead) {
  Run("CREATE TABLE Figures (ID int IDENTITY (1,1), 数量 float)");
  // The exponent form starts at 1e15, and one less is still written out. 123456789012345.6 has
  // sixteen digits and is rounded to end in 346. 1e-310 is so small that a double holds it with
  // fewer bits, so its fifteen digits show 9.99999999999997E-311. Negative zero loses its sign.
  const struct {
    double number;
    const char* stored;
  } cases[] = {{-0.0, "0"},
               {999999999999999, "999999999999999"},
               {1e15, "1E15"},
               {-2.5e15, "-2.5E15"},
               {123456789012345.6, "123456789012346"},
               {12345678901234.5, "12345678901234.5"},
               {-1.5, "-1.5"},
               {0.1 + 0.2, "0.3"},
               {1.0 / 3, "0.333333333333333"},
               {0.000123456789012345, "0.000123456789012345"},
               {-0.0001, "-0.0001"},
               {0.00001, "0.00001"},
               {1.25e-7, "1.25E-7"},
               {6.02214076e23, "6.02214076E23"},
               {1e-310, "9.99999999999997E-311"},
               {1.5e300, "1.5E300"}};
  const auto one_insert = [&] {
    QStringList rows;
    SqlValues values;
    for (const auto& c : cases) {
      rows << "(?)";
      values << c.number;
    }
    Run({"INSERT INTO Figures (数量) VALUES " + rows.join(u','), values});
  };
  const auto row_by_row = [&] {
    // The position belongs to the callback, which has to be kept as one object while the rows are
    // drawn; a fresh copy for each row would begin again at the first case.
    Db().InsertRows("Figures", {"数量"}, [&, at = size_t(0)](SqlValues& row) mutable {
      if (at == std::size(cases)) return false;
      row << cases[at++].number;
      return true;
    });
  };
  for (const auto& [way, insert] : {std::pair("one insert", std::function<void()>(one_insert)),
                                    std::pair("row by row", std::function<void()>(row_by_row))}) {
    SCOPED_TRACE(way);
    Run("DELETE FROM Figures");
    insert();
    DataSet stored(Db(), "SELECT 数量 FROM Figures ORDER BY ID");
    for (const auto& c : cases) {
      ASSERT_FALSE(stored.Eof());
      EXPECT_EQ(stored[0].AsString(), QString(c.stored)) << c.number;
      stored.Next();
    }
  }
}

// A large insert goes in groups of rows, and a value repeated in the rows before is converted once: each row must
// still be stored as it would be alone, also where equal texts read differently in each column.
TEST_P(Dialect, StoresEachOfManyRowsInsertedTogetherAsItWouldBeAlone) {
  for (const char* table : {"Alone", "Together"})
    Run({QString("CREATE TABLE %1 (ID int IDENTITY (1,1), 文字 varchar, 数量 float, 件数 int, 时间 datetime)")
             .arg(table),
         {}});
  const std::vector<Variant> texts = {"a", "a", "A", "", "", Variant::Null(), "7", 7, "2024-3-1"};
  const std::vector<Variant> numbers = {
      "7", "7", "1/4", 0.25, "0.25", "", Variant::Null(), "1,234.5", "0.30000000000000004", 0.1 + 0.2, 7};
  const std::vector<Variant> wholes = {"7", "7", 7, "", "3", 3.0, Variant::Null(), " 7 "};
  const std::vector<Variant> dates = {
      "2024-3-1",      "2024-3-1",      Variant::FromDate(EncodeDate(2024, 3, 1)),      "",
      "2024-3-1 8:30", Variant::Null(), Variant::FromDate(EncodeDate(2024, 3, 2) + 0.5)};
  const int kRows = 257;  // more than a group, and not a whole number of them
  // Dividing before taking the remainder repeats a value for two or three rows. The lists have 9,
  // 11, 8 and 7 entries, so repeats and changes fall together differently along the rows. Row 6,
  // for example, takes texts[3], numbers[2], wholes[3] and dates[2]: an empty text, 1/4, an empty
  // text and 1 March.
  const auto row = [&](int at) {
    return SqlValues{texts[at / 2 % texts.size()], numbers[at / 3 % numbers.size()], wholes[at / 2 % wholes.size()],
                     dates[at / 3 % dates.size()]};
  };
  // One statement for each row gives the reference, in which no row can be influenced by those
  // before it.
  for (int at = 0; at < kRows; ++at) Run({"INSERT INTO Alone (文字, 数量, 件数, 时间) VALUES (?,?,?,?)", row(at)});
  // A row that has gone leaves its identity taken.
  Run("INSERT INTO Together (文字) VALUES ('gone')");
  Run("DELETE FROM Together");
  EXPECT_EQ(Db().InsertRows("Together", {"文字", "数量", "件数", "时间"},
                            [&, at = 0](SqlValues& values) mutable {
                              if (at == kRows) return false;
                              values << row(at++);
                              return true;
                            }),
            kRows);
  // Both engines tell the identities that the rows were given.
  QStringList ids;
  // The identities must be told in the order of the rows and begin behind the one that the deleted
  // row took, so counting them from 1 would be wrong.
  for (const qint64 id : Db().InsertedIds()) ids << QString::number(id);
  EXPECT_EQ(ids.join("; "), Rows("SELECT ID FROM Together ORDER BY ID"));
  const QString stored = "SELECT 文字, 数量, 件数, CONVERT(varchar(23), 时间, 121) FROM %1 ORDER BY ID";
  const QString alone = Rows({stored.arg("Alone"), {}});
  EXPECT_EQ(Rows({stored.arg("Together"), {}}), alone);
  const QString day = "2024-03-01 00:00:00";
  // The first thirteen rows are also spelled out, since both tables could agree and still be wrong
  // in the same way.
  EXPECT_THAT(
      alone.toStdString(),
      testing::StartsWith(QString("a|7|7|%1; a|7|7|%1; a|7|7|%1; a|7|7|%1; A|7|7|%1; A|7|7|%1; |0.25|NULL|%1; "
                                  "|0.25|NULL|%1; |0.25|3|%1; |0.25|3|NULL; NULL|0.25|3|NULL; NULL|0.25|3|NULL; "
                                  "7|0.25|NULL|2024-03-01 08:30:00; ")
                              .arg(day)
                              .toStdString()));

  // Texts made afresh for each row may come to lie where those of rows before lay.
  Run("DELETE FROM Together");
  // The texts have two digits throughout, from 10 to 99, so a new one may have both the place and
  // the length of an earlier one and yet other digits. A conversion remembered by place and length
  // alone would store the earlier number.
  const auto made = [](int at) { return QString::number(10 + at % 90); };
  Db().InsertRows("Together", {"数量"}, [&, at = 0](SqlValues& values) mutable {
    if (at == kRows) return false;
    values << made(at++);
    return true;
  });
  QStringList numbers_made;
  for (int at = 0; at < kRows; ++at) numbers_made << made(at);
  EXPECT_EQ(Rows("SELECT 数量 FROM Together ORDER BY ID"), numbers_made.join("; "));
}

// The identities of many rows are told as the rows took them: from the first of a new table on, and not where
// another desk took some while the rows came in.
TEST_P(Dialect, TellsTheIdentitiesThatManyRowsTook) {
  Run("CREATE TABLE Fresh (ID int IDENTITY (1,1), 文字 varchar)");
  // Inserts the texts and answers the identities told for them, or an empty text where none were
  // told. The callback `meanwhile` runs once, when the second row is asked for and the first has
  // already been handed over.
  const auto insert = [&](Connection& desk, const std::vector<QString>& texts,
                          const std::function<void()>& meanwhile = {}) {
    EXPECT_EQ(desk.InsertRows("Fresh", {"文字"},
                              [&, at = size_t(0)](SqlValues& values) mutable {
                                if (at == texts.size()) return false;
                                if (at == 1 && meanwhile) meanwhile();
                                values << texts[at++];
                                return true;
                              }),
              std::ssize(texts));
    QStringList ids;
    for (const qint64 id : desk.InsertedIds()) ids << QString::number(id);
    return ids.join("; ").toStdString();
  };
  const auto stored = [&](const QString& text) {
    return Rows({"SELECT ID FROM Fresh WHERE 文字=? ORDER BY ID", {text}});
  };
  EXPECT_EQ(insert(Db(), {"a", "b"}), "1; 2");
  Run("DELETE FROM Fresh WHERE ID=2");
  // The identity 2 of the deleted row is not given again, so the highest ID still in the table, 1,
  // would be the wrong place to count from.
  EXPECT_EQ(insert(Db(), {"c", "d", "e"}), "3; 4; 5");
  if (GetParam() == Engine::kSqlite) return;  // where another desk waits for the rows' transaction
  // Another desk's rows come in while these are being sent (its transactions would wait for ours): before any of
  // these has reached the engine, and after the first of these, sent on its own, has.
  Connection other(Location());
  const auto told = insert(Db(), {"f", "g", "h"}, [&] { other.Execute(Sql("INSERT INTO Fresh (文字) VALUES ('x')")); });
  EXPECT_EQ(Rows("SELECT 文字 FROM Fresh ORDER BY ID"), "a; c; d; e; x; f; g; h");
  // None or the right ones will do. The row x took an identity first, so identities reckoned from
  // where the count stood before the insert would be one too low.
  EXPECT_THAT(told,
              testing::AnyOf("", Rows("SELECT ID FROM Fresh WHERE 文字 IN ('f','g','h') ORDER BY ID").toStdString()));
  // Each text takes about 300 KB in UTF-8. The two rows of the other desk may then fall between
  // the first and the second of these, so counting on from the first identity, or back from the
  // last, would name rows that are not ours.
  const QString large(100'000, u'长');
  const auto told_large = insert(Db(), {large, large, large}, [&] {
    for (int row = 0; row < 2; ++row) other.Execute(Sql("INSERT INTO Fresh (文字) VALUES ('y')"));
  });
  EXPECT_THAT(told_large, testing::AnyOf("", stored(large).toStdString()));
  // The eight rows listed above, three large ones and two of the other desk.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM Fresh"), "13");
}

// A clerk's login may change the rows of a table without being let see how far its identities have gone, which an
// insert draws all the same: its many rows must be stored, and be told by the identities they took or by none.
TEST_P(Dialect, StoresManyRowsOfADeskThatMayNotLookAtTheIdentities) {
  Run("CREATE TABLE Fresh (ID int IDENTITY (1,1), 文字 varchar)");
  Run("INSERT INTO Fresh (文字) VALUES ('a')");
  const auto clerk = ConnectAsClerk();
  const std::vector<QString> texts = {"b", "c", "d"};
  EXPECT_EQ(clerk->InsertRows("Fresh", {"文字"},
                              [&, at = size_t(0)](SqlValues& values) mutable {
                                if (at == texts.size()) return false;
                                values << texts[at++];
                                return true;
                              }),
            3);
  QStringList told;
  for (const qint64 id : clerk->InsertedIds()) told << QString::number(id);
  EXPECT_EQ(Rows("SELECT ID, 文字 FROM Fresh ORDER BY ID"), "1|a; 2|b; 3|c; 4|d");
  // An empty list is a valid answer here, so code that uses InsertedIds has to be ready for it;
  // wrong identities are not.
  EXPECT_THAT(told.join("; ").toStdString(), testing::AnyOf("", "2; 3; 4"));
}

// A script may cut a text in the middle of a character, which no database keeps: what is left of it stays with its
// own text, however the texts beside it are sent and whether they repeat.
TEST_P(Dialect, StoresWhatIsLeftOfAHalfCharacterWithItsOwnText) {
  Run("CREATE TABLE Halves (ID int IDENTITY (1,1), 文字 varchar, 件数 int, 备注 varchar)");
  const QString cut = FromGbk("\xD6\xD0\xCE");  // 中 and half of 文
  // The cut text stands in two rows running and again after another text, while 备注 repeats on its
  // own beside it. A mark left over from one value must not slip into a neighbour.
  const std::vector<SqlValues> rows = {{cut, 1, "x"}, {cut, 2, "x"}, {"b", 3, "x"}, {cut, 4, "y"}};
  // The first row is stored by an ordinary insert and shows what the engine makes of the cut text.
  // The callback below therefore starts at the second row.
  Run({"INSERT INTO Halves (文字, 件数, 备注) VALUES (?,?,?)", rows[0]});
  EXPECT_EQ(Db().InsertRows("Halves", {"文字", "件数", "备注"},
                            [&, at = size_t(1)](SqlValues& values) mutable {
                              if (at == rows.size()) return false;
                              values << rows[at++];
                              return true;
                            }),
            3);
  // Each engine marks the lost half in a way of its own.
  const QString left = Rows("SELECT 文字 FROM Halves WHERE 件数=1");
  // Two characters are expected, 中 and one mark for the lost half; which mark that is depends on
  // the engine.
  EXPECT_TRUE(left.size() == 2 && left.startsWith("中")) << left;
  EXPECT_EQ(Rows("SELECT 文字, 件数, 备注 FROM Halves ORDER BY ID"),
            QString("%1|1|x; %1|2|x; b|3|x; %1|4|y").arg(left));
}

// Values that a column repeats from row to row are written once into the stream of many rows, which goes to the
// engine in pieces: those behind a piece's end must be stored as those before it.
TEST_P(Dialect, StoresValuesRepeatedOverManyRowsAlikeWhereverTheStreamIsCut) {
  Run("CREATE TABLE Repeated (ID int IDENTITY (1,1), 件数 int, 文字 varchar, 数量 float, 时间 datetime)");
  const QString long_text = QString("长文字\t").repeated(200);
  const int kRows = 1000;  // some 600 KiB of text, each row's at a place of its own
  EXPECT_EQ(Db().InsertRows("Repeated", {"件数", "文字", "数量", "时间"},
                            [&, at = 0](SqlValues& values) mutable {
                              if (at == kRows) return false;
                              // True for rows 0 and 500 only. In the middle of the stream the
                              // repeated values are thus interrupted for one row and must be taken
                              // up again after it, which leaves 998 rows with the long text.
                              const bool odd = at % 500 == 0;
                              // The cubes grow from one digit to nine, so the rows differ in
                              // length and do not meet the ends of the pieces at regular places.
                              values << qint64(at) * at * at << (odd ? Variant("短") : Variant(long_text))
                                     << (odd ? 2.5 : 0.1) << Variant::FromDate(EncodeDate(2024, 3, odd ? 2 : 1));
                              ++at;
                              return true;
                            }),
            kRows);
  EXPECT_EQ(Rows({"SELECT 文字, 数量, COUNT(*), MIN(时间), MAX(时间) FROM Repeated WHERE 文字<>? GROUP BY 文字, 数量",
                  {long_text}}),
            "短|2.5|2|2024-03-02|2024-03-02");
  EXPECT_EQ(
      Rows({"SELECT COUNT(*), MIN(数量), MAX(数量), MIN(时间), MAX(时间) FROM Repeated WHERE 文字=?", {long_text}}),
      "998|0.1|0.1|2024-03-01|2024-03-01");
}

// Rows that bring their own identities are told by them, not by where the engine's count of identities stands.
TEST_P(Dialect, TellsNoIdentitiesOtherThanThoseThatTheRowsWereGiven) {
  Run("CREATE TABLE Given (ID int IDENTITY (1,1), 文字 varchar)");
  // The identities fall from row to row, so neither sorting them nor counting on from one of them
  // gives the right list.
  const std::vector<std::pair<int, QString>> rows = {{100, "a"}, {50, "b"}, {7, "c"}};
  EXPECT_EQ(Db().InsertRows("Given", {"ID", "文字"},
                            [&, at = size_t(0)](SqlValues& values) mutable {
                              if (at == rows.size()) return false;
                              values << rows[at].first << rows[at].second;
                              ++at;
                              return true;
                            }),
            3);
  QStringList ids;
  for (const qint64 id : Db().InsertedIds()) ids << QString::number(id);
  // They may be left untold, but if told they must stand in the order of the rows.
  EXPECT_THAT(ids.join("; ").toStdString(), testing::AnyOf("", "100; 50; 7"));
  EXPECT_EQ(Rows("SELECT ID, 文字 FROM Given ORDER BY 文字"), "100|a; 50|b; 7|c");
}

TEST_P(Dialect, TriggersReadTheChangedRowsAsTables) {
  using enum Trigger::Event;
  Run("CREATE TABLE Log (ID int IDENTITY (1,1), 类 varchar, 编号 varchar)");
  // Builds a statement that logs the codes of the changed rows whose quantity is below the 件数 of
  // part 1, which is 7, with NULL counting as 0. The join shows that the changed rows can be used
  // beside an ordinary table.
  const auto log = [](const char* kind, const char* rows) {
    return QString(
               "INSERT INTO Log (类, 编号) SELECT '%1', r.编号 FROM %2 r CROSS JOIN Part p WHERE p.ID=1 AND "
               "ISNULL(r.数量,0)<p.件数")
        .arg(kind, rows);
  };
  // The first two triggers run once for a whole statement and see all of its rows. The third runs
  // for each row whose 数量 has grown, and there OLD_ROWS and NEW_ROWS hold that one row; if they
  // held all of them, the log would repeat the codes.
  Db().CreateTriggers({{.name = "PART_CAME",
                        .table = "Part",
                        .event = kInsert,
                        .statements = {log("来", "NEW_ROWS")},
                        .for_all_rows = true},
                       {.name = "PART_WENT",
                        .table = "Part",
                        .event = kDelete,
                        .statements = {log("去", "OLD_ROWS")},
                        .for_all_rows = true},
                       {.name = "PART_CHANGED",
                        .table = "Part",
                        .event = kUpdate,
                        .columns = {"数量"},
                        .condition = "NEW.数量>OLD.数量",
                        .statements = {log("旧", "OLD_ROWS"), log("新", "NEW_ROWS")}}});
  Run("INSERT INTO Part (编号, 数量) VALUES ('c', 1), ('d', 9), ('e', NULL)");
  // This also reaches A1, since codes are compared in any case, so four rows change.
  Run("UPDATE Part SET 数量=数量+1 WHERE 编号 IN ('c', 'd', 'a1')");
  Run("DELETE FROM Part WHERE 编号 IN ('c', 'd', 'e')");
  // The row d never appears, as its quantity of 9 and later 10 is not below 7, whereas e with its
  // NULL does. The kinds are sorted by pinyin: jiu, lai, qu, xin.
  EXPECT_EQ(Rows("SELECT 类, 编号 FROM Log ORDER BY 类, 编号, ID"),
            "旧|a1; 旧|A1; 旧|c; 来|c; 来|e; 去|c; 去|e; 新|a1; 新|A1; 新|c");

  // Answers the message of the refusal, or an empty text if the trigger was accepted, which then
  // fails the comparison.
  const auto refused = [&](Trigger trigger) {
    try {
      Db().CreateTriggers({trigger});
    } catch (const EDatabaseError& error) {
      return error.Message();
    }
    return QString();
  };
  EXPECT_THAT(refused({.name = "PART_ALL",
                       .table = "Part",
                       .event = kUpdate,
                       .statements = {log("新", "NEW_ROWS")},
                       .for_all_rows = true})
                  .toStdString(),
              testing::HasSubstr("只能在插入或删除时处理全部行"));
  // NEW in a condition stands for a single row, which a trigger that handles all rows at once does
  // not have.
  EXPECT_THAT(refused({.name = "PART_ALL",
                       .table = "Part",
                       .event = kInsert,
                       .condition = "NEW.数量>1",
                       .statements = {log("新", "NEW_ROWS")},
                       .for_all_rows = true})
                  .toStdString(),
              testing::HasSubstr("处理全部行时不能有条件"));
}

TEST_P(Dialect, RefusesWhatIsNotOneSoundStatement) {
  // The messages are the same on both engines, so only the part that matters is compared.
  // pg_authid is a catalogue table of PostgreSQL and is still reported as an unknown name, and
  // 5000 open brackets must end in an error message, not in an exhausted stack.
  const std::pair<Sql, const char*> cases[] = {{"SELECT 1; DELETE FROM Part", "一次只能执行一条语句"},
                                               {"SELECT 1 DELETE FROM Part", "'DELETE' 附近有语法错误"},
                                               {"SELECT * FROM Part WHERE 编号='a", "缺少 '"},
                                               {"SELECT 没有 FROM Part", "列名 '没有' 无效"},
                                               {"SELECT ID FROM Part a, Part b", "列名 'ID' 不明确"},
                                               {"SELECT * FROM pg_authid", "对象名 'pg_authid' 无效"},
                                               {"SELECT pg_read_file('x')", "不是可以识别的函数名"},
                                               {"SELECT * FROM Part WHERE 件数", "语句不完整"},
                                               {"SELECT ?", "语句需要 1 个参数"},
                                               {{"UPDATE Part SET 数量=?", {"12kg"}}, "'12kg' 不是有效的数字"},
                                               {"UPDATE Part SET 时间='2024-02-30'", "'2024-02-30' 不是有效的日期"},
                                               {"UPDATE Part SET 数量=编号", "a1"},
                                               {Sql("SELECT " + QString(5000, u'(')), "嵌套层次太深"}};
  for (const auto& [statement, message] : cases) {
    EXPECT_THAT([&] { Run(statement); }, testing::ThrowsMessage<EDatabaseError>(testing::HasSubstr(message)))
        << message;
  }
  // 0.1, 0.7 and 30 are still there: none of the refused statements changed a row, neither the
  // DELETE behind the semicolon nor the updates with unreadable values.
  EXPECT_EQ(Rows("SELECT SUM(数量) FROM Part"), "30.8");
}

}  // namespace
}  // namespace pelmora
