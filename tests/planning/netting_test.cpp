// The numbers of the two tree analyses.

#include <QRandomGenerator>
#include <map>

#include "host/database/installation.h"
#include "planning/analysis_test.h"
#include "platform/core/number_text.h"
#include "reportbase/record_picker.h"

namespace pelmora {
namespace {

class Netting : public AnalysisTest {};
ON_BOTH_ENGINES(Netting);
class NettingRules : public AnalysisTest {};
ON_SQLITE(NettingRules);

constexpr char kSuggested[] = "P|90; A|150; S|160; Y|90; Z|280; X|; X|300; B|90; W|0";

TEST(PackRounding, RoundsUpToWholePacks) {
  const struct {
    const char *wanted, *pack, *ordered;
  } cases[] = {{"7", "5", "10"},
               {"2.7", "0.9", "2.7"},
               {"2.70000001", "0.9", "3.6"},
               {"7", "", "7"},
               {"7", "0", "7"},
               {"7", "-5", "7"},
               {"0", "5", ""},
               {"0", "", "0"},
               {"", "5", ""},
               {"10/3", "2", "4"},
               {"1,001", "1,000", "2000"}};
  for (const auto& c : cases) EXPECT_EQ(RoundToPack(c.wanted, c.pack), c.ordered) << c.wanted << " in " << c.pack;
}

TEST_P(Netting, AnOrderBecomesATreeAndSuggestions) {
  auto& form = Analysed<TfdDDMrpDan>();
  EXPECT_EQ(GridText(*form.Grid1, "产品编号,Bom,库存量,本次占用量,净需求量,制造数量,开工时间,完工时间"),
            "P|P->1|10|10|90|90|2025-04-25|2025-04-30");
  EXPECT_EQ(Tree(form), kSuggested);
  EXPECT_EQ(Tree(form, "层级,需求量,可用量,本次占用量,净需求量"),
            "0|100||10|90; 1|180|30|30|150; 2|150|||150; 3|88|||88; 3|480|200|200|280; 2|150|270|150|0; "
            "1|378|120|120|258; 1|90|||90; 1|180|500|180|0");
  EXPECT_EQ(Tree(form, "库存量,在途量,已占用量"), "10||; 30||; ||; 20||25; |200|; 300|100|80; ||; ||; 500||");
  EXPECT_EQ(GridText(*form.grdSCJY, "物料编号,建议量,单据类型,BOM,完工时间"),
            "P|90|制令单|P->1|2025-04-25; A|150|制令单|A->1|2025-04-22; S|160|制令单|S->1|2025-04-20; "
            "B|90|外发订单||2025-04-21");
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,需求量,建议量,供应商,单价,下单时间,交货时间"),
            "Y|88|90|乙|3|2025-03-03|2025-04-10; Z|480|280|甲|1.2|2025-03-03|2025-04-14; "
            "X|528|300|甲|0.45|2025-03-03|2025-04-18; W|180|0|甲||2025-03-03|2025-04-24");
  EXPECT_EQ(form.grdsglBom->RowParents(7), 1);
}

// A BOM may name a material in another letter case than the master: its rows keep the code as written, and take the
// master's data, BOM and stock, and net together with the rows of the master's spelling.
TEST_P(Netting, ACodeInAnotherLetterCaseIsTheSameMaterial) {
  Run("UPDATE BOMDB_ITEM SET 子件编号=lower(子件编号) WHERE 编号='A->1'");
  auto& form = Analysed<TfdDDMrpDan>();
  EXPECT_EQ(Tree(form), "P|90; A|150; s|160; Y|90; Z|280; x|; X|300; B|90; W|0");
  EXPECT_EQ(Tree(form, "物料编号,物料来源,库存量,完成周期,交货时间"),
            "P|自制|10|5|2025-04-25; A|自制|30|3|2025-04-22; s|自制||2|2025-04-20; Y|采购|20|10|2025-04-10; "
            "Z|采购||6|2025-04-14; x|采购|300|7|2025-04-15; X|采购||7|2025-04-18; B|外发||4|2025-04-21; "
            "W|采购|500|1|2025-04-24");
}

// A large order's lines are made into rows side by side, in parts of at least 256 rows: each line's rows still follow
// its own, with the dates of its own delivery, in the order of the lines, however many parts the rows fall into and
// wherever their edges fall.
TEST_P(Netting, EachLineOfALargeOrderHasItsOwnBranchInTheOrderOfTheLines) {
  // As the single line of SO1 shows them, from its delivery on 2025-04-30; a line of W is its product row alone.
  const std::pair<const char*, int> branch[] = {{"P", -5},  {"A", -8},  {"S", -10}, {"Y", -20}, {"Z", -16},
                                                {"X", -15}, {"X", -12}, {"B", -9},  {"W", -6}};
  const struct {
    int of_p, of_w;  // lines of P, of 9 rows each, then lines of W
  } cases[] = {{28, 4}, {56, 7}, {56, 8}, {85, 3}, {0, 600}, {120, 0}};
  const QDate first = QDate(2025, 4, 30);
  int number = 1;
  for (const auto& [of_p, of_w] : cases) {
    const QString order = QString("SO%1").arg(++number);
    Run({"INSERT INTO XSDDB (订单号, 下单时间, 客户) VALUES (?, '2025-03-01', '华美')", {order}});
    QStringList rows;
    for (int line = 0; line < of_p + of_w; ++line) {
      const QDate delivery = first.addDays(line % 200);
      Run({"INSERT INTO XSDDB_ITEM (产品编号, 数量, 订单号, 交货时间) VALUES (?, 1, ?, ?)",
           {line < of_p ? "P" : "W", order, delivery.toString(Qt::ISODate)}});
      if (line >= of_p) {
        rows += "W|" + delivery.addDays(-1).toString(Qt::ISODate);
        continue;
      }
      for (const auto& [material, days] : branch) {
        rows += QString(material) + u'|' + delivery.addDays(days).toString(Qt::ISODate);
      }
    }
    auto& form = OpenNetting<TfdDDMrpDan>();
    Analyse(form, order);
    EXPECT_EQ(Tree(form, "物料编号,交货时间"), rows.join("; ")) << of_p << " lines of P, " << of_w << " of W";
  }
}

// A line whose 完工时间 is no date stops the tree there with the message of why; the rows of the lines before it stay,
// with their dates and stock, also when there are enough of them to be made side by side.
TEST_P(Netting, ALineWhoseFinishIsNoDateKeepsTheRowsOfTheLinesBeforeIt) {
  constexpr int kLines = 60;
  Run("INSERT INTO XSDDB (订单号, 下单时间, 客户) VALUES ('SO2', '2025-03-01', '华美')");
  for (int line = 0; line <= kLines; ++line) {
    Run("INSERT INTO XSDDB_ITEM (产品编号, 数量, 订单号, 交货时间) VALUES ('P', 1, 'SO2', '2025-04-30')");
  }
  auto& form = OpenNetting<TfdDDMrpDan>();
  form.cbxDD->SetNewText("SO2");
  form.Grid1->SetCells(form.Grid1->FindColumn("完工时间"), kLines + 1, "不是日期");
  ExpectMessage("计算失败,提示:'不是日期' 不是有效的日期时间");
  Click(form, "btnRunFX");
  // Each material shows its stock on its first row.
  QStringList rows = {
      "P|2025-04-25|10; A|2025-04-22|30; S|2025-04-20|; Y|2025-04-10|20; Z|2025-04-14|; "
      "X|2025-04-15|300; X|2025-04-18|; B|2025-04-21|; W|2025-04-24|500"};
  for (int line = 1; line < kLines; ++line) {
    rows +=
        "P|2025-04-25|; A|2025-04-22|; S|2025-04-20|; Y|2025-04-10|; Z|2025-04-14|; X|2025-04-15|; X|2025-04-18|; "
        "B|2025-04-21|; W|2025-04-24|";
  }
  EXPECT_EQ(Tree(form, "物料编号,交货时间,库存量"), rows.join("; "));
}

// A database made before the stock of all materials was read in one pass lacks its views; the next desk that opens it
// lays them, and the analysis runs as in a new one.
TEST_P(Netting, RunsOnADatabaseThatLackedAViewUntilItWasOpened) {
  for (const char* view : {"WLKC_ALL_VIEW", "WLKC_MX_VIEW"}) Run(Sql("DROP VIEW ") + view);
  OpenDatabase(Location());
  EXPECT_EQ(Tree(Analysed<TfdDDMrpDan>()), kSuggested);
}

TEST_P(Netting, OrdersOfAPlanShareWhatThereIs) {
  AddOrder("SO2", "P:10");
  auto& plan = Analysed<TfdMPSDan3>();
  EXPECT_EQ(Tree(plan), QString(kSuggested) + "; P|10; A|20; S|40; Y|30; Z|120; X|100; X|100; B|10; W|0");
  EXPECT_EQ(plan.grdsglBom->GetValueCell("库存量", 7), "300");
  // Each order's rows show the figures again, its products those of its line.
  EXPECT_EQ(Tree(plan, "物料编号,库存量,在途量,已占用量"),
            "P|10||; A|30||; S|||; Y|20||25; Z||200|; X|300|100|80; X|300|100|80; B|||; W|500||; "
            "P|||; A|30||; S|||; Y|20||25; Z||200|; X|300|100|80; X|300|100|80; B|||; W|500||");
  EXPECT_EQ(GridText(*plan.grdJY, "订单号,物料编号,建议量"),
            "SO1|Y|90; SO1|Z|280; SO1|X|300; SO1|W|0; SO2|Y|30; SO2|Z|120; SO2|X|200; SO2|W|0");
}

TEST_P(NettingRules, FollowsTheOptions) {
  const struct {
    const char *settings, *suggested;
  } cases[] = {
      {"cbxDDFX@Text@订单数量 cbxCGFX@Text@需求量 cbxSCFX@Text@需求量", "100; 200; 200; 110; 600; 200; 500; 100; 200"},
      {"cbxCGFX@Text@用量", "90; 150; 160; 80; 480; 200; 400; 90; 180"},
      {"chkattrLJQD@Checked@True", "90; 150; 160; 100; 280; ; 300; 90; 0"},
      // Z arrives after it is needed. X is needed after it arrives, though not within its lead time.
      {"chkattrZTSJ@Checked@True", "90; 150; 160; 90; 480; ; 300; 90; 0"},
      {"cbxFloor@Text@1", "90; 150; 200; 90; 0"},
      {"cbxFloor@Text@至尾阶", "90; 150; 160; 90; 280; ; 300; 90; 0"}};
  for (const auto& c : cases) {
    auto& form = OpenNetting<TfdDDMrpDan>();
    for (const QString& setting : QString(c.settings).split(u' ')) SetComponentPropText(form, setting);
    Analyse(form);
    EXPECT_EQ(Tree(form, "建议量"), c.suggested) << c.settings;
    form.Free();
  }
}

TEST_P(NettingRules, DatesForwardAndKindsOfSuggestion) {
  auto& plan = OpenNetting<TfdMPSDan3>();
  plan.cbxCGJHDate->SetText("采购订单下单时间顺推");
  plan.cbxFloor->SetText("2");
  plan.chkatrDDWL->SetChecked(false);
  plan.chkattrCSG->SetChecked(true);
  Analyse(plan);
  EXPECT_EQ(GridText(*plan.grdSCJY, "物料编号,单价,完工时间"), "A|8|2025-03-06; B||2025-03-07");
  // S is made, but lies at the depth limit.
  EXPECT_EQ(GridText(*plan.grdJY, "物料编号,单据类型,交货时间"),
            "S|申购单|2025-03-05; X|申购单|2025-03-10; W|申购单|2025-03-04");
}

TEST_P(NettingRules, LinesOfOneProductShareItsStock) {
  AddOrder("SO2", "A:12 A:12 A:12 A:12 Y:10");
  auto& form = OpenNetting<TfdDDMrpDan>();
  form.chkattrLJQD->SetChecked(true);
  form.cbxDD->SetNewText("SO2");
  EXPECT_EQ(GridText(*form.Grid1, "库存量,本次占用量,净需求量,可用量"), "30|12|0|-6; |||; ||6|; ||12|; 20||15|-15");
  form.cbxDDFX->Choose(0);
  EXPECT_EQ(GridText(*form.Grid1, "制造数量"), "12; 12; 12; 12; 10");
}

// The planner picks what stands in for a phantom part where he meets it, so two lines of one product may differ,
// also below a part that they share.
TEST_P(NettingRules, APhantomPartIsChosenOnEveryLineOfItsProduct) {
  Run("INSERT INTO SPMCB (物料编号, 物料来源, 类型) VALUES ('Q', '自制', '成品'), ('R', '自制', '半成品'),"
      " ('V', '自制', '虚拟件')");
  AddBom("Q", "R:1");
  AddBom("R", "V:1");
  AddOrder("SO2", "Q:1 Q:1");
  auto& form = OpenNetting<TfdDDMrpDan>();
  for (const char* keys : {"Down, Return", "Down, Down, Down, Down, Down, Down, Return"}) {
    ExpectForm<TfrmSelectDataForm>([keys](TfrmSelectDataForm& picker) { Press(*picker.Grid1, keys); });
  }
  Analyse(form, "SO2");
  EXPECT_EQ(Tree(form, "层级,物料编号"), "0|Q; 1|R; 2|B; 0|Q; 1|R; 2|W");
}

// A line whose walk holds a phantom choice cannot be repeated as a whole, yet a later line takes a made part's branch
// from it: here the second line's phantom stands for T, whose branch the first line walked.
TEST_P(NettingRules, ABranchIsTakenFromALineThatCannotBeRepeated) {
  Run("INSERT INTO SPMCB (物料编号, 物料来源, 类型) VALUES ('Q', '自制', '成品'), ('R', '自制', '半成品'),"
      " ('T', '自制', '半成品'), ('V', '自制', '虚拟件')");
  AddBom("Q", "R:1 T:1");
  AddBom("R", "V:1");
  AddBom("T", "Y:1 Z:2");
  AddOrder("SO2", "Q:1 Q:1");
  auto& form = OpenNetting<TfdDDMrpDan>();
  for (const char* keys : {"Down, Return", "Down, Down, Down, Down, Down, Down, Return"}) {
    ExpectForm<TfrmSelectDataForm>([keys](TfrmSelectDataForm& picker) { Press(*picker.Grid1, keys); });
  }
  Analyse(form, "SO2");
  EXPECT_EQ(Tree(form, "层级,物料编号,需求量"),
            "0|Q|1; 1|R|1; 2|B|1; 1|T|1; 2|Y|1; 2|Z|2; 0|Q|1; 1|R|1; 2|T|1; 3|Y|1; 3|Z|2; 1|T|1; 2|Y|1; 2|Z|2");
}

// A made part that a product uses twice has its branch under both rows: the second one takes it from the first, in the
// same tree. A second line of the product takes the whole tree from the first line.
TEST_P(NettingRules, APartUsedTwiceHasItsBranchUnderBoth) {
  Run("INSERT INTO SPMCB (物料编号, 物料来源, 类型) VALUES ('Q', '自制', '成品'), ('R', '自制', '半成品')");
  AddBom("Q", "R:1 R:2");
  AddBom("R", "Y:1 Z:1 X:1 W:3");
  AddOrder("SO2", "Q:10 Q:10");
  auto& form = OpenNetting<TfdDDMrpDan>();
  Analyse(form, "SO2");
  const QString line = "0|Q|10; 1|R|10; 2|Y|10; 2|Z|10; 2|X|10; 2|W|30; 1|R|20; 2|Y|20; 2|Z|20; 2|X|20; 2|W|60";
  EXPECT_EQ(Tree(form, "层级,物料编号,需求量"), line + "; " + line);
}

TEST_P(NettingRules, StockThatALineTookIsNotThereForTheTree) {
  Run("DELETE FROM XSDDB_ITEM");
  Run("DELETE FROM CKQTB WHERE 物料编号='P'");
  AddOrder("SO2", "A:50 P:100");
  for (const char* basis : {"净需求量", "订单数量"}) {
    auto& order = OpenNetting<TfdDDMrpDan>();
    auto& plan = OpenNetting<TfdMPSDan3>();
    order.cbxDDFX->SetText(basis);
    plan.cbxDDFX->SetText(basis);
    Analyse(plan);
    BringFormToFront(order);
    Analyse(order, "SO2");
    for (TfdTreeAnalysisBase* form : std::initializer_list<TfdTreeAnalysisBase*>{&order, &plan}) {
      EXPECT_EQ(form->grdSCJY->GetValueCell("建议量", 1), "220") << basis << form->ClassName().toStdString();
      form->Free();
    }
  }
}

// 30 of SO1's 100 P have been made and shipped, and its line of 5 A has been shipped in full. The plan's picker
// shows what was shipped, unless its layout was kept from before it had that column.
TEST_P(Netting, PlansWhatIsLeftToDeliverAndSaysSo) {
  Run("INSERT INTO XSDDB_ITEM (订单号, 产品编号, 数量, 交货时间) VALUES ('SO1', 'A', 5, '2025-04-30')");
  AddStock("P:30 A:5");
  Run("INSERT INTO XSCHB (订单号, 产品编号, 数量) VALUES ('SO1', 'P', 30), ('SO1', 'A', 5)");
  const struct {
    const char *basis, *line, *tree;
    bool has_old_layout;
  } cases[] = {{"净需求量", "P|70|10|60|60", "70; 120", false}, {"订单数量", "P|70|10|60|70", "70; 140", true}};
  const QString note = "订单数量100,已交30,按未交70分析";
  for (const auto& c : cases) {
    auto& order = OpenNetting<TfdDDMrpDan>();
    auto& plan = OpenNetting<TfdMPSDan3>();
    order.cbxDDFX->SetText(c.basis);
    plan.cbxDDFX->SetText(c.basis);
    if (c.has_old_layout) plan.selectGrid->Columns().Delete(plan.selectGrid->FindColumn("已交数"));
    Analyse(plan);
    EXPECT_EQ(GridText(*plan.selectGrid, "订单号,产品编号,数量,已交数"),
              c.has_old_layout ? "SO1|P|100|" : "SO1|P|100|30");
    BringFormToFront(order);
    ExpectMessage("以下订单行已全部交货,不再分析:\nSO1 A:订单数量5,已交5");
    Analyse(order);
    for (TfdTreeAnalysisBase* form : std::initializer_list<TfdTreeAnalysisBase*>{&order, &plan}) {
      const std::string name = c.basis + form->ClassName().toStdString();
      EXPECT_EQ(GridText(*form->Grid1, "产品编号,订单数量,本次占用量,净需求量,制造数量"), QString(c.line)) << name;
      EXPECT_EQ(form->Grid1->GetValueCells("备注", 1), note) << name;
      EXPECT_EQ(Tree(*form, "需求量").section("; ", 0, 1), QString(c.tree)) << name;
      if (form == &plan && &c == std::end(cases) - 1) {
        // Stored and loaded again, the plan still says what it planned.
        Click(plan, "aSave");
        plan.OpenBill(plan.Number());
        EXPECT_EQ(GridText(*plan.Grid1, "产品编号,订单数量,本次占用量,净需求量,制造数量,备注"),
                  QString(c.line) + u'|' + note)
            << name;
      }
      form->Free();
    }
  }
}

TEST_P(Netting, ADedicatedWarehouseLimitsStockAndSupply) {
  Run("UPDATE XSKHB SET 专用仓库='专仓'");
  Run("UPDATE CGDDB_ITEM SET 销售订单='SO1' WHERE 物料编号='Z'");
  AddStock("A:100:专仓");
  auto& form = OpenNetting<TfdDDMrpDan>();
  form.chkattrKHCK->SetChecked(true);
  Analyse(form);
  EXPECT_EQ(Tree(form), "P|100; A|100; S|120; Y|70; Z|160; X|100; X|500; B|100; W|200");
  EXPECT_TRUE(Find<TControl>(form, "stsDisp4").Caption().startsWith("此客户有专用仓库"));
}

TEST_P(Netting, OnlyOtherOrdersReservationsCount) {
  AddOrder("SO2", "P:100");
  auto& form = Analysed<TfdDDMrpDan>();
  Click(form, "chkZL");
  Click(form, "aSave");
  Click(form, "aNew");
  Analyse(form, "SO2");
  EXPECT_EQ(form.grdsglBom->GetValueCell("已占用量", 9), "180");

  form.ClearModified();
  Run("DELETE FROM MRP_JY_B");
  form.OpenBill("SO1");
  Click(form, "btnRunFX");
  EXPECT_EQ(Tree(form), kSuggested);
}

TEST_P(NettingRules, FractionsStayExactAlsoAfterLoading) {
  AddBom("F", "G:1/3 H:0.00001");
  AddOrder("SO2", "F:1");
  auto& form = OpenNetting<TfdDDMrpDan>();
  Analyse(form, "SO2");
  EXPECT_EQ(Tree(form, "用量,需求量"), "1|1; 1/3|0.33333333; 0.00001|0.00001");
  Click(form, "aSave");
  form.grdsglBom->SetNewCell("分析数量", 1, "3000");
  EXPECT_EQ(Tree(form, "建议量"), "1; 1000; 0.03");
}

TEST_P(Netting, AnEditedQuantityIsNettedAgainstWhatOtherRowsLeft) {
  auto& form = Saved<TfdDDMrpDan>();
  Click(form, "aEditSGLBOM");
  // The X under P keeps its 120, which leaves 150 for the X under A.
  TypeInto(*form.grdsglBom, "分析数量", 2, "200");
  EXPECT_EQ(Tree(form, "本次占用量,建议量"), "10|90; 30|150; |200; |110; 200|400; 150|100; 120|300; |90; 180|0");
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,建议量"), "Y|110; Z|400; X|400; W|0");
  TypeInto(*form.grdsglBom, "分析数量", 2, "150");
  EXPECT_EQ(Tree(form), kSuggested);
}

TEST_P(NettingRules, SubstitutesCoverAShortageAndAreUsedUp) {
  Run("INSERT INTO BOMTHB (物料编号, 替代编号) VALUES ('Y', 'NONE'), ('Y', 'T'), ('Z', 'T'), ('Z', 'W'), ('T', 'W')");
  AddStock("T:100");
  auto& form = OpenNetting<TfdDDMrpDan>();
  form.chkattrTHL->SetChecked(true);
  Analyse(form);
  EXPECT_EQ(Tree(form, "物料编号,层级,替代料,需求量,本次占用量,建议量"),
            "P|0||100|10|90; A|1||180|30|150; S|2||150||160; Y|3||||; T|3|Y|88|88|0; Z|3||200|200|; T|3|Y|12|12|; "
            "W|3|Y|268|268|0; X|2||150|150|; X|1||378|120|300; B|1||90||90; W|1||180|180|0");
  EXPECT_EQ(GridText(*form.grdJY, "订单号,物料编号,需求量,建议量"),
            "SO1|Y||; SO1|T|100|; SO1|Z|200|; SO1|W|448|; SO1|X|528|300");
}

// S is set to 200, and back to what it was. Substitutes come from the run, or from the menu for Y alone.
TEST_P(Netting, AnEditedBranchIsCoveredFromSubstitutesAgain) {
  Run("INSERT INTO BOMTHB (物料编号, 替代编号) VALUES ('Y', 'T'), ('Z', 'T'), ('Z', 'W')");
  AddStock("T:100");
  constexpr char kTree[] = "物料编号,替代料,需求量,本次占用量,建议量";
  for (const bool by_hand : {false, true}) {
    auto& form = OpenNetting<TfdDDMrpDan>();
    form.chkattrTHL->SetChecked(!by_hand);
    Analyse(form);
    if (by_hand) {
      form.grdsglBom->SetRow(4);
      Click(form, "menuitemTH");
      form.PageControl1->ChooseTab(dynamic_cast<TTabSheet&>(*form.grdJY->Parent()).PageIndex());
    }
    const QString before = Tree(form, kTree), purchases = GridText(*form.grdJY, "物料编号,需求量,建议量");
    Click(form, "aEditSGLBOM");
    TypeInto(*form.grdsglBom, "分析数量", 3, "200");
    EXPECT_EQ(Tree(form, kTree).section("; ", 3, 6), by_hand ? "Y||10||10; T|Y|100|100|; Z||600|200|400; X||150|150|"
                                                             : "Y||10||10; T|Y|100|100|; Z||280|200|80; W|Y|320|320|")
        << by_hand;
    TypeInto(*form.grdsglBom, "分析数量", 3, "160");
    EXPECT_EQ(Tree(form, kTree), before) << by_hand;
    EXPECT_EQ(GridText(*form.grdJY, "物料编号,需求量,建议量"), purchases) << by_hand;
    form.Free();
  }
}

TEST_P(NettingRules, ASubstituteForAMadePartFollowsItsBranchAndLowersIt) {
  Run("INSERT INTO BOMTHB (物料编号, 替代编号) VALUES ('S', 'T')");
  AddStock("T:35");
  auto& plan = Saved<TfdMPSDan3>();
  plan.grdsglBom->SetRow(3);
  for (int twice = 0; twice < 2; ++twice) Click(plan, "menuitemTH");
  Click(plan, "aSave");
  EXPECT_EQ(Tree(plan, "物料编号,层级,净需求量,建议量"),
            "P|0|90|90; A|1|150|150; S|2|115|120; Y|3|66|70; Z|3|160|160; T|2||; X|2|0|; X|1|258|300; B|1|90|90; "
            "W|1|0|0");
  EXPECT_EQ(plan.grdsglBom->RowParents(6), 2);
}

TEST_P(NettingRules, AFailedRunSaysWhyAndClosesTheWaitNotice) {
  AddBom("LOOP", "LOOP:1");
  AddOrder("SO2", "LOOP:1");
  auto& form = OpenNetting<TfdDDMrpDan>();
  for (const auto& [depth, message] : {std::pair{"三", "计算失败,提示:'三'"}, {"1000000", "请检查是否有循环"}}) {
    form.cbxFloor->SetText(depth);
    ExpectMessage(message);
    Analyse(form, "SO2");
    for (const TForm* open : Application().Forms()) EXPECT_FALSE(open->Visible() && open != &form);
  }
}

/// Without packs and loss, the order in which rows draw on stock cannot change a material's total.
TEST_P(NettingRules, AgreesWithPlainLevelByLevelNetting) {
  constexpr int kMaterials = 40, kPerLevel = 8;
  const auto code = [](int material) { return "M" + IntToStr(material); };
  for (quint32 seed = 1; seed <= 6; ++seed) {
    QRandomGenerator random(seed);
    for (const QString table : {"BOMDB", "BOMDB_ITEM", "CKQTB", "XSDDB", "XSDDB_ITEM"})
      Run(Sql("DELETE FROM " + table));
    std::vector<std::vector<std::pair<int, int>>> uses(kMaterials);
    std::vector<qint64> gross(kMaterials), stock(kMaterials);
    QStringList stock_list, ordered;
    for (int material = 0; material < kMaterials; ++material) {
      stock[material] = random.bounded(3) == 0 ? 0 : random.bounded(60 << (material / kPerLevel * 2));
      stock_list += code(material) + ":" + IntToStr(stock[material]);
      // A component lies on any lower level.
      const int first_below = (material / kPerLevel + 1) * kPerLevel;
      QStringList lines;
      while (first_below < kMaterials && lines.size() < 3) {
        const auto& [component, usage] =
            uses[material].emplace_back(random.bounded(first_below, kMaterials), random.bounded(1, 4));
        lines += code(component) + ":" + IntToStr(usage);
      }
      if (!lines.isEmpty()) AddBom(code(material), lines.join(u' '));
    }
    while (ordered.size() < 12) {
      const int product = random.bounded(3 * kPerLevel), quantity = random.bounded(1, 90);
      gross[product] += quantity;
      ordered += code(product) + ":" + IntToStr(quantity);
    }
    AddStock(stock_list.join(u' '));
    AddOrder("SO1", ordered.join(u' '));

    std::map<QString, long double> expected;
    for (int material = 0; material < kMaterials; ++material) {
      const qint64 net = gross[material] - stock[material];
      if (net <= 0) continue;
      expected[code(material)] = net;
      for (const auto& [component, usage] : uses[material]) gross[component] += net * usage;
    }

    const auto check = [&](auto& form) {
      form.cbxFloor->SetText("9");
      Analyse(form);
      std::map<QString, long double> suggested;
      for (const TkvGrid* grid : {form.grdSCJY.get(), form.grdJY.get()}) {
        for (int row = 1; row < grid->GetMaxPos(); ++row) {
          const long double quantity = QuantityOf(grid->GetValueCell("建议量", row));
          if (quantity != 0) suggested[grid->GetValueCell("物料编号", row)] += quantity;
        }
      }
      EXPECT_EQ(suggested, expected) << form.ClassName().toStdString() << " with seed " << seed;
      form.Free();
    };
    check(OpenNetting<TfdMPSDan3>());
    check(OpenNetting<TfdDDMrpDan>());
  }
}

}  // namespace
}  // namespace pelmora
