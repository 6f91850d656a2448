/*
 * Follows a manufacturing order from its head to the tables. Product and quantity are exploded
 * into material lines, and with chkgrlLLD checked a save also writes a requisition, which lowers
 * the stock. The later tests take the lines from a stored analysis or the quantity from a sales
 * order, and expand a single line in the grid. Expected figures follow from the fixture's BOMs
 * unless a test replaces them, so a change to those BOMs changes the sums here.
 */
#include "documents/manufacturing/manufacturing_order.h"

#include "designer/layout/designer_window.h"
#include "documents/bom/bom_fixture.h"
#include "platform/ui/combo_box.h"
#include "reportbase/report_form.h"

namespace pelmora {
namespace {

class ManufacturingOrder : public BomFixture {
 protected:
  // The quantity is in place before the product is set, so the lines that the product brings are
  // already worked out for it.
  TfdZZD& OrderFor(const QString& quantity) {
    auto& order = OpenDocument<TfdZZD>();
    order.edtSL->SetText(quantity);
    order.cbxProductName->SetNewText("P");
    return order;
  }
  static QString Lines(const TfdZZD& order) { return GridText(*order.Grid1, "物料编号,用量,损耗量,总用量"); }
  QString Issued() { return Rows("SELECT 领料单号,物料编号,数量 FROM CKLLB_ITEM ORDER BY ID"); }

