/*
 * Tests the analysis that breaks one manufacturing order down into materials to make and materials
 * to buy, and turns the latter into purchase orders. Most tests start with Taken, which loads the
 * order's lines, or with Stored, which also runs to two levels and saves. RunTo then runs the
 * analysis again at another depth. On a document already stored, a run writes its results at once
 * if the document and the user's rights allow it, so the tests compare the grids with
 * StoredMaterials to tell a shown result from a stored one. Orders made from an analysis have to
 * survive later runs, which replace the suggestions.
 */
#include "planning/analysis/manufacturing_analysis.h"

#include "planning/analysis_test.h"
#include "platform/ui/menu.h"

namespace pelmora {
namespace {

/// The manufacturing order Z1 is to finish 100 P on 2025-04-30.
class ManufacturingAnalysis : public AnalysisTest {
 protected:
  // B gets a main supplier here, so it can be ordered. That makes 乙 the supplier of one order and
  // 甲 of the other in the tests below.
  ManufacturingAnalysis() {
    Run("INSERT INTO SCKD3B (制令单号, 完工时间, 客户, 附注) VALUES ('Z1', '2025-04-30', '华美', '急')");
    Run("INSERT INTO SCKD3B_ITEM (制令单号, 产品编号, 制造数量) VALUES ('Z1', 'P', 100)");
    Run("UPDATE SPMCB SET 主供应商='乙' WHERE 物料编号='B'");
  }

