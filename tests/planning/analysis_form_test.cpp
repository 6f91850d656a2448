// Choosing orders, editing, storing and deleting in the two tree analyses.

#include <map>

#include "planning/analysis_test.h"
#include "planning/reports/suggestion_list.h"
#include "platform/ui/menu.h"

namespace pelmora {
namespace {

class AnalysisForm : public AnalysisTest {
 protected:
  static QString Results(const TfdTreeAnalysisBase& form) {
    const QString suggestion = "订单号,物料编号,品名规格,用量,需求量,库存量,建议量,单价,单据类型,物料订单编号";
    return Tree(form, "层级,订单号,成品编号,物料编号,单位用量,损耗量,需求量,可用量,本次占用量,建议量,BOM,交货时间") +
           "\n" + GridText(*form.grdSCJY, suggestion + ",完工时间") + "\n" +
           GridText(*form.grdJY, suggestion + ",供应商");
  }
  /// The list of production suggestions gives 60 of S to its substitute S2, and stores it.
  void SplitSToASubstitute() {
    Run("INSERT INTO SPMCB (物料编号, 物料来源) VALUES ('S2', '自制')");
    Run("INSERT INTO BOMTHB (物料编号, 替代编号) VALUES ('S', 'S2')");
    auto& list = OpenReport<TfWLFXToZZBiao>();
    list.cbxDD->SetText("SO1");
    list.RunQuery();
    list.Grid1->SetRow(3);
    Find<TMenuItem>(list, "menuitemSKD").SetVisible(true);
    ExpectForm("TfrmPopForm", [&](TForm&) {
      EnterRows(*list.grdWL, "建议量", "60", 2);
      Click(list, "btnAttOK");
    });
    Click(list, "menuitemSKD");
    Click(list, "N10");
  }
  QString StoredCounts() {
    return Rows(
        "SELECT (SELECT COUNT(*) FROM SCJFB_ITEM), (SELECT COUNT(*) FROM MRP_SGLBOM_B),"
        " (SELECT COUNT(*) FROM MRP_JY_B)");
  }
};
ON_BOTH_ENGINES(AnalysisForm);

TEST_P(AnalysisForm, AnOrdersAnalysisComesBackAsItWasSaved) {
  auto& form = Analysed<TfdDDMrpDan>();
  const QString results = Results(form);
  Click(form, "aSave");
  EXPECT_EQ(form.PageControl1->ActivePageIndex(), 1);
  EXPECT_EQ(Rows("SELECT 计划单号, 订单号, 客户 FROM SCJFB_ITEM"), "SO1|SO1|华美");
  Run("UPDATE SPKHBHB SET 厂商单价=9");

  Click(form, "aNew");
  ExpectMessage("此订单已经分析过", mrNo);
  form.cbxDD->SetNewText("SO1");
  EXPECT_EQ(form.cbxDD->Text() + GridText(*form.Grid1), "");
  ExpectMessage("此订单已经分析过", mrYes);
  form.cbxDD->SetNewText("SO1");
  // Loading the results throws away what the new document held: Enter keeps it.
  EXPECT_EQ(MessagesShown().back().default_button, mbNo);
  EXPECT_EQ(Results(form), results);
  EXPECT_EQ(form.cKH->Text() + form.edtKHDM->Text(), "华美K1");
  EXPECT_FALSE(form.IsModified() || form.btnRunFX->Enabled() || form.cbxDD->Enabled());
  EXPECT_EQ(form.grdsglBom->RowParents(4), 3);
}

TEST_P(AnalysisForm, OffersTheOrdersThatAreStillToPlan) {
  Run("INSERT INTO SCJFB_ITEM (计划单号, 订单号, 产品编号) VALUES ('J0', 'SO2', 'A'), ('J0', 'SO', '1P')");
  AddOrder("SO2", "A:1 P:2");
  for (const char* order : {"CLOSED", "OLD", "OTHER", "SHIPPED"}) AddOrder(order, "P:3");
  Run("UPDATE XSDDB SET 状态='已结案' WHERE 订单号='CLOSED'");
  Run("UPDATE XSDDB SET 下单时间='2025-02-22' WHERE 订单号='OLD'");
  Run("UPDATE XSDDB SET 客户='别家', 下单时间='2025-03-04 15:00' WHERE 订单号='OTHER'");
  Run("INSERT INTO XSCHB (订单号, 产品编号, 数量) VALUES ('SHIPPED', 'P', 3)");

  auto& plan = OpenNetting<TfdMPSDan3>();
  Analyse(plan);
  EXPECT_EQ(GridText(*plan.Grid1, "订单号,产品编号"), "OTHER|P; SO1|P; SO2|P");
  plan.cKH->SetText("别家");
  Analyse(plan);
  EXPECT_EQ(GridText(*plan.Grid1, "订单号,客户"), "OTHER|别家");

  auto& form = OpenDocument<TfdDDMrpDan>();
  form.cbxDD->InitScriptData();
  EXPECT_EQ(form.cbxDD->Items().mid(1).join(u' '), "SO1 OTHER OLD");
}

TEST_P(AnalysisForm, AnotherOrderDoesNotInheritTheResults) {
  AddOrder("SO2", "A:1");
  auto& form = Analysed<TfdDDMrpDan>();
  form.cbxDD->SetNewText("SO2");
  Click(form, "aSave");
  EXPECT_EQ(StoredCounts(), "1|0|0");
}

// A run reads each table whole and once, so a factory of any size costs it the same statements. It looks for
// substitutes of each material that falls short: SO1 has several, SO2 none.
TEST_P(AnalysisForm, ARunOfOneMaterialTakesTheStatementsOfARunOfAWholeTree) {
  AddOrder("SO2", "W:5");
  const auto statements_of_run = [this](const QString& order) {
    auto& form = OpenNetting<TfdDDMrpDan>();
    form.chkattrTHL->SetChecked(true);
    const qint64 before = HostDB->GetConnection().StatementCount();
    Analyse(form, order);
    return HostDB->GetConnection().StatementCount() - before;
  };
  const qint64 one = statements_of_run("SO2");
  EXPECT_EQ(statements_of_run("SO1"), one);
}

TEST_P(AnalysisForm, ASaveThatFailsAnywhereStoresNothingAndCanBeRepeated) {
  auto& form = Analysed<TfdDDMrpDan>();
  const QString results = Results(form);
  for (int statement = 1; form.IsNewBill(); ++statement) {
    ASSERT_EQ(StoredCounts(), "0|0|0") << statement;
    const AnyMessages messages;
    const FailingStatement failing(*HostDB, statement);
    form.CheckSaveBill(SaveMode::kAtOnce);
  }
  form.OpenBill("SO1");
  EXPECT_EQ(Results(form), results);
}

// The plan holds its rows of the order: the order's analysis shows and edits them, but neither takes nor deletes them.
TEST_P(AnalysisForm, AnOrdersAnalysisLeavesAPlansRowsToThePlan) {
  AddOrder("SO2", "A:20");
  auto& plan = Saved<TfdMPSDan3>();
  const auto holders = [this] {
    QString held;
    for (const char* table : {"MRP_JY_B", "MRP_SGLBOM_B"}) {
      held += Rows(Sql("SELECT 分析单号, 订单号, COUNT(*) FROM " + QString(table) +
                       " GROUP BY 分析单号, 订单号 ORDER BY 订单号")) +
              "\n";
    }
    return held + Rows("SELECT 计划单号, 订单号, 产品编号 FROM SCJFB_ITEM ORDER BY ID");
  };
  const QString stored = holders();
  const QString number = plan.Number();
  const QString tree = Tree(plan, "订单号,物料编号");
  auto& form = OpenNetting<TfdDDMrpDan>();
  ExpectMessage("此订单已经分析过", mrYes);
  form.cbxDD->SetNewText("SO1");
  EXPECT_EQ(Tree(form, "订单号,物料编号").section("; ", 0, 1), "SO1|P; SO1|A");
  form.grdsglBom->SetNewCell("物料产地", 2, "东莞");
  Click(form, "aSave");
  EXPECT_EQ(holders(), stored);
  EXPECT_EQ(Rows({"SELECT 物料产地 FROM MRP_SGLBOM_B WHERE 分析单号=? AND 订单号='SO1' AND 物料编号='A'", {number}}),
            "东莞");
  plan.OpenBill(number);
  EXPECT_EQ(Tree(plan, "订单号,物料编号"), tree);

  ExpectMessage("要删除这张单吗", mrYes);
  Click(form, "aDel");
  EXPECT_EQ(holders(), stored);
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM MRPDDB"), "0");
}

// Both kinds are read together: a record from before the kinds were told apart is a purchase, one of another kind
// belongs to neither grid.
TEST_P(AnalysisForm, EachSuggestionComesBackIntoTheGridOfItsKind) {
  auto& plan = Saved<TfdMPSDan3>();
  const QString purchases = GridText(*plan.grdJY, "物料编号,建议量");
  const QString production = GridText(*plan.grdSCJY, "物料编号,建议量");
  ASSERT_TRUE(purchases.contains("X|") && production.contains("A|"));
  Run("UPDATE MRP_JY_B SET TAG=NULL WHERE TAG='0'");
  Run({"INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 建议量) VALUES (?, 'SO1', '2', 'Q', 1)",
       {plan.StoredNumber()}});
  plan.OpenBill(plan.StoredNumber());
  EXPECT_EQ(GridText(*plan.grdJY, "物料编号,建议量"), purchases);
  EXPECT_EQ(GridText(*plan.grdSCJY, "物料编号,建议量"), production);
}

// A reload reads dates and figures in the forms that either engine stores them in, and each cell shows what the
// stored value is.
TEST_P(AnalysisForm, StoredDatesAndFiguresComeBackAsTheyWereStored) {
  auto& plan = Saved<TfdMPSDan3>();
  const struct {
    const char *date, *suggested, *price;
    QString shown;  // 下单时间|建议量|单价
  } cases[] = {
      {"'2025-04-01'", "1250.125", "2", "2025-04-01|1250.125|2"},
      {"'2025-04-01 00:00:00'", "0.1", "0", "2025-04-01|0.1|0"},
      {"'2025-04-01 08:05:09'", "-0.5", "NULL", "2025-04-01|-0.5|"},
      {"NULL", "NULL", "0.333333333333333", "||0.333333333333333"},
      {"NULL", "0", "1E15", "|0|1000000000000000"},
      {"'2024-02-29'", "2000", "12.5", "2024-02-29|2000|12.5"},
      {"'1899-12-30'", "0", "0", "1899-12-30|0|0"},  // the day and the figures whose number is 0, not NULL
  };
  QStringList expected;
  for (int at = 0; const auto& c : cases) {
    const QString material = "C" + QString::number(++at);
    Run({QString("INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 下单时间, 建议量, 单价) VALUES (?, 'SO9', "
                 "'0', ?, ") +
             c.date + ", " + c.suggested + ", " + c.price + ")",
         {plan.StoredNumber(), material}});
    expected += "SO9|" + material + "|" + c.shown + "|SO9*#*" + material;
  }
  plan.OpenBill(plan.StoredNumber());
  const QStringList rows = GridText(*plan.grdJY, "订单号,物料编号,下单时间,建议量,单价,物料订单编号").split("; ");
  EXPECT_EQ(rows.mid(rows.size() - std::ssize(cases)), expected);
}

// A reload tells texts apart by their bytes, a word at a time: texts of one length that differ in a single byte, at
// its start, its middle or its end, each come back as stored, whether they follow each other or come again later.
TEST_P(AnalysisForm, StoredTextsThatDifferInOneByteComeBackAsTheyWereStored) {
  auto& plan = Saved<TfdMPSDan3>();
  // Each beside one of its length, and the last two again after others.
  const QStringList suppliers =
      QString(
          "A B AB AC abc abd abcd abce xbce abcdefg abcdefh bbcdefh abcdefgh abcdefgi abcdefghi abcdefghj "
          "abcdXfghi 甲乙丙 甲乙丁 甲乙丙丁戊 甲乙丙丁己 abcdefghijklmnop abcdefghijklmnoq Xbcdefghijklmnop "
          "abcdefghijklmnopq abcdefghijklmnopr abcdefghijklmnopr abcd A")
          .split(u' ');
  QStringList expected;
  for (int at = 0; const QString& supplier : suppliers) {
    const QString material = "C" + QString::number(++at);
    Run({"INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 供应商) VALUES (?, 'SO9', '0', ?, ?)",
         {plan.StoredNumber(), material, supplier}});
    expected += material + "|" + supplier;
  }
  plan.OpenBill(plan.StoredNumber());
  const QStringList rows = GridText(*plan.grdJY, "物料编号,供应商").split("; ");
  EXPECT_EQ(rows.mid(rows.size() - std::ssize(suppliers)), expected);
}

// A reload keeps its records' cells in blocks of a fixed number of records. Purchases that fill one block, that need
// one record of a second and that are none come back row for row, also loaded again in the same form, with orders
// that take turns, and NULLs, empty texts and zeros each as stored; sorted, typed into and deleted, each row keeps
// its own cells.
TEST_P(AnalysisForm, ManyStoredSuggestionsComeBackRowForRowThroughReloadsAndEdits) {
  auto& plan = Saved<TfdMPSDan3>();
  const QString headers = "订单号,物料编号,建议量,供应商,物料订单编号";
  // The stored value and what its cell shows.
  const std::pair<const char*, QString> suppliers[] = {{"NULL", ""}, {"''", ""}, {"'0'", "0"}, {"'甲'", "甲"}};
  const std::pair<const char*, QString> figures[] = {{"NULL", ""}, {"0", "0"}, {"0.5", "0.5"}};
  for (const int count : {1025, 1024, 0}) {
    Run({"DELETE FROM MRP_JY_B WHERE 分析单号=? AND (TAG='0' OR TAG IS NULL)", {plan.StoredNumber()}});
    QStringList expected;
    for (int at = 0; at < count; ++at) {
      // In runs of two and one, so that an order's suggestions are not all next to each other.
      const QString order = at % 3 == 2 ? "SO8" : "SO9";
      const QString material = QString("C%1").arg(at, 4, 10, QChar(u'0'));
      const auto& [supplier, supplier_shown] = suppliers[at % std::size(suppliers)];
      const auto& [figure, figure_shown] = figures[at % std::size(figures)];
      Run({QString("INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 建议量, 供应商) VALUES (?, ?, '0', ?, ") +
               figure + ", " + supplier + ")",
           {plan.StoredNumber(), order, material}});
      expected += QStringList{order, material, figure_shown, supplier_shown, order + "*#*" + material}.join(u'|');
    }
    for (const char* load : {"loaded", "loaded again"}) {
      plan.OpenBill(plan.StoredNumber());
      ASSERT_EQ(GridText(*plan.grdJY, headers), expected.join("; ")) << count << " " << load;
    }
    if (count == 0) continue;
    TkvGrid& purchases = *plan.grdJY;
    // Ascending by the code as they came, descending, then by the order, which keeps the order of equal rows.
    purchases.Perform(WMSortCol, 0, purchases.FindColumn("物料编号"));
    purchases.Perform(WMSortCol, 1, purchases.FindColumn("物料编号"));
    purchases.Perform(WMSortCol, 0, purchases.FindColumn("订单号"));
    std::ranges::reverse(expected);
    std::ranges::stable_partition(expected, [](const QString& row) { return row.startsWith("SO8"); });
    ASSERT_EQ(GridText(purchases, headers), expected.join("; ")) << count << " sorted";
    purchases.SetNewCell("供应商", 2, "乙");
    expected[1] = expected[1].section(u'|', 0, 2) + "|乙|" + expected[1].section(u'|', 4);
    purchases.DeleteLine(1);
    expected.removeFirst();
    purchases.DeleteLine(count - 1);
    expected.removeLast();
    EXPECT_EQ(GridText(purchases, headers), expected.join("; ")) << count << " edited";
    plan.ClearModified();
  }
}

TEST_P(AnalysisForm, ARowInsertedIntoAStoredTreeComesBackInItsPlace) {
  auto& plan = Saved<TfdMPSDan3>();
  Click(plan, "aEditSGLBOM");
  plan.grdsglBom->InsertLine(4, -1);
  // Assemblies show the first icon, parts the second; the new row takes that of the row it was inserted after.
  const int tree_col = plan.grdsglBom->FindColumn("物料编号");
  QList<int> icons;
  for (int row = 1; row <= 6; ++row) icons << plan.grdsglBom->GetIcons(tree_col, row);
  EXPECT_EQ(icons, (QList{0, 0, 0, 1, 1, 1}));
  EnterRows(*plan.grdsglBom, "物料编号,建议量", "W|7", 5);
  plan.grdsglBom->DeleteLine(9);
  plan.DanJiHao->SetText("JH-NEW");
  Click(plan, "aSave");
  EXPECT_EQ(Tree(plan, "层级,物料编号"), "0|P; 1|A; 2|S; 3|Y; 3|W; 3|Z; 2|X; 1|X; 1|W");
  EXPECT_EQ(Rows("SELECT 分析单号, 订单号, 品名规格, 库存量 FROM MRP_SGLBOM_B WHERE 建议量=7"), "JH-NEW|SO1|名W|500");
  EXPECT_EQ(Rows("SELECT 分析单号, 物料编号, 建议量 FROM MRP_JY_B WHERE 物料编号 IN ('W', 'B')"), "JH-NEW|W|7");
  EXPECT_EQ(StoredCounts(), "1|9|7");
}

TEST_P(AnalysisForm, RebuildingKeepsWhatWasEnteredAndOrdered) {
  auto& form = Saved<TfdDDMrpDan>();
  TypeInto(*form.grdJY, "供应商", 3, "丙");
  // Other windows order from the suggestions, and issue against them, while this one is open.
  Run("UPDATE MRP_JY_B SET 单据号='D1', 已下单量=建议量 WHERE 物料编号 IN ('S', 'Y')");
  Run("INSERT INTO CKLLB (领料单号, 订单号) VALUES ('L1', 'SO1')");
  Run("INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('L1', 'X', 5)");
  form.grdsglBom->SetNewCell("分析数量", 2, "200");
  Click(form, "aSave");
  EXPECT_EQ(Rows("SELECT 物料编号, 建议量, 已下单量, 单据号, 供应商, 单价, 已领数量 FROM MRP_JY_B"
                 " WHERE 物料编号 IN ('S', 'X', 'Y') ORDER BY 物料编号"),
            "S|200|160|D1||NULL|0; X|400|NULL||丙|0.4|5; Y|110|90|D1|乙|3|0");
}

// A tree saved again takes all its old rows and brings new ones in one batch, and they count what the rows of a
// fresh save would: here an issue for a product whose branch went, which then counts for the order's other rows.
TEST_P(AnalysisForm, ATreeSavedAgainCountsWhatAFreshSaveCounts) {
  AddOrder("SO3", "P:100 S:40");
  Run("INSERT INTO CKLLB (领料单号, 订单号, 产品编号) VALUES ('L1', 'SO3', 'P')");
  Run("INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('L1', 'Y', 3)");
  const Sql issued("SELECT 成品编号, 已领数量 FROM MRP_SGLBOM_B WHERE 物料编号='Y' AND 分析单号='SO3' ORDER BY ID");
  auto& form = OpenNetting<TfdDDMrpDan>();
  Analyse(form, "SO3");
  Click(form, "aSave");
  ASSERT_EQ(Rows(issued), "P|3; S|0");  // for P alone while P is in the tree
  form.Grid1->DeleteLine(1);
  Click(form, "aSave");
  EXPECT_EQ(Rows(issued), "S|3");
}

// As when a build stops by hand: what it had merged is shown, what came after it is not, and nothing is taken away.
TEST_P(AnalysisForm, ARebuildThatFailsShowsWhatItHadBuiltAndSaysWhy) {
  auto& form = Analysed<TfdDDMrpDan>();
  ASSERT_EQ(GridText(*form.grdJY, "物料编号,单据类型"), "Y|采购订单; Z|采购订单; X|采购订单; W|采购订单");
  // Y is the first to buy in the tree, and its supplier's price can no longer be asked for: it has its name, but not
  // yet its kind.
  Run("DROP TABLE SPKHBHB");
  ExpectMessage("计算失败,提示:");
  form.grdsglBom->SetNewCell("分析数量", 2, "200");
  EXPECT_EQ(GridText(*form.grdSCJY, "物料编号,单据类型"), "P|制令单; A|制令单; S|制令单");
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,品名规格,单据类型"), "Y|名Y|");
}

// What the planner typed into the tree shows as the tree shows it, and rows of one material add up as numbers.
TEST_P(AnalysisForm, SuggestionsAreRebuiltFromWhatWasTypedIntoTheTree) {
  auto& form = Analysed<TfdDDMrpDan>();
  Click(form, "aEditSGLBOM");
  for (const auto& [row, suggested] : {std::pair(6, "2.5"), std::pair(7, "0.25"), std::pair(9, "1,200")}) {
    TypeInto(*form.grdsglBom, "建议量", row, suggested);
  }
  form.PageControl1->ChooseTab(dynamic_cast<TTabSheet&>(*form.grdJY->Parent()).PageIndex());
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,需求量,建议量,单据类型"),
            "Y|88|90|采购订单; Z|480|280|采购订单; X|528|2.75|采购订单; W|180|1200|采购订单");
  EXPECT_EQ(Tree(form, "物料编号,单据类型").section("; ", 5, 8), "X|采购订单; X|; B|外发订单; W|采购订单");
}

// The suggestions are built before the tree is written; a failure there must not lose the tree.
TEST_P(AnalysisForm, ARunWhoseSuggestionsFailStillShowsItsTree) {
  auto& form = Saved<TfdDDMrpDan>();
  Run("DELETE FROM MRP_JY_B WHERE TAG='0'");
  form.OpenBill("SO1");
  ASSERT_TRUE(form.btnRunFX->Enabled());
  Run("DROP TABLE MRP_JY_B");
  {
    const AnyMessages failure;
    Click(form, "btnRunFX");
    EXPECT_EQ(failure.Count(), 1);
  }
  EXPECT_EQ(Tree(form, "物料编号,需求量"), "P|100; A|180; S|150; Y|88; Z|480; X|150; X|378; B|90; W|180");
}

TEST_P(AnalysisForm, RebuildingKeepsTheSharesOfASplitSuggestion) {
  auto& form = Saved<TfdDDMrpDan>();
  Run("UPDATE MRP_JY_B SET 建议量=50 WHERE 物料编号='S'");
  Run("INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 建议量, 单据号) VALUES"
      " ('SO1', 'SO1', '1', 'S', 50, ''), ('SO1', 'SO1', '1', 'S', 60, 'D1')");
  form.OpenBill("SO1");
  for (const auto& [assemblies, shares] : {std::pair("200", "90|; 50|; 60|D1"), std::pair("80", "NULL|; 20|; 60|D1")}) {
    form.grdsglBom->SetNewCell("分析数量", 2, assemblies);
    Click(form, "aSave");
    EXPECT_EQ(Rows("SELECT 建议量, 单据号 FROM MRP_JY_B WHERE 物料编号='S' ORDER BY ID"), shares);
  }
}

TEST_P(AnalysisForm, RebuildingKeepsTheSharesSplitToASubstitute) {
  Run("INSERT INTO SPMCB (物料编号, 物料来源) VALUES ('S2', '自制')");
  Run("INSERT INTO BOMTHB (物料编号, 替代编号) VALUES ('S', 'S2')");
  auto& form = Saved<TfdDDMrpDan>();
  Run("UPDATE MRP_JY_B SET 建议量=50 WHERE 物料编号='S'");
  Run("INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 建议量, 单据号) VALUES"
      " ('SO1', 'SO1', '1', 'S2', 50, ''), ('SO1', 'SO1', '1', 'S2', 60, 'D1')");
  form.OpenBill("SO1");
  for (const auto& [assemblies, shares] :
       {std::pair("200", "S|90|; S2|50|; S2|60|D1"), std::pair("80", "S|NULL|; S2|20|; S2|60|D1")}) {
    form.grdsglBom->SetNewCell("分析数量", 2, assemblies);
    Click(form, "aSave");
    EXPECT_EQ(Rows("SELECT 物料编号, 建议量, 单据号 FROM MRP_JY_B WHERE 物料编号 LIKE 'S%' ORDER BY ID"), shares);
  }
}

TEST_P(AnalysisForm, ANewRunKeepsWhatWasMadeFromTheProductionSuggestions) {
  auto& form = Saved<TfdDDMrpDan>();
  Run("DELETE FROM MRP_JY_B WHERE TAG='0'");
  Run("UPDATE MRP_JY_B SET 单据号='D1', 已下单量=建议量 WHERE 物料编号='S'");
  Run("INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 建议量, 单据号) VALUES ('SO1', 'SO1', '1', 'K', 5, "
      "'D2')");
  form.OpenBill("SO1");
  ASSERT_TRUE(form.btnRunFX->Enabled());
  Click(form, "btnRunFX");
  Click(form, "aSave");
  EXPECT_EQ(Rows("SELECT 物料编号, 建议量, 单据号, 已下单量 FROM MRP_JY_B WHERE TAG='1' ORDER BY ID"),
            "P|90||NULL; A|150||NULL; S|160|D1|160; B|90||NULL; K|5|D2|NULL");
}

// The list splits a suggestion and stores it while the analysis is open, which then stores only what it has changed.
TEST_P(AnalysisForm, AnAnalysisLeftOpenDuringASplitKeepsTheSplit) {
  auto& form = Saved<TfdDDMrpDan>();
  SplitSToASubstitute();
  const Sql split = Sql("SELECT 物料编号, 建议量 FROM MRP_JY_B WHERE 物料编号 LIKE 'S%' ORDER BY ID");
  ASSERT_EQ(Rows(split), "S|100; S2|60");

  TypeInto(*form.grdSCJY, "完工时间", 1, "2025-04-28");
  Click(form, "aSave");
  EXPECT_EQ(Rows(split), "S|100; S2|60");
  EXPECT_EQ(GridText(*form.grdSCJY, "物料编号,建议量"), "P|90; A|150; S|100; B|90; S2|60");
  form.grdsglBom->SetNewCell("分析数量", 2, "200");
  Click(form, "aSave");
  EXPECT_EQ(Rows(split), "S|140; S2|60");
}

// A figure that another desk stored meanwhile reads as the loaded ones do, whether it changed a row or added one.
TEST_P(AnalysisForm, AFigureTakenOverFromAnotherDeskShowsAsALoadedOne) {
  auto& form = Saved<TfdDDMrpDan>();
  form.OpenBill("SO1");
  Run("UPDATE MRP_JY_B SET 建议量=100.0/3 WHERE 物料编号='Y'");
  Run("INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 建议量, 单据号) VALUES ('SO1', 'SO1', '0', 'Y', 200.0/3, "
      "'')");
  Click(form, "Button3");
  const TkvGrid& grid = *form.grdJY;
  const int suggested = grid.FindColumn("建议量");
  QStringList rows;
  for (int row = 1; row < grid.GetMaxPos(); ++row)
    rows += grid.GetCells(1, row) + u'|' + grid.ShownText(suggested, row) + u'|' + grid.GetCells(suggested, row);
  EXPECT_EQ(rows.join("; "),
            "Y|33.33333333|33.3333333333333; Z|280|280; X|300|300; W|0|0; Y|66.66666667|66.6666666666667");
}

// Ordering from what was loaded would make the whole line again beside the share that the split gave away.
TEST_P(AnalysisForm, APlanLeftOpenDuringASplitOrdersWhatTheSplitLeft) {
  auto& plan = Saved<TfdMPSDan3>();
  SplitSToASubstitute();
  ASSERT_EQ(Rows("SELECT 物料编号, 建议量 FROM MRP_JY_B WHERE 物料编号 LIKE 'S%' ORDER BY ID"), "S|100; S2|60");

  Find<TControl>(plan, "Button4").SetVisible(true);
  Click(plan, "Button4");
  EXPECT_EQ(Rows("SELECT 产品编号, 制造数量 FROM SCKDB ORDER BY 制令单号"), "P|90; A|150; S|100");
  EXPECT_EQ(Rows("SELECT 物料编号, 建议量, 已下单量 FROM MRP_JY_B WHERE 物料编号 LIKE 'S%' ORDER BY ID"),
            "S|100|100; S2|60|NULL");
  EXPECT_FALSE(plan.IsModified());
}

TEST_P(AnalysisForm, FractionsAndThousandsSurviveSavingAndRebuilding) {
  Run("INSERT INTO SPMCB (物料编号, 物料来源) VALUES ('F', '自制'), ('G', '采购'), ('H', '采购')");
  AddBom("F", "G:1/3 H:1500");
  AddOrder("SO2", "F:4000");
  auto& form = OpenNetting<TfdDDMrpDan>();
  Analyse(form, "SO2");
  const auto saved = [&] {
    Click(form, "aSave");
    return Rows("SELECT 建议量 FROM MRP_JY_B WHERE TAG='0' ORDER BY ID");
  };
  EXPECT_EQ(saved(), "1333.33333333; 6000000");
  form.grdsglBom->SetNewCell("分析数量", 1, "6000");
  EXPECT_EQ(saved(), "2000; 9000000");
  form.grdsglBom->SetNewCell("分析数量", 1, "1/2");
  EXPECT_EQ(saved(), "0.16666667; 750");
}

// A stored third reads with as many decimals as the run's figures have, not with the fifteen digits of its record,
// which it keeps for the next save.
TEST_P(AnalysisForm, AStoredFractionShowsAsAFigureAndIsStoredAgainAsItWas) {
  Run("INSERT INTO SPMCB (物料编号, 物料来源) VALUES ('F', '自制'), ('G', '采购'), ('H', '采购')");
  AddBom("F", "G:1/3 H:2/3");
  AddOrder("SO2", "F:2");
  auto& form = OpenNetting<TfdDDMrpDan>();
  Analyse(form, "SO2");
  const auto painted = [](const TkvGrid& grid, const QString& headers) {
    QStringList rows;
    for (int row = 1; row < grid.GetMaxPos(); ++row) {
      QStringList cells;
      for (const QString& header : headers.split(u',')) cells += grid.ShownText(grid.FindColumn(header), row);
      rows += cells.join(u'|');
    }
    return rows.join("; ");
  };
  const QString columns = "物料编号,单位用量,用量,需求量";
  ASSERT_EQ(painted(*form.grdsglBom, columns), "F|1|2|2; G|1/3|2/3|0.66666667; H|2/3|4/3|1.33333333");
  Click(form, "aSave");
  const auto stored = [this] {
    return Rows("SELECT 物料编号, 单位用量, 用量 FROM MRP_SGLBOM_B ORDER BY ID") + "\n" +
           Rows("SELECT 物料编号, 单位用量, 用量 FROM MRP_JY_B ORDER BY ID");
  };
  const QString saved = stored();

  form.OpenBill("SO2");
  EXPECT_EQ(painted(*form.grdsglBom, columns),
            "F|1|2|2; G|0.33333333|0.66666667|0.66666667; H|0.66666667|1.33333333|1.33333333");
  EXPECT_EQ(painted(*form.grdJY, columns), "G|0.33333333|0.66666667|0.66666667; H|0.66666667|1.33333333|1.33333333");
  EXPECT_EQ(form.grdsglBom->GetValueCells("用量", 2), "0.666666666666667");
  // Written again in full, the tree and the suggestions store what they stored before.
  form.grdsglBom->SetSavePending(1);
  Click(form, "aSave");
  EXPECT_EQ(stored(), saved);
}

TEST_P(AnalysisForm, APlanComesBackCellForCell) {
  Run("INSERT INTO SPMCB (物料编号, 品名规格, 物料来源) VALUES ('F', '成品 F', '自制'), ('G', '', '采购'),"
      " ('H', '螺丝 M3×8', '采购')");
  AddBom("F", "G:1/3 H:1500:0.125");
  AddOrder("SO2", "F:4000 P:7");
  auto& plan = OpenNetting<TfdMPSDan3>();
  Analyse(plan);
  // Every cell that has a column in the tables, in each grid.
  const auto stored_cells = [&] {
    QStringList grids;
    for (const TkvGrid* grid : {plan.grdsglBom.get(), plan.grdSCJY.get(), plan.grdJY.get()}) {
      QStringList rows;
      for (int row = 1; row < grid->GetMaxPos(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid->ColCount(); ++col) {
          if (!grid->Columns()[col]->FieldName().isEmpty()) cells += grid->GetCells(col, row);
        }
        rows += cells.join(u'|');
      }
      grids += rows.join(u'\n');
    }
    return grids.join("\n\n");
  };
  Click(plan, "aSave");
  const QString saved = stored_cells();
  ASSERT_TRUE(saved.contains("螺丝 M3×8") && saved.contains("0.125") && saved.contains("2025-04-"));
  plan.OpenBill(plan.StoredNumber());
  EXPECT_EQ(stored_cells(), saved);
}

TEST_P(AnalysisForm, DeletingALineTakesItsOwnBranchAndKeepsTheFigures) {
  AddOrder("SO2", "S:80 S:40 S:120");
  auto& form = OpenNetting<TfdDDMrpDan>();
  Analyse(form, "SO2");
  form.Grid1->DeleteLine(2);
  EXPECT_EQ(Tree(form, "物料编号,需求量"), "S|80; Y|44; Z|240; S|120; Y|66; Z|360");
  form.Grid1->DeleteLine(1);
  form.grdsglBom->SetNewCell("分析数量", 1, "100");
  EXPECT_EQ(Tree(form, "物料编号,在途量,建议量"), "S||120; Y||60; Z|200|100");
}

TEST_P(AnalysisForm, TheDateCommandsAreSavedUnlessCancelled) {
  auto& plan = Saved<TfdMPSDan3>();
  ExpectInput("请录入交货时间", std::nullopt);
  Click(plan, "N6");
  ExpectInput("请录入下单时间", "下周");
  ExpectMessage("下周");
  Click(plan, "N5");
  EXPECT_FALSE(plan.IsModified());

  ExpectInput("请录入下单时间", "2025-3-10");
  Click(plan, "N5");
  Click(plan, "N7");
  Click(plan, "aSave");
  EXPECT_EQ(Rows("SELECT 交货时间 FROM MRP_JY_B WHERE TAG='0' AND 下单时间='2025-03-10' ORDER BY ID"),
            "2025-03-20; 2025-03-16; 2025-03-17; 2025-03-11");
}

TEST_P(AnalysisForm, AnEditCancelledWithEscChangesNothing) {
  auto& plan = Saved<TfdMPSDan3>();
  const auto stored_rows = [this] {
    return Rows("SELECT ID, 物料编号 FROM MRP_SGLBOM_B ORDER BY ID") + "\n" +
           Rows("SELECT ID, 物料编号, 建议量 FROM MRP_JY_B ORDER BY ID");
  };
  const QString stored = stored_rows();
  Click(plan, "aEditSGLBOM");
  Click(plan, "aEditWLXQ");
  for (TkvGrid* grid : {plan.grdsglBom.get(), plan.grdJY.get()}) {
    SCOPED_TRACE(grid->Name().toStdString());
    const QString before = GridText(*grid, "物料编号,建议量");
    auto& page = dynamic_cast<TTabSheet&>(*grid->Parent());
    page.PageControl()->ChooseTab(page.PageIndex());
    grid->SetFocus();
    grid->FocusCell(grid->FindColumn("建议量"), 1);
    Type(*grid, "999");
    EXPECT_TRUE(plan.IsModified());
    EXPECT_EQ(grid->SavePending(), 1);
    Press(*grid, "Esc");
    EXPECT_EQ(GridText(*grid, "物料编号,建议量"), before);
    EXPECT_FALSE(plan.IsModified());
    EXPECT_EQ(grid->SavePending(), 0);
  }
  // A save for another change leaves the rows as they were stored.
  plan.BeiZhu->SetText("只改备注");
  Click(plan, "aSave");
  EXPECT_EQ(stored_rows(), stored);
}

// The marks that an entered change raised stay when a later edit, in that grid or another, is cancelled.
TEST_P(AnalysisForm, AnEditCancelledWithEscKeepsTheChangesEnteredBeforeIt) {
  auto& plan = Saved<TfdMPSDan3>();
  Click(plan, "aEditSGLBOM");
  Click(plan, "aEditWLXQ");
  const auto edit = [&](TkvGrid& grid, int row, const char* keys) {
    auto& page = dynamic_cast<TTabSheet&>(*grid.Parent());
    page.PageControl()->ChooseTab(page.PageIndex());
    grid.SetFocus();
    grid.FocusCell(grid.FindColumn("建议量"), row);
    Type(grid, "7");
    Press(grid, keys);
  };
  TkvGrid& tree = *plan.grdsglBom;
  TkvGrid& suggestions = *plan.grdJY;
  edit(suggestions, 1, "Return");
  const QString entered = suggestions.GetValueCells("建议量", 1);
  ASSERT_EQ(suggestions.SavePending(), 1);
  const std::pair<TkvGrid*, int> cancelled[] = {{&suggestions, 2}, {&tree, 1}, {&suggestions, 1}};
  for (const auto& [grid, row] : cancelled) {
    edit(*grid, row, "Esc");
    EXPECT_TRUE(plan.IsModified()) << grid->Name().toStdString() << " " << row;
    EXPECT_EQ(suggestions.SavePending(), 1) << grid->Name().toStdString() << " " << row;
    EXPECT_EQ(tree.SavePending(), 0) << grid->Name().toStdString() << " " << row;
  }
  EXPECT_EQ(suggestions.GetValueCells("建议量", 1), entered);
  Click(plan, "aSave");
  const Sql stored_entry("SELECT COUNT(*) FROM MRP_JY_B WHERE 物料编号=? AND 建议量=?",
                         {suggestions.GetValueCells("物料编号", 1), entered});
  EXPECT_EQ(Rows(stored_entry), "1");
}

TEST_P(AnalysisForm, TheEditModeDoesNotOutliveItsWindow) {
  const auto locks = [](const TfdTreeAnalysisBase& form) {
    return std::pair(form.grdsglBom->ColumnByHeader("建议量")->GetRdOnly(),
                     form.grdsglBom->ColumnByHeader("供应商")->GetRdOnly());
  };
  auto& form = OpenDocument<TfdDDMrpDan>();
  Click(form, "aEditSGLBOM");
  EXPECT_EQ(locks(form), std::pair(false, false));
  form.Free();
  EXPECT_EQ(locks(OpenDocument<TfdDDMrpDan>()), std::pair(true, false));
}

// A layout kept from before a column was added still shows and stores that column, and keeps what the planner froze.
TEST_P(AnalysisForm, AnOlderLayoutGetsTheColumnsAddedSince) {
  const struct {
    const char *file, *grid, *header;
  } older[] = {
      {"sglbom.grd", "grdsglBom", "净需求量"}, {"mrpddcdd.grd", "grdJY", "单价"}, {"mrpddzld.grd", "grdSCJY", "BOM"}};
  auto& first = OpenDocument<TfdDDMrpDan>();
  for (TkvGrid* grid : {first.grdsglBom.get(), first.grdSCJY.get(), first.grdJY.get()}) grid->SetFixedCols(3);
  first.Free();
  for (const auto& each : older) DropFromLayout("fdDDMrpDan", each.file, each.header);

  auto& form = Analysed<TfdDDMrpDan>();
  for (const auto& each : older) {
    const auto& grid = Find<TkvGrid>(form, each.grid);
    EXPECT_GE(grid.FindColumn(each.header), 0) << each.grid;
    EXPECT_EQ(grid.FixedCols(), 3) << each.grid;
  }
  EXPECT_EQ(Tree(form, "物料编号,净需求量").section("; ", 0, 0), "P|90");
  Click(form, "aSave");
  EXPECT_EQ(Rows("SELECT 净需求量 FROM MRP_SGLBOM_B WHERE 层级=0"), "90");
  EXPECT_EQ(Rows("SELECT 单价 FROM MRP_JY_B WHERE 物料编号='X' AND TAG='0'"), "0.45");
  EXPECT_EQ(Rows("SELECT BOM FROM MRP_JY_B WHERE 物料编号='A'"), "A->1");
}

TEST_P(AnalysisForm, EveryPageIsLaidOutSoundly) {
  const auto tour = [](TfdTreeAnalysisBase& form) {
    for (int page = 0; page < form.PageControl1->PageCount(); ++page) {
      form.PageControl1->ChooseTab(page);
      ExpectSoundLayout(form);
      KeepPicture(form, form.ClassName() + QString::number(page));
    }
    ExpectForm("TfrmPopForm", [](TForm& options) {
      ExpectSoundLayout(options);
      KeepPicture(options, "analysis_options");
      options.Close();
    });
    Click(form, "btnOptions");
  };
  tour(Analysed<TfdDDMrpDan>());
  auto& plan = Analysed<TfdMPSDan3>();
  tour(plan);
  ExpectForm("TfrmPopForm", [](TForm& picker) {
    ExpectSoundLayout(picker);
    KeepPicture(picker, "order_picker");
    picker.Close();
  });
  Click(plan, "SpeedButton1");
}

TEST_P(AnalysisForm, TheStatusBarSpeaksOfTheGridOnThePageInView) {
  auto& form = Analysed<TfdDDMrpDan>();
  // Each grid stands at its first column that the cursor may take: in the purchase suggestions, behind 订单号 and
  // 物料编号, which stay in sight while the others scroll.
  const auto position_of = [&](const TkvGrid& grid) {
    return QString("%1,%2 共 %3 行").arg(&grid == form.grdJY ? 3 : 1).arg(grid.Row()).arg(grid.GetMaxPos() - 1);
  };
  ASSERT_EQ(form.grdJY->FixedCols(), 2);
  ASSERT_EQ(form.grdJY->Col(), 2);
  ASSERT_NE(form.grdsglBom->GetMaxPos(), form.Grid1->GetMaxPos());
  for (const TkvGrid* grid : {form.grdsglBom.get(), form.grdSCJY.get(), form.grdJY.get(), form.Grid1.get()}) {
    form.PageControl1->ChooseTab(dynamic_cast<TTabSheet&>(*grid->Parent()).PageIndex());
    EXPECT_EQ(Find<TControl>(form, "stsDisp1").Caption(), position_of(*grid)) << grid->Name().toStdString();
  }
  // A save loads the document again, and the page in view stays the one spoken of.
  form.PageControl1->ChooseTab(dynamic_cast<TTabSheet&>(*form.grdsglBom->Parent()).PageIndex());
  Click(form, "aSave");
  ASSERT_TRUE(form.grdsglBom->Showing());
  EXPECT_EQ(Find<TControl>(form, "stsDisp1").Caption(), position_of(*form.grdsglBom));
}

TEST_P(AnalysisForm, ANewAnalysisSaysSoAsANewDocumentDoes) {
  for (TfdAnalysisBase* form : {static_cast<TfdAnalysisBase*>(&OpenDocument<TfdDDMrpDan>()),
                                static_cast<TfdAnalysisBase*>(&OpenDocument<TfdMPSDan3>())}) {
    const std::string name = form->ClassName().toStdString();
    EXPECT_EQ(Find<TControl>(*form, "stsDisp1").Caption(), "新增") << name;
    form->PageControl1->ChooseTab(dynamic_cast<TTabSheet&>(*form->grdJY->Parent()).PageIndex());
    form->grdJY->SetFocus();
    ASSERT_THAT(Find<TControl>(*form, "stsDisp1").Caption().toStdString(), testing::HasSubstr(" 共 ")) << name;
    Click(*form, "aNew");
    EXPECT_EQ(Find<TControl>(*form, "stsDisp1").Caption(), "新增") << name;
  }
}

TEST_P(AnalysisForm, ALineTakenOutOrPutInByHandLeavesTheLineCountRight) {
  auto& form = Analysed<TfdDDMrpDan>();
  for (TkvGrid* grid : {form.grdJY.get(), form.grdsglBom.get()}) {
    grid->SetFocus();
    Press(*grid, "Down");
    const int lines = grid->GetMaxPos() - 1;
    const int place = grid == form.grdJY ? 3 : 1;  // behind the two frozen columns
    EXPECT_THAT(Find<TControl>(form, "stsDisp1").Caption().toStdString(),
                testing::EndsWith(" 共 " + std::to_string(lines) + " 行"));
    const std::pair<const char*, int> steps[] = {
        {"Ctrl+Insert", lines + 1}, {"Ctrl+Insert", lines + 2}, {"Ctrl+Delete", lines + 1}};
    for (const auto& [keys, count] : steps) {
      Press(*grid, keys);
      EXPECT_EQ(Find<TControl>(form, "stsDisp1").Caption(),
                QString("%1,%2 共 %3 行").arg(place).arg(grid->Row()).arg(count))
          << grid->Name().toStdString() << " " << keys;
    }
  }
}

// A plan's tree and suggestions are shown from the run's rows until they are written. Whether its rows were made
// first or not, a row inserted into the tree and typed into, a branch deleted, the suggestions sorted, a moved column,
// a tick of 占料 over every row, a save and a reload must leave the same cells, the same icons and the same stored
// rows; and so must a reload's rows, typed into and saved, and its suggestions typed into, deleted, sorted and saved
// again.
TEST_P(AnalysisForm, APlansRunShowsAndStoresAlikeWhetherItsCellsAreMadeOrNot) {
  const auto shown = [](const TkvGrid& grid) {
    // By header: a form keeps the order of its columns as it was left.
    std::map<QString, int> cols;
    for (int col = 0; col < grid.ColCount(); ++col) cols.emplace(grid.GetCells(col, 0), col);
    QStringList cells;
    const int tree_col = grid.FindColumn(grid.TreeCol());
    for (int row = 0; row < grid.GetMaxPos(); ++row) {
      for (const auto& [header, col] : cols) cells += grid.GetCells(col, row);
      if (tree_col >= 0) cells += QString::number(grid.GetIcons(tree_col, row));
      cells += "|";
    }
    return cells.join(u',');
  };
  std::vector<QString> made;
  for (const bool makes_rows : {true, false}) {
    Run("DELETE FROM MRP_SGLBOM_B");
    Run("DELETE FROM MRP_JY_B");
    Run("DELETE FROM SCJFB_ITEM");
    Run("DELETE FROM SCJFB");
    auto& plan = Analysed<TfdMPSDan3>();
    TkvGrid& tree = *plan.grdsglBom;
    const auto make_rows = [&] {
      for (TkvGrid* grid : {&tree, plan.grdJY.get(), plan.grdSCJY.get()}) {
        const int col = grid->FindColumn("物料编号");
        for (int row = 1; row < grid->GetMaxPos(); ++row) grid->SetCells(col, row, grid->GetCells(col, row));
        ASSERT_EQ(grid->Store().SourcedRows(), 0);
      }
    };
    if (makes_rows) {
      make_rows();
    } else {
      ASSERT_GT(tree.Store().SourcedRows(), 0);
    }
    std::vector<QString> steps;
    const auto step = [&](const char* after) {
      steps.push_back(shown(tree) + "/" + shown(*plan.grdJY) + "/" + shown(*plan.grdSCJY));
      if (!makes_rows) {
        EXPECT_EQ(steps.back(), made[steps.size() - 1]) << after;
      }
    };
    step("the run");
    Click(plan, "aEditSGLBOM");
    tree.InsertLine(3, -1);
    EnterRows(tree, "物料编号,建议量", "W|7", 4);
    step("a row inserted and typed into");
    tree.DeleteLine(2);
    step("a branch deleted");
    if (!makes_rows) {
      EXPECT_GT(tree.Store().SourcedRows(), 0) << "the rows that were not written are still shown from the run";
    }
    plan.grdJY->CustomSort(-1, plan.grdJY->FindColumn("建议量"), false);
    plan.grdSCJY->CustomSort(-1, plan.grdSCJY->FindColumn("物料编号"), false);
    step("the suggestions sorted");
    tree.MoveColumn(tree.FindColumn("品名规格"), 1);
    step("a moved column");
    plan.chkZL->SetChecked(true);
    step("a tick of 占料");
    plan.DanJiHao->SetText(makes_rows ? "JH-MADE" : "JH-SRC");
    Click(plan, "aSave");
    steps.push_back(Rows("SELECT 层级, 物料编号, 品名规格, 建议量, 占料 FROM MRP_SGLBOM_B ORDER BY ID") + "/" +
                    Rows("SELECT 物料编号, 建议量, 占料 FROM MRP_JY_B ORDER BY ID"));
    if (!makes_rows) {
      EXPECT_EQ(steps.back(), made[steps.size() - 1]) << "what the save stores";
    }
    plan.OpenBill(plan.StoredNumber());
    step("a reload");
    // A reload too shows its rows from what was read until they are written.
    if (makes_rows) {
      make_rows();
    } else {
      ASSERT_GT(tree.Store().SourcedRows(), 0);
      ASSERT_GT(plan.grdJY->Store().SourcedRows(), 0);
    }
    Click(plan, "aEditSGLBOM");
    EnterRows(tree, "建议量", "9", 2);
    step("a loaded row typed into");
    plan.chkZL->SetChecked(false);
    Click(plan, "aSave");
    plan.OpenBill(plan.StoredNumber());
    step("a save and another reload");
    if (makes_rows) {
      make_rows();
    } else {
      ASSERT_GT(plan.grdSCJY->Store().SourcedRows(), 0);
    }
    EnterRows(*plan.grdJY, "建议量", "5", 2);
    plan.grdJY->DeleteLine(3);
    step("a loaded suggestion typed into and one deleted");
    plan.grdSCJY->QuickSort4(1, plan.grdSCJY->GetMaxPos() - 1, plan.grdSCJY->FindColumn("建议量"));
    step("loaded suggestions sorted");
    Click(plan, "aSave");
    steps.push_back(Rows("SELECT 物料编号, 建议量, 占料 FROM MRP_JY_B ORDER BY ID"));
    if (!makes_rows) {
      EXPECT_EQ(steps.back(), made[steps.size() - 1]) << "what the second save stores";
    }
    plan.OpenBill(plan.StoredNumber());
    step("a third reload");
    if (makes_rows) made = steps;
    plan.Free();
  }
}

// 占料 goes onto every row of the order lines and the tree, and off every row that has it, whether the row still shows
// the run or was written since.
TEST_P(AnalysisForm, TheReservationTickMarksAndClearsEveryRow) {
  auto& plan = Analysed<TfdMPSDan3>();
  ASSERT_FALSE(plan.chkZL->Checked());
  ASSERT_GT(plan.grdsglBom->Store().SourcedRows(), 0);
  const auto marks = [&] {
    QString shown;
    for (TkvGrid* grid : {plan.Grid1.get(), plan.grdsglBom.get()}) {
      const int col = grid->FindColumn("占料");
      for (int row = 1; row < grid->GetMaxPos(); ++row) shown += grid->GetCells(col, row).isEmpty() ? u'-' : u'V';
      shown += u'|';
    }
    return shown;
  };
  const QString none = marks();
  ASSERT_FALSE(none.contains(u'V'));
  plan.grdsglBom->SetCells(plan.grdsglBom->FindColumn("占料"), 3, "V");
  plan.chkZL->SetChecked(true);
  EXPECT_EQ(marks(), QString(none).replace(u'-', u'V'));
  // Marks cleared by hand here and there leave those of the rows around them to clear.
  for (TkvGrid* grid : {plan.Grid1.get(), plan.grdsglBom.get()}) {
    for (const int row : {1, 3}) {
      if (row < grid->GetMaxPos()) grid->SetCells(grid->FindColumn("占料"), row, "");
    }
  }
  plan.chkZL->SetChecked(false);
  EXPECT_EQ(marks(), none);
}

}  // namespace
}  // namespace pelmora