  /// Of sales order S1, twice for P and to three levels.
  void StoreAnalysis() {
    // Rows lie depth first, and the level tells the parent: A (1) holds M (2), which holds N (3),
    // while the last M (1) belongs to P again. Were both trees read, 10 P would need 40 A instead
    // of 20.
    for (int tree = 0; tree < 2; ++tree) {
      Run("INSERT INTO MRP_SGLBOM_B (订单号,成品编号,层级,物料编号,单位用量,单位损耗量,BOM) VALUES "
          "('S1','P',0,'P',1,NULL,'P->'),('S1','P',1,'A',2,0.1,'A->'),('S1','P',2,'M',3,0.05,NULL),"
          "('S1','P',3,'N',7,NULL,NULL),('S1','P',1,'M',1,NULL,NULL)");
    }
  }
};
ON_BOTH_ENGINES(ManufacturingOrder);

TEST_P(ManufacturingOrder, KeepsOneRequisitionInStepWithItself) {
  auto& order = OrderFor("10");
  order.chkgrlLLD->SetChecked(true);
  Click(order, "aSave");
  // M is 10 × 2 × 3 by way of A plus 10 directly, and its loss 60 × 0.05 + 10 × 0.05 = 3.5. A's
  // own loss of 0.1 drops out, as A is not issued.
  EXPECT_EQ(Lines(order), "M|70|3.5|73.5; N|10||10");
  EXPECT_EQ(Issued(), "LL25030001|M|73.5; LL25030001|N|10");
  EXPECT_EQ(Stock(), "M|126.5; N|190");
  KeepPicture(order, "manufacturing_order");

  Type(order, "edtSL", "20");
  Type(order, "DanJiHao", "ZL-2");
  Click(order, "aSave");
  // The second save rewrites the same requisition under the order's new number. A second one would
  // take M from the stock twice; instead 200 − 147 = 53 remain.
  EXPECT_EQ(Issued(), "LL25030001|M|147; LL25030001|N|20");
  EXPECT_EQ(Rows("SELECT 制令单号,产品编号 FROM CKLLB"), "ZL-2|P");
  EXPECT_EQ(Rows("SELECT 总用量,已领数量 FROM SCKDB_ITEM ORDER BY ID"), "147|147; 20|20");
  EXPECT_EQ(Stock(), "M|53; N|180");

  Run("INSERT INTO CKTLB (退料单号,制令单号) VALUES ('T','ZL-2')");
  Run("INSERT INTO CKTLB_ITEM (退料单号,物料编号,数量,单价,金额) VALUES ('T','M',10,3,30)");
  Click(order, "N5");
  // Issued are 147 M at 3 and 20 N at 4, together 521; the 30 for the returned M come off.
  EXPECT_EQ(order.edtZLFY->Text(), "491");
  Click(order, "N6");
  EXPECT_EQ(GridText(*static_cast<TfbiaoBaseClass*>(FindOpenFormByClass(*FindClass("TfbLLB")))->Grid1, "物料编号")
                .count(u'M'),
            1);
}

TEST_P(ManufacturingOrder, ItsRequisitionTakesTheOrdersDepartmentAndStartingDate) {
  auto& order = OrderFor("10");
  order.chkgrlLLD->SetChecked(true);
  order.Date1->SetDateTime(EncodeDate(2025, 3, 14));
  order.cBM->SetNewText("一车间");
  Click(order, "aSave");
  EXPECT_EQ(Rows("SELECT 领料部门, 领料时间 FROM CKLLB"), "一车间|2025-03-14");
  // The requisition already exists by now, so a later change of department must reach it as well.
  order.cBM->SetNewText("二车间");
  Click(order, "aSave");
  EXPECT_EQ(Rows("SELECT 领料部门 FROM CKLLB"), "二车间");
}

TEST_P(ManufacturingOrder, OpensTheDesignerOnItsHeadWithTheInspector) {
  auto& order = OrderFor("10");
  ExpectForm<TfrmDesigner>([&](TfrmDesigner& designer) {
    TDesignStage& stage = *designer.DesignStage1;
    ClickAt(stage, order.edtSL->BoundsRect().center());
    ClickAt(stage, order.edtDW->BoundsRect().center(), {ssShift});
    EXPECT_EQ(stage.TargetsCount(), 2);
    KeepPicture(designer, "designer_two_selected");
    // A click without Shift drops the two selected boxes, and the inspector turns to the one just
    // clicked.
    ClickAt(stage, order.cbxProductName->BoundsRect().center());
    EXPECT_EQ(designer.PropList->CurObj(), order.cbxProductName.get());
    KeepPicture(designer, "designer");
    ExpectSoundLayout(designer);
    designer.Close();
  });
  Press(order, "Ctrl+Shift+F5");
  // The inspector held the order's own box, not a copy, so the box must be back in its group once
  // the designer has closed.
  EXPECT_EQ(order.edtSL->Parent(), order.topGroup.get());
}

TEST_P(ManufacturingOrder, IssuesTheLinesAfterARepeatedMaterialToo) {
  auto& order = OrderFor("10");
  // Entry starts in row 2, so N becomes a second M line and a new N line follows. The requisition
  // adds up both M lines, 73.5 + 6 = 79.5, and must still go on to N.
  EnterRows(*order.Grid1, "物料编号,用量", "M|6; N|2", 2);
  order.chkgrlLLD->SetChecked(true);
  Click(order, "aSave");
  EXPECT_EQ(Issued(), "LL25030001|M|79.5; LL25030001|N|2");
}

TEST_P(ManufacturingOrder, IsNotStoredWithoutItsRequisition) {
  // 501 is the order's own kind. Nothing is granted for the requisition, and its refusal must undo
  // the order and its lines too.
  SignInAs("计划员", {{501, 0xFFFF}});
  auto& order = OrderFor("10");
  order.chkgrlLLD->SetChecked(true);
  ExpectMessage("不具有录入权限");
  Click(order, "aSave");
  EXPECT_EQ(Rows("SELECT 制令单号 FROM SCKDB UNION ALL SELECT 制令单号 FROM SCKDB_ITEM") + Issued(), "");
  EXPECT_TRUE(order.IsNewBill());
}

TEST_P(ManufacturingOrder, KeepsItsTotalsThroughAReload) {
  AddBom("P->", "A|1/3; M|1|0.1");
  auto& order = OrderFor("30000");
  // 30000 × 1/3 gives exactly 10000 A, hence 30000 M, and P takes 30000 more. The loss is 1500 +
  // 3000. A third cut to 0.3333 would already lose 3 M.
  const QString lines = "M|60000|4500|64500; N|5000||5000";
  EXPECT_EQ(Lines(order), lines);
  // The BOM changes after the lines were made. Saving and reading back must keep them and not
  // explode P anew.
  AddBom("P->", "N|1");
  Click(order, "aSave");
  EXPECT_EQ(Lines(order), lines);
  EXPECT_FALSE(order.IsModified());

  EnterRows(*order.Grid1, "物料编号,用量", "N|4000; A|7", 2);
  Click(order, "aSave");
  EXPECT_EQ(Lines(order), "M|60000|4500|64500; N|4000||4000; A|7||7");
}

TEST_P(ManufacturingOrder, TakesItsLinesFromTheFirstTreeOfAnAnalysis) {
  StoreAnalysis();
  Run("INSERT INTO MRP_JY_B (订单号,物料编号,建议量,已下单量) VALUES ('S1','P',12,2),('S1','A',5,NULL)");
  const Owned<TfdZZD> order = OpenHiddenBill<TfdZZD>();
  order->cbxLYD->SetText("S1");
  order->cbxProductName->SetNewText("A");
  // The quantity comes from the suggestion for P, 12 less the 2 already ordered. The lines of A,
  // chosen first, must give way to those of P.
  order->cbxProductName->SetNewText("P");
  // A has a suggestion of its own, and so is made apart from P.
  EXPECT_EQ(Lines(*order), "A|20|2|22; M|10||10");
  order->edtSL->SetText("1");
  order->chkgrlLLD->SetChecked(true);
  ASSERT_EQ(order->CheckSaveBill(SaveMode::kAtOnce), SaveResult::kDone);
  // M has no loss here, although P-> gives it 0.05: the lines follow the analysis, whose row for M
  // has none.
  EXPECT_EQ(Issued(), "LL25030001|A|2.2; LL25030001|M|1");
  EXPECT_EQ(Rows("SELECT 来源类型,产品名称,制造单位,BOM版本 FROM SCKDB"), "订单|台灯|台|P->");
}

// A's parts are M, and M's are N.
TEST_P(ManufacturingOrder, IssuesASubAssemblyOfTheTreeWholeOrByItsPartsNeverBoth) {
  StoreAnalysis();
  // A is issued whole when the depth ends at it, when stock is reserved for it, or when this
  // analysis suggests a quantity or names a document for it. A suggestion of 0 alone, or one from
  // analysis S2, does not count, and A gives way to 10 × 2 × 3 = 60 M. At depth 3 the same choice
  // falls on M, whose parts are 60 × 7 = 420 N.
  const struct {
    const char *depth, *change, *lines;
  } cases[] = {
      {"2", "", "M|60|3|63; M|10||10"},
      {"2", "UPDATE MRP_SGLBOM_B SET 本次占用量=5 WHERE 物料编号='A'", "A|20|2|22; M|10||10"},
      {"2", "INSERT INTO MRP_JY_B (订单号,物料编号,建议量) VALUES ('S1','A',0.5)", "A|20|2|22; M|10||10"},
      {"2", "INSERT INTO MRP_JY_B (订单号,物料编号,建议量,单据号) VALUES ('S1','A',0,'ZL-9')", "A|20|2|22; M|10||10"},
      {"2", "INSERT INTO MRP_JY_B (订单号,物料编号,建议量) VALUES ('S1','A',0)", "M|60|3|63; M|10||10"},
      {"2", "INSERT INTO MRP_JY_B (分析单号,订单号,物料编号,建议量) VALUES ('S2','S1','A',9)", "M|60|3|63; M|10||10"},
      {"3", "", "N|420||420; M|10||10"},
      {"3", "INSERT INTO MRP_JY_B (订单号,物料编号,建议量) VALUES ('S1','M',1)", "M|60|3|63; M|10||10"},
      {"1", "", "A|20|2|22; M|10||10"}};
  for (const auto& c : cases) {
    // Each case must act alone, so the traces of the one before are cleared first.
    Run("UPDATE MRP_SGLBOM_B SET 本次占用量=NULL");
    Run("DELETE FROM MRP_JY_B");
    if (*c.change) Run(Sql(c.change));
    const Owned<TfdZZD> order = OpenHiddenBill<TfdZZD>();
    order->cbxFloor->SetText(c.depth);
    order->cbxLYD->SetText("S1");
    order->edtSL->SetText("10");
    order->cbxProductName->SetNewText("P");
    EXPECT_EQ(Lines(*order), c.lines) << c.depth << c.change;
  }
}

TEST_P(ManufacturingOrder, OffersWhatASalesOrderHasOpen) {
  Run("INSERT INTO XSDDB (订单号) VALUES ('S1')");
  Run("INSERT INTO XSDDB_ITEM (订单号,产品编号,数量) VALUES ('S1','P',8)");
  auto& order = OpenDocument<TfdZZD>();
  EXPECT_EQ(ListOf(*order.cbxLYD), "S1");
  Type(order, "cbxLYD", "S1\t");
  EXPECT_EQ(ListOf(*order.cbxProductName), "P");
  Type(order, "cbxProductName", "P\t");
  EXPECT_EQ(order.edtSL->Text(), "8");

  order.Date2->SetDateTime(Today() - 1);
  ExpectMessage("数据冲突,生产时间大于完工时间!");
  Click(order, "aSave");
  order.Date2->SetDateTime(Today());
  Click(order, "aSave");
  Click(order, "aNew");
  EXPECT_EQ(order.cbxLYLX->Text(), "订单");
  // The stored order used up all 8 that S1 had open, so S1 is no longer offered, while the kind of
  // source carries over to the new order.
  EXPECT_EQ(ListOf(*order.cbxLYD), "");
  order.cbxLYLX->SetNewText("制令单");
  EXPECT_EQ(ListOf(*order.cbxLYD), "ZL25030001");
}

TEST_P(ManufacturingOrder, ExpandsALineIntoTheComponentsOfItsOwnBom) {
  AddBom("A->2", "M|1/3; N|4|0.5");
  // The depth set here still holds for the order that OrderFor opens next, so A stays a line
  // instead of being dissolved into its parts.
  OpenDocument<TfdZZD>().cbxFloor->SetText("1");
  auto& order = OrderFor("3");
  Find<TControl>(order, "SpeedButton1").Show();
  // Row 2 is M, which has no BOM of its own, so the button must leave the lines as they are.
  order.Grid1->SetRow(2);
  Click(order, "SpeedButton1");
  EXPECT_EQ(GridText(*order.Grid1, "物料编号,BOM"), "A|A->; M|P->");

  ExpectPicker("Down, Return");
  ClickBomButton(*order.Grid1, 1);
  Click(order, "SpeedButton1");
  // M from A->2 joins the M line already there: 2 × 1/3 + 1 = 5/3 per unit, or 5 for 3 P, plus 5 ×
  // 0.05. N is 2 × 4 = 8 per unit, so 24, plus 24 × 0.1.
  EXPECT_EQ(GridText(*order.Grid1, "物料编号,单位用量,总用量"), "M|5/3|5.25; N|8|26.4");
  Click(order, "aSave");
  EXPECT_EQ(Lines(order), "M|5|0.25|5.25; N|24|2.4|26.4");
}

// A summed usage reads as a typed one does, in thousands; a third stays a third.
TEST_P(ManufacturingOrder, ExpandsALineIntoUsagesShownAsTypedOnes) {
  SetDisplaySetting("DISPCOMMA", "1");
  AddBom("A->", "M|600; N|1/3");
  OpenDocument<TfdZZD>().cbxFloor->SetText("1");
  auto& order = OrderFor("3");
  EXPECT_EQ(GridText(*order.Grid1, "物料编号,单位用量"), "A|2; M|1");
  Find<TControl>(order, "SpeedButton1").Show();
  order.Grid1->SetRow(1);
  Click(order, "SpeedButton1");
  // The sum for M is 2 × 600 + 1 = 1201, and 3 times that is 3603. N stays 2/3 per unit, so its
  // usage is exactly 2.
  EXPECT_EQ(GridText(*order.Grid1, "物料编号,单位用量,用量"), "M|1,201|3,603; N|2/3|2");
  Click(order, "aSave");
  // The separators belong to the display alone; the table must hold plain digits.
  EXPECT_EQ(Rows("SELECT 单位用量,用量 FROM SCKDB_ITEM WHERE 物料编号='M'"), "1201|3603");
  // Stored plainly, it reads again as it was shown.
  const auto& stored = OpenDocument<TfdZZD>("ZL25030001");
  EXPECT_EQ(GridText(*stored.Grid1, "物料编号,单位用量,用量").section("; ", 0, 0), "M|1,201|3,603");
}

}  // namespace
}  // namespace pelmora