  TfdZLMrp3Dan& Taken(const QString& order = "Z1") {
    auto& form = OpenDocument<TfdZLMrp3Dan>();
    form.cbxZLD->SetNewText(order);
    return form;
  }
  // The depth is text: a number of levels, or 至尾阶 for the whole tree. Text that is neither makes
  // the run fail, which one test uses.
  static void RunTo(TfdZLMrp3Dan& form, const QString& depth) {
    form.cbxFloor->SetText(depth);
    Click(form, "Button5");
  }
  /// Of two levels. S lies at the limit, and so is listed with the purchases, as a 制令单 without a supplier.
  TfdZLMrp3Dan& Stored() {
    auto& form = Taken();
    RunTo(form, "2");
    Click(form, "aSave");
    return form;
  }
  // Materials to make stand before the slash and those to buy after it, so a material that changes
  // lists with the depth is seen to move.
  QString StoredMaterials() {
    return Rows("SELECT 物料编号 FROM MRPZL3_SCJY_B ORDER BY ID") + " / " +
           Rows("SELECT 物料编号 FROM MRPZL3_JY_B ORDER BY ID");
  }
};
ON_BOTH_ENGINES(ManufacturingAnalysis);

// A run reads each table whole and once, so an order of any size costs it the same statements.
TEST_P(ManufacturingAnalysis, ARunOfOneMaterialTakesTheStatementsOfARunOfAWholeTree) {
  AddBom("K", "W:1");
  Run("INSERT INTO SCKD3B (制令单号, 完工时间) VALUES ('Z2', '2025-04-30')");
  Run("INSERT INTO SCKD3B_ITEM (制令单号, 产品编号, 制造数量) VALUES ('Z2', 'K', 10)");
  // The form is opened and the order taken before counting begins, so the difference covers the
  // run alone.
  const auto statements_of_run = [this](const QString& order) {
    auto& form = Taken(order);
    const qint64 before = HostDB->GetConnection().StatementCount();
    RunTo(form, "至尾阶");
    return HostDB->GetConnection().StatementCount() - before;
  };
  const qint64 one = statements_of_run("Z2");
  EXPECT_EQ(statements_of_run("Z1"), one);
}

TEST_P(ManufacturingAnalysis, OffersTheOpenOrdersThatAreNotDueYetAndTakesTheirLines) {
  // Z2 and Z3 lie on either side of the limit: due on 03-03 is still offered, due a day earlier is
  // not. Z4 is due late enough but closed.
  Run("INSERT INTO SCKD3B (制令单号, 完工时间, 状态) VALUES ('Z2', '2025-03-03', NULL), ('Z3', '2025-03-02', NULL),"
      " ('Z4', '2025-05-01', '已结案')");
  Run("INSERT INTO SCKD3B_ITEM (制令单号, 产品编号, 制造数量, BOM) VALUES ('Z2', 'A', 0.125, 'A->2'), ('Z2', 'P', 1, "
      "NULL),"
      " ('Z3', 'P', 1, NULL), ('Z4', 'P', 1, NULL)");
  auto& form = Taken();
  EXPECT_EQ(form.cbxZLD->Items().mid(1).join(u','), "Z2,Z1");
  RunTo(form, "2");
  // Taking another order after a run must also clear the suggestions of the first, as the empty
  // grid below shows.
  form.cbxZLD->SetNewText("Z2");
  EXPECT_EQ(GridText(*form.Grid1, "产品编号,制造数量,BOM,完工时间"), "A|0.125|A->2|2025-03-03; P|1||2025-03-03");
  EXPECT_EQ(GridText(*form.grdJY), "");
}

TEST_P(ManufacturingAnalysis, ListsEachMaterialOnceWithItsGrossNeed) {
  // Z is needed on 04-14; X first on 04-15. What was reserved for Z1 itself is not in its way.
  Run("INSERT INTO CGDDB (订单号, 下单时间) VALUES ('PO1', '2025-02-01'), ('PO2', '2025-01-01')");
  // Of PO1's 70 Z, 20 are delivered, which leaves 50 in transit. They arrive at 16:00 on the very
  // day Z is needed and still count. PO2 was due on 03-02, and its 1000 are left out.
  Run("INSERT INTO CGDDB_ITEM (订单号, 物料编号, 数量, 单价, 交货时间) VALUES ('PO1', 'Z', 70, 1.1, '2025-04-14 "
      "16:00:00'),"
      " ('PO2', 'Z', 1000, 9, '2025-03-02')");
  Run("INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('PO1', 'Z', 20)");
  Run("INSERT INTO CKZLB (占料单号, 来源单号) VALUES ('ZL1', 'Z1')");
  // Had this counted against Z1, only 100 of the 500 W in stock would be free for the 200 needed.
  // The blank net need of W shows that it does not.
  Run("INSERT INTO CKZLB_ITEM (占料单号, 物料编号, 数量) VALUES ('ZL1', 'W', 400)");
  auto& form = Taken();
  form.cbxCGJHDate->SetText("制令单完工时间倒推");
  RunTo(form, "至尾阶");
  EXPECT_EQ(GridText(*form.grdSCJY),
            "A|名A|个|200|2025-03-03|2025-04-22|A->1; S|名S|个|200|2025-03-03|2025-04-20|S->1");
  // Net need is the need less stock and transit, plus what others reserved: for Y 110 − 20 + 25 =
  // 115, for Z 600 − 20 − 50 = 530. The suggestion still follows the gross usage or need.
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,单位用量,用量,损耗量,需求量,库存量,在途量,已占用量,净需求量,建议量"),
            "B|1|100||100||||100|100; W|2|200||200|500||||200; X|6|600|20|620|300|100|80|350|620; "
            "Y|1|100|10|110|20||25|115|110; Z|6|600||600|20|50||530|600");
  EXPECT_EQ(GridText(*form.grdJY, "单价,供应商,交货时间,单据类型"),
            "|乙|2025-04-21|外发订单; |甲|2025-04-24|采购订单; 0.5|甲|2025-04-15|采购订单; "
            "3|乙|2025-04-10|采购订单; 1.1|甲|2025-04-14|采购订单");
  // The document has never been saved, so its run stores nothing.
  EXPECT_EQ(StoredMaterials(), " / ");
  KeepPicture(form, "manufacturing_purchases");

