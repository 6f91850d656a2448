/*
 * Checks the data helpers against a real database: query shortcuts, the operation log, document
 * numbers, filters, trees and a table of cells. The tests share a fixture with one table of
 * documents, and a filter is judged by the documents it admits, not by its wording. Failures are
 * provoked by missing tables or fields or by a failing statement, and each message must be
 * announced before the call that shows it.
 */
#include "controls/data/table_info.h"
#include "frame/binding/trees.h"
#include "frame/data/cell_table.h"
#include "frame/data/operation_log.h"
#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "frame/frame_classes.h"
#include "frame/scripts/numbering.h"
#include "platform/ui/list_box.h"
#include "platform/ui/tree_view.h"
#include "support/module.h"

namespace pelmora {
namespace {

class FrameData : public ModuleTest<RegisterFrameClasses> {
 protected:
  FrameData() { Run("CREATE TABLE T (单号 varchar, 制单 varchar, 状态 varchar, 类别 varchar, 父 varchar)"); }

  QString NumbersWhere(const Sql& condition) {
    // The 1=1 gives a condition that begins with AND something to follow.
    return Rows("SELECT 单号 FROM T WHERE 1=1 " + condition + " ORDER BY 单号");
  }
};
ON_BOTH_ENGINES(FrameData);

TEST_P(FrameData, ShortcutsDifferInHowTheyFail) {
  Run("INSERT INTO T (单号) VALUES ('A'), (''), (NULL), ('b')");
  TStringList list;
  LoadSQLToStrings(list, "SELECT 单号 FROM T ORDER BY 单号", false, "a");
  // Empty and NULL values are left out, and so is the excluded "a", which matches the stored A
  // without regard to case.
  EXPECT_EQ(list.Lines(), QStringList{"b"});
  EXPECT_EQ(CheckRecordExists("T", "单号", "a"), RecordCheck::kExists);
  EXPECT_EQ(GetSQLValue("SELECT 单号 FROM T WHERE 1=0"), "");

  ExpectMessage("取数据失败,提示:");
  EXPECT_FALSE(SQLHasRecord("SELECT * FROM 无"));
  ExpectMessage("取数据失败,提示:");
  // Two messages come from one call: the query reports its failure first, then the check adds its
  // own and answers kFailed instead of "not found".
  ExpectMessage("检测数据失败.提示:");
  EXPECT_EQ(CheckRecordExists("无", "单号", "a"), RecordCheck::kFailed);
  ExpectMessage("读数据失败.提示:");
  LoadSQLFieldToStrings(list, "无", "SELECT 单号 FROM T");
  // The list still held "b" from the first load; a failed load must not leave old items behind.
  EXPECT_TRUE(list.IsEmpty());
}

TEST_P(FrameData, TheLogReportsItsFailureAndGoesOn) {
  WriteOperationLog("张三", "制令单", "录入", "SC1");
  EXPECT_EQ(Rows("SELECT 时间, 操作员, 类型, 动作, 描述 FROM LOG"), "2025-03-03 09:00:00|张三|制令单|录入|SC1");
  const FailingStatement failure(*HostDB, 2);
  ExpectMessage("保存日志失败.信息:");
  WriteOperationLog("张三", "制令单", "删除", "SC1");
}

TEST_P(FrameData, NumbersGoOnFromTheHighestOfTheirPattern) {
  const Owned<TCDBBillInfo2> kind = CreateOwned<TCDBBillInfo2>();
  kind->SetBillName("试");
  kind->SetTableName("T");
  kind->SetKeyFieldName("单号");
  const auto next = [&] {
    return MakeBillNumber(*kind, EncodeDate(2009, 11, 7), [](TObject*, const QString&) { return Variant("SC"); });
  };
  EXPECT_EQ(next(), "");

  Run("INSERT INTO T (单号) VALUES ('SC0911012'), ('SC0911ABC'), ('SC09110099'), ('SC-1234567899')");
  Run("INSERT INTO DJBHRULE (单据名称, 单号前辍, 年份位数, 月份位数, 号码位数) VALUES ('试', '[部门]', 2, 2, 3)");
  // The prefix SC, year 09 and month 11 make SC0911, and 012 is followed by 013. SC0911ABC does
  // not end in digits and SC09110099 has four where the rule wants three, so neither counts.
  EXPECT_EQ(next(), "SC0911013");
  Run("UPDATE DJBHRULE SET 年份位数=4, 日期位数=1 WHERE 单据名称='试'");
  // Year 2009, month 11 and day 7 in one digit give SC2009117, under which nothing is stored, so
  // counting starts at 001.
  EXPECT_EQ(next(), "SC2009117001");
  Run(R"(UPDATE DJBHRULE SET 脚本='RESULT := 部门 + "-"', 号码位数=10 WHERE 单据名称='试')");
  // The script's result replaces both prefix and date parts; 1234567899 goes on to 1234567900.
  EXPECT_EQ(next(), "SC-1234567900");

  const FailingStatement failure(*HostDB, 2);
  ExpectMessage("取数据失败");
  EXPECT_EQ(next(), "");
}

// A wildcard of another number's form, or a number of other letter case, must not pass for this rule's highest:
// the next would be taken. The key compares without regard to case, so SC012 is the highest of sc too.
TEST_P(FrameData, ANumberBeginsWithThePrefixAsItStands) {
  const Owned<TCDBBillInfo2> kind = CreateOwned<TCDBBillInfo2>();
  kind->SetBillName("试");
  kind->SetTableName("T");
  kind->SetKeyFieldName("单号");
  Run("INSERT INTO DJBHRULE (单据名称, 号码位数) VALUES ('试', 3)");
  // Each row stores one number to continue and one decoy. Read as a pattern, A_ would also match
  // AB999, and where LIKE knows character sets [1] would match 1999; the next number would then
  // follow the wrong one.
  const struct {
    const char *prefix, *stored, *next;
  } cases[] = {
      {"A_", "('A_001'), ('AB999')", "A_002"},      {"10%", "('10%001'), ('10X5999')", "10%002"},
      {"[部门]", "('[1]007'), ('1999')", "[1]008"}, {"[部门]", "('[1]007'), ('[1]X99')", "[1]008"},
      {"sc", "('SC012'), ('sd999')", "sc013"},      {"a%b", "('a%b001'), ('a%%b009'), ('AxB005')", "a%b002"},
  };
  for (const auto& c : cases) {
    Run("DELETE FROM T");
    Run(Sql(QString("INSERT INTO T (单号) VALUES ") + c.stored));
    Run(Sql("UPDATE DJBHRULE SET 单号前辍=? WHERE 单据名称='试'", {c.prefix}));
    EXPECT_EQ(MakeBillNumber(*kind, EncodeDate(2009, 11, 7), [](TObject*, const QString&) { return Variant("[1]"); }),
              c.next)
        << c.prefix << " " << c.stored;
  }
}

TEST_P(FrameData, FiltersAdmitTheRightDocuments) {
  Run("DELETE FROM SPLBB");
  Run("INSERT INTO SPLBB (类别名称, 类别编号) VALUES ('原材料', '001'), ('五金', '001001'), ('成品', '002'), "
      "('半成品', '003')");
  Run("INSERT INTO T (单号, 制单, 状态, 类别) VALUES ('1', '甲', NULL, '五金'), ('2', '乙', '已审核;已结案', '成品'), "
      "('3', '丙', '已封存', '半成品')");
  // Document 1 has a NULL status and must count as open; a plain comparison with NULL would lose
  // it from both filters.
  EXPECT_EQ(NumbersWhere(BuildBillStatusFilter(true, "AND")), "1");
  EXPECT_EQ(NumbersWhere(BuildBillStatusFilter(false, "AND")), "2; 3");
  // 五金 has code 001001, below 原材料 with 001, so document 1 is admitted. 成品 is not, although its
  // name is part of the text 半成品.
  EXPECT_EQ(NumbersWhere(BuildCategoryFilter("半成品,原材料", "类别", "AND")), "1; 3");

  const Owned<TCheckListBox> list = CreateOwned<TCheckListBox>();
  list->Items() = {"原材料", "成品", "半成品"};
  EXPECT_EQ(NumbersWhere(BuildCheckedCategoryFilter(*list, "", "AND")), "1; 2; 3");
  EXPECT_EQ(NumbersWhere(BuildCheckedCategoryFilter(*list, "成品,原材料", "AND")), "1; 2");
  // The empty text yields the two categories named in the call before: 半成品 with code 003 stays out
  // though it is in the list. The choice is kept in the list box, so the order of these calls
  // matters.
  EXPECT_EQ(Rows("SELECT 类别名称 FROM SPLBB WHERE 类别编号>'001001' " + BuildCategoryCodeFilter(*list, "", "AND")),
            "成品");

  // A code is a beginning, not a pattern.
  Run("INSERT INTO SPLBB (类别名称, 类别编号) VALUES ('刀具', '00_'), ('刀片', '00_1')");
  const Owned<TCheckListBox> tools = CreateOwned<TCheckListBox>();
  tools->Items() = {"刀具"};
  // As a wildcard, the _ in 00_ would also admit 001, 002 and 003.
  EXPECT_EQ(Rows("SELECT 类别名称 FROM SPLBB WHERE 1=1 " + BuildCategoryCodeFilter(*tools, "刀具", "AND") +
                 " ORDER BY 类别编号"),
            "刀具; 刀片");

  Run("INSERT INTO CFGOQXB (OWNER, Tag, OFFSET, DESSTR) VALUES ('甲', '7', 'UR', '甲,乙')");
  EXPECT_EQ(NumbersWhere(BuildVisibleUserFilter("甲", 7, "AND")), "1; 2");
  // No record exists for tag 8, which means no restriction.
  EXPECT_EQ(NumbersWhere(BuildVisibleUserFilter("甲", 8, "AND")), "1; 2; 3");
  const FailingStatement failure(*HostDB, 1);
  ExpectMessage("取数据失败");
  // When the rights cannot be read, the filter narrows to the user's own documents instead of
  // admitting everyone's. The filter is built before the query around it runs, so the failure hits
  // the reading of the rights.
  EXPECT_EQ(NumbersWhere(BuildVisibleUserFilter("甲", 8, "AND")), "1");
}

// Writes a tree as text, with children in parentheses behind their parent, so that one comparison
// covers both nesting and order.
QString Outline(const std::vector<TTreeNode*>& nodes) {
  QStringList texts;
  for (const TTreeNode* node : nodes)
    texts += node->Text() + (node->Children().empty() ? "" : "(" + Outline(node->Children()) + ")");
  return texts.join(u' ');
}

TEST_P(FrameData, TreesFollowCodesAndParentsAndEndOnLoops) {
  Run("INSERT INTO T (单号, 父) VALUES ('001', NULL), ('001001', '001'), ('001002', '001'), ('002', '002001001'), "
      "('002001001', '002'), ('003', '')");
  const Owned<TTreeView> tree = CreateOwned<TTreeView>();
  LoadSQLToCodeTree(*tree, nullptr, "SELECT 单号 FROM T ORDER BY 单号", "单号");
  // No record has the code 002001, so 002001001 hangs from its nearest existing ancestor, 002.
  EXPECT_EQ(Outline(tree->Items().TopNodes()), "001(001001 001002) 002(002001001) 003");
  tree->Items().Clear();
  LoadParentKeyTree(*tree, nullptr, "SELECT 单号 FROM T WHERE %s ORDER BY 单号", "父", "单号");
  LoadParentKeyTree(*tree, nullptr, "SELECT 单号 FROM T WHERE %s", "父", "单号", "002");
  // 002 and 002001001 are each other's parent, so loading from the roots reaches neither. The
  // second load starts at 002, adds its child and stops where the loop returns to 002.
  EXPECT_EQ(Outline(tree->Items().TopNodes()), "001(001001 001002) 003 002001001");
}

TEST_P(FrameData, ACellTableKeepsAResult) {
  DataSet records(Db(), "SELECT 'x' AS Ab, 1.50 AS n");
  TCellString table;
  table.LoadFromDataSet(records);
  table.SetValue("N", 2, "beyond the end");
  // Row 0 holds the field names, so one record makes two rows. Writing to row 2 neither extends
  // the table nor fails.
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetValue("AB", 0) + table.GetValue("ab", 1) + table.GetValue("N", 1) + table.GetValue("N", 2),
            "Abx1.5");
  // Loading must leave the data set on a record, so that the caller can still read from it.
  EXPECT_FALSE(records.Eof());
}

}  // namespace
}  // namespace pelmora