  // Switching the basis rewrites the suggestions in place, without a new run. W, covered by stock,
  // loses its suggestion.
  form.cbxCGFX->SetText("净需求量");
  form.cbxCGFX->OnChange(form.cbxCGFX);
  EXPECT_EQ(GridText(*form.grdJY, "建议量"), "100; ; 350; 115; 530");
}

// PO8 was closed short and PO9 sealed: what they lack will not come.
TEST_P(ManufacturingAnalysis, CountsOnlyOpenPurchaseOrdersAsInTransit) {
  Run("INSERT INTO CGDDB (订单号, 供应商, 状态) VALUES ('PO7', '甲', '已审核'), ('PO8', '甲', '已结案'),"
      " ('PO9', '甲', '已封存')");
  Run("INSERT INTO CGDDB_ITEM (订单号, 物料编号, 数量, 交货时间) VALUES ('PO7', 'X', 7, '2025-03-20'),"
      " ('PO8', 'X', 40, '2025-03-20'), ('PO9', 'X', 50, '2025-03-20')");
  auto& form = Taken();
  RunTo(form, "2");
  // X had 100 in transit before. PO7 adds 7, which lowers its net need from 350 to 343, while PO8
  // and PO9 add nothing.
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,在途量,净需求量"), "B||100; S||200; W||; X|107|343");
}

TEST_P(ManufacturingAnalysis, SuggestsNoProductOfTheOrderItselfAndSkipsEmptyLines) {
  Run("INSERT INTO SCKD3B_ITEM (制令单号, 产品编号, 制造数量) VALUES ('Z1', 'A', 10), ('Z1', 'S', 0)");
  auto& form = Taken();
  RunTo(form, "2");
  // A is a product of the order and so is not suggested, but its 10 raise S from 200 to 210. The
  // line of 0 S is skipped, so it does not count S as a product and keep it off the list.
  EXPECT_EQ(GridText(*form.grdSCJY, "物料编号,建议制造量"), "S|210");
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,用量,交货时间").section("; ", 2, 2), "X|610|2025-03-10");
}

TEST_P(ManufacturingAnalysis, IsStoredLoadedAndOfferedAgain) {
  auto& form = Stored();
  EXPECT_EQ(StoredMaterials(), "A / B; S; W; X");
  // Once stored, the analysis is tied to its order, and another cannot be chosen.
  EXPECT_FALSE(form.cbxZLD->Enabled());
  EXPECT_EQ(BoundTextOf(Find<TControl>(form, "kvPopupMemo3")), "急");
  // With this box ticked, the save also reserves material for the order, here the 200 W it needs.
  Click(form, "chkZL");
  TypeInto(*form.grdSCJY, "完成时间", 1, "2025-04-01");
  Click(form, "aSave");
  EXPECT_EQ(Rows("SELECT 占料单号, 占料数量 FROM WLZL_VIEW WHERE 物料编号='W'"), "Z1|200");

  Click(form, "aNew");
  EXPECT_EQ(BoundTextOf(Find<TControl>(form, "CDBEdit1")), "");
  // Answering no leaves the choice and the lines empty. Answering yes, below, loads the stored
  // analysis with the date typed before.
  ExpectMessage("此单已经分析过", mrNo);
  form.cbxZLD->SetNewText("Z1");
  EXPECT_EQ(form.cbxZLD->Text() + GridText(*form.Grid1), "");
  ExpectMessage("此单已经分析过", mrYes);
  form.cbxZLD->SetNewText("Z1");
  // Loading the results throws away what the new document held: Enter keeps it.
  EXPECT_EQ(MessagesShown().back().default_button, mbNo);
  EXPECT_EQ(GridText(*form.grdSCJY, "品名规格,完成时间"), "名A|2025-04-01");
  EXPECT_FALSE(form.IsModified());
  KeepPicture(form, "manufacturing_lines");
}

// The grids of this analysis have columns of their own: an older layout gets those it lacks, behind what the planner
// arranged, and stores them.
TEST_P(ManufacturingAnalysis, AnOlderLayoutGetsTheColumnsAddedSince) {
  auto& first = OpenDocument<TfdZLMrp3Dan>();
  TkvGrid& arranged = *first.grdJY;
  arranged.MoveColumn(arranged.FindColumn("单价"), 1);
  arranged.Columns()[arranged.FindColumn("品名规格")]->SetVisible(false);
  arranged.SetFixedCols(2);
  // The arranged layout has to be stored before a column can be dropped from it, so the first
  // window is closed here.
  first.Free();
  DropFromLayout("fdZLMrp3Dan", "mrpddcdd.grd", "净需求量");
  DropFromLayout("fdZLMrp3Dan", "mrpddzld.grd", "BOM");

  auto& form = Stored();
  const TkvGrid& grid = *form.grdJY;
  QStringList headers;
  for (int col = 0; col < grid.ColCount(); ++col)
    headers += grid.GetCells(col, 0) + (grid.Columns()[col]->Visible() ? "" : "-");
  // The planner's changes hold: 单价 in second place and 品名规格 hidden. The column that was dropped
  // comes back at the very end.
  EXPECT_EQ(
      headers.join(u','),
      "物料编号,单价,品名规格-,单位,单位用量,用量,损耗量,需求量,已领数量,库存量,在途量,已占用量,本次占用量,建议量,"
      "已下单量,已交数量,未交数量,下单时间,供应商,交货时间,单据号,单据类型,净需求量");
  EXPECT_EQ(grid.FixedCols(), 2);
  EXPECT_EQ(form.grdSCJY->ColCount(), 7);
  EXPECT_EQ(Rows("SELECT 物料编号, 净需求量 FROM MRPZL3_JY_B ORDER BY ID") + " / " +
                Rows("SELECT 物料编号, BOM FROM MRPZL3_SCJY_B ORDER BY ID"),
            "B|100; S|200; W|NULL; X|350 / A|A->1");
}

TEST_P(ManufacturingAnalysis, ARunIsStoredAtOnceOnlyWhereTheUserMayModify) {
  auto& form = Stored();
  RunTo(form, "3");
  // One level deeper, S moves from the purchases to the materials to make, and its parts Y and Z
  // join the purchases.
  EXPECT_EQ(StoredMaterials(), "A; S / B; W; X; Y; Z");
  EXPECT_FALSE(form.IsModified());

  ExpectMessage("计算失败,提示:");
  RunTo(form, "深");
  EXPECT_EQ(StoredMaterials(), "A; S / B; W; X; Y; Z");

  // An approved document may still be run and looked at, but the stored rows stay as they were.
  Run("UPDATE MRPZL3B SET 审核='√', 状态='已审核'");
  RunTo(form, "2");
  EXPECT_EQ(StoredMaterials(), "A; S / B; W; X; Y; Z");

  // Approval is taken back first, so that the user's rights alone decide the next run.
  Run("UPDATE MRPZL3B SET 审核=NULL, 状态=NULL");
  SignInAs("张三", {{505, int(Right::kBrowse) | int(Right::kEntry)}});
  RunTo(form, "2");
  EXPECT_EQ(StoredMaterials(), "A; S / B; W; X; Y; Z");
  // The result is shown but not stored, so the form counts as modified.
  EXPECT_TRUE(form.IsModified());
}

TEST_P(ManufacturingAnalysis, AFailureWhileStoringARunLeavesTheOldOneUntilTheSave) {
  auto& form = Stored();
  TheHost().Database().GetConnection().SetStatementHook([](const QString& statement) {
    // Rows may arrive by INSERT or by a bulk COPY, depending on the engine, so the hook watches
    // for both.
    const bool stores = statement.startsWith("INSERT INTO") || statement.startsWith("COPY ");
    if (stores && statement.contains("MRPZL3_JY_B", Qt::CaseInsensitive)) {
      throw EDatabaseError("磁盘已满");
    }
  });
  ExpectMessage("磁盘已满");
  RunTo(form, "3");
  TheHost().Database().GetConnection().SetStatementHook({});
  // Neither list has changed, though only the purchases were refused: the two are replaced
  // together. The new run stays in the window, and the save below stores it.
  EXPECT_EQ(StoredMaterials(), "A / B; S; W; X");
  Click(form, "aSave");
  EXPECT_EQ(StoredMaterials(), "A; S / B; W; X; Y; Z");
}

TEST_P(ManufacturingAnalysis, MakesAnOrderForEachSupplierAndDeletesThoseWithoutDeliveries) {
  auto& form = Stored();
  Click(form, "Button3");
  const Sql made = "SELECT 订单号, 供应商, 物料编号, 数量 FROM CGDDB_VIEW WHERE 来源单号='Z1' ORDER BY ID";
  EXPECT_EQ(Rows(made), "Z1-01|乙|B|100; Z1-02|甲|W|200; Z1-02|甲|X|620");
  // S stands among the purchases because of the depth limit. It has no supplier and is to be made,
  // so it gets no purchase order.
  EXPECT_EQ(Rows("SELECT ISNULL(单据号,''), 已下单量 FROM MRPZL3_JY_B ORDER BY ID"),
            "Z1-01|100; |NULL; Z1-02|200; Z1-02|620");

  // One delivered piece is enough to keep Z1-01. Z1-02 has no delivery and goes, and the analysis
  // itself is deleted either way.
  Run("INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('Z1-01', 'B', 1)");
  ExpectMessage("要删除这张单吗", mrYes);
  ExpectMessage("同时删除", mrYes);
  Click(form, "aDel");
  EXPECT_EQ(Rows(made), "Z1-01|乙|B|100");
  EXPECT_EQ(StoredMaterials() + Rows("SELECT * FROM MRPZL3_DJ_B"), " / ");
}

// Z1-01 is the outside work of B, and Z1-02 a purchase of two lines.
TEST_P(ManufacturingAnalysis, PrintsEachPurchaseOrderItMadeOnce) {
  auto& form = Stored();
  Click(form, "Button3");
  // One dialog is expected: W and X share Z1-02, which is printed once, and the outside work order
  // Z1-01 is not printed here.
  ExpectFileDialog({HomePath("Z1-02.pdf")});
  Click(Find<TMenuItem>(form, "N9"));
  EXPECT_EQ(Rows("SELECT 订单号, 打印次数 FROM CGDDB WHERE 来源单号='Z1' ORDER BY 订单号"), "Z1-01|NULL; Z1-02|1");
}

TEST_P(ManufacturingAnalysis, ANewRunOrdersOnlyWhatHasNoOrderYet) {
  auto& form = Stored();
  Click(form, "Button3");
  Run("INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('Z1-02', 'W', 50)");
  RunTo(form, "3");
  // The new run replaces the rows but keeps the links of B, W and X. W shows 200 − 50 = 150 still
  // to come, and Y and Z are new and free to be ordered.
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,单据号,已下单量,未交数量"),
            "B|Z1-01|100|; W|Z1-02|200|150; X|Z1-02|620|620; Y|||; Z|||");
  Click(form, "Button3");

  // Y and Z leave the analysis and come back, and B's order is deleted.
  RunTo(form, "2");
  Run("DELETE FROM CGDDB_ITEM WHERE 订单号='Z1-01'");
  Run("DELETE FROM CGDDB WHERE 订单号='Z1-01'");
  RunTo(form, "3");
  // Y and Z were dropped by the shallower run, yet are known to be ordered when they return. B's
  // order no longer exists, so B alone is open again.
  EXPECT_EQ(Rows("SELECT 物料编号 FROM MRPZL3_JY_B WHERE ISNULL(单据号,'')=''"), "B");
  Click(form, "Button3");
  EXPECT_EQ(Rows("SELECT 物料编号, 数量 FROM CGDDB_VIEW WHERE 来源单号='Z1' ORDER BY 物料编号"),
            "B|100; W|200; X|620; Y|110; Z|600");
}

TEST_P(ManufacturingAnalysis, ALineTakesAnotherBomUnlessThePickerIsCancelled) {
  Run("INSERT INTO BOMDB (编号, 产品编号) VALUES ('P->2', 'P')");
  // The usage is written as a fraction: 100 P × 1/3 gives 33.33333333, kept to eight places.
  Run("INSERT INTO BOMDB_ITEM (编号, 子件编号, 用量) VALUES ('P->2', 'W', '1/3')");
  auto& form = Taken();
  TkvGrid& lines = *form.Grid1;
  ExpectForm("TfrmSelectDataForm", [](TForm& picker) { Type(picker, "P->2\n"); });
  lines.OnGridButtonClick(&lines, 1, lines.FindColumn("BOM"));
  // Cancelling must leave the BOM chosen just before, so the run below still lists W alone.
  ExpectForm("TfrmSelectDataForm", mrCancel);
  lines.OnGridButtonClick(&lines, 1, lines.FindColumn("BOM"));
  RunTo(form, "2");
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,需求量"), "W|33.33333333");
}

TEST_P(ManufacturingAnalysis, AnEnteredMaterialBringsItsKindDatesAndStock) {
  auto& form = Taken();
  EnterRows(*form.grdJY, "物料编号", "X; A; unknown");
  // Delivery dates count from 03-03, so X comes seven days later and A three. A is made in the
  // factory and gets 制令单 with no supplier. An unknown number is accepted as a purchase due the
  // same day, with no name, price or stock.
  EXPECT_EQ(GridText(*form.grdJY, "品名规格,单价,供应商,单据类型,交货时间,库存量"),
            "名X|0.5|甲|采购订单|2025-03-10|300; 名A|8||制令单|2025-03-06|30; |||采购订单|2025-03-03|");
}

}  // namespace
}  // namespace pelmora
