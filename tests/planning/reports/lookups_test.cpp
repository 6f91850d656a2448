/*
 * Fills the tables by hand, opens the planning lookups and the planned order as a planner would,
 * and compares what they show or store with figures that can be worked out from the inserted rows.
 * Each test puts in rows that must be left out next to those that count, often with a quantity of
 * 1000 that would stand out in a sum. The data goes in before the query that reads it, and the
 * answer to a popup or message is set up before the click that raises it.
 */
#include "frame/binding/lists.h"
#include "planning/reports/material_status.h"
#include "planning/reports/planned_order.h"
#include "planning/reports/price_comparison.h"
#include "planning/reports/report_test.h"

namespace pelmora {
namespace {

class PlanningLookups : public PlanningReportTest {};
ON_BOTH_ENGINES(PlanningLookups);

TEST_P(PlanningLookups, PriceComparisonSetsTheTickedOrdersSideBySide) {
  // S4 has nothing to make and S5 makes another product, so neither is offered. S3 has two lines
  // but is offered once, at the place of its later one, as the list runs from the newest line to
  // the oldest. The bracket in S]2 is a character that a name quoted in square brackets cannot
  // hold as it is.
  Run("INSERT INTO SCJFB_ITEM (订单号,产品编号,制造数量) VALUES ('S1','P',1), ('S]2','P',1), ('S3','P',1), "
      "('S4','P',0),"
      " ('S5','Q',1), ('S6','P',1), ('S3','P',2)");
  Run("INSERT INTO MRP_JY_B (订单号,物料编号,单位,单位用量,单价) VALUES ('S3','M','个',2,5), ('S3','M','个',3,1),"
      " ('S1','M','个',2,4), ('S1','M','盒',1,40), ('S]2','N',NULL,1,2), ('S1','N','',1,3), ('S6','M','个',9,9)");
  auto& report = OpenReport<TfbCPCBDBBiao>();
  TkvGrid& grid = *report.Grid1;
  report.cPM->SetText("P");
  Press(*report.cPM, "Return");
  EXPECT_EQ(report.chklstDD->Items().CommaText(), "S3,S6,S]2,S1");
  ExpectMessage("请选择对比订单号");
  Click(report, "BitBtn1");

  CheckItems(*report.chklstDD, {"S1", "S]2", "S3"});
  Click(report, "BitBtn1");
  // S3 has M twice, as 2 at 5 and 3 at 1. The row shows the largest of each figure on its own: 3,
  // 5 and 10. Another unit makes another row, while the NULL and the empty unit of N share one.
  EXPECT_EQ(GridText(grid), "M||个|3|5|10||||2|4|8; M||盒|||||||1|40|40; N||||||1|2|2|1|3|3");
  // The total of the S1 amounts: 8 + 40 + 3.
  EXPECT_EQ(grid.GetBCell("S1|金额"), "51");
  // The prices are measured against S1, the last order: 5 is above its 4 and turns red, 2 is below
  // its 3 and turns blue. S1 itself and the amounts stay unpainted.
  EXPECT_EQ(ColorsOf(grid, "S3|单价", 1), Colors(clRed, clWhite));
  EXPECT_EQ(ColorsOf(grid, "S]2|单价", 3), Colors(clBlue, clWhite));
  EXPECT_EQ(ColorsOf(grid, "S1|单价", 1), Colors(clNone, clNone));
  EXPECT_EQ(ColorsOf(grid, "S3|金额", 1), Colors(clNone, clNone));
  KeepPicture(report, "comparison");

  SetCheckListFromText(*report.chklstDD, "S6");
  Click(report, "BitBtn1");
  EXPECT_EQ(GridText(grid), "M||个|9|9|81");
}

TEST_P(PlanningLookups, MaterialStatusAddsUpTheOpenDocuments) {
  Run("INSERT INTO SPMCB (物料编号) VALUES ('M')");
  Run("INSERT INTO CKQTB (物料编号,仓库名称,数量) VALUES ('M','甲',5), ('M','乙',2.5)");
  Run("INSERT INTO XSDDB (订单号,状态) VALUES ('S1',NULL), ('S2','已封存')");
  Run("INSERT INTO XSDDB_ITEM (订单号,产品编号,数量) VALUES ('S1','M',30), ('S2','M',1000)");
  Run("INSERT INTO CGDDB (订单号,状态) VALUES ('C1','已审核'), ('C2','已结案')");
  Run("INSERT INTO CGDDB_ITEM (订单号,物料编号,数量) VALUES ('C1','M',100), ('C2','M',1000)");
  Run("INSERT INTO CGSHB (订单号,物料编号,数量) VALUES ('C1','M',40)");
  Run("INSERT INTO SCKD3B (制令单号) VALUES ('Z1')");
  Run("INSERT INTO SCKD3B_ITEM (制令单号,产品编号,制造数量) VALUES ('Z1','M',8)");
  Run("INSERT INTO SCKDB (制令单号,产品编号,制造数量,状态) VALUES ('Z2','M',8,NULL), ('Z3','M',1000,'已结案')");
  ExpectForm<TfWLStatus>([](TfWLStatus& dialog) {
    const auto figures = [&] {
      return QStringList{dialog.edtKC->Text(), dialog.edtXDD->Text(), dialog.edtCDD->Text(), dialog.edtZZ->Text()};
    };
    Type(dialog, "cPM", "M\n");
    // Stock is 5 + 2.5 plus the 40 received, and the same 40 come off the purchase order, leaving
    // 100 - 40 = 60. Both tables of production orders count, 8 + 8 = 16. The sealed and closed
    // documents of 1000 add nothing.
    EXPECT_EQ(figures().join(u'|'), "47.5|30|60|16");
    KeepPicture(dialog, "status");
    // Typing alone leaves the old figures standing until Return is pressed. The quote in the name
    // must reach the query as plain text, and an unknown material empties the figures.
    Type(dialog, "cPM", "X'");
    EXPECT_EQ(figures().join(u'|'), "47.5|30|60|16");
    Press(dialog, "Return");
    EXPECT_EQ(figures().join(u'|'), "|||");
    Click(dialog, "btnExit");
  });
  EXPECT_EQ(ShowModalForm(TfWLStatus::Class()), mrCancel);
}

TEST_P(PlanningLookups, ReservationListFindsMaterialsByTheirBeginning) {
  Run("INSERT INTO CKZLB (占料单号) VALUES ('Y1')");
  Run("INSERT INTO CKZLB_ITEM (占料单号,物料编号,数量) VALUES ('Y1','M1',4), ('Y1','N1',5)");
  auto& list = OpenReport<TfWLZLList>();
  Type(list, "CDBEdit2", "M\n");
  EXPECT_EQ(GridText(*list.Grid1, "占料单号,物料编号,占料数量"), "Y1|M1|4");
  KeepPicture(list, "reservations");
}

// Opened before anything is reserved, it has only its headers to fit the columns to.
TEST_P(PlanningLookups, ReservationListFitsItsColumnsToRowsFoundLaterButKeepsAWidthTheUserSet) {
  auto& list = OpenReport<TfWLZLList>();
  Click(list, "BitBtn1");
  ASSERT_FALSE(list.HasDataRows());
  const QString name = "漆包铜线 QZ-2/130 0.21mm 一级";
  Run("INSERT INTO CKZLB (占料单号) VALUES ('Y1')");
  Run({"INSERT INTO CKZLB_ITEM (占料单号,物料编号,品名规格,数量) VALUES ('Y1','YL-202',?,4)", {name}});
  TkvGrid& grid = *list.Grid1;
  // Stands for a width dragged by the user. The next query may widen the name column to its new
  // text but must leave this one at 150.
  grid.SetColWidths(grid.FindColumn("物料编号"), 150);
  Click(list, "BitBtn1");
  EXPECT_EQ(GridText(grid, "品名规格"), name);
  EXPECT_GT(grid.GetColWidths(grid.FindColumn("品名规格")), grid.Widget()->fontMetrics().horizontalAdvance(name));
  EXPECT_EQ(grid.GetColWidths(grid.FindColumn("物料编号")), 150);
}

TEST_P(PlanningLookups, PlannedOrderTakesWhatIsStillToMakeAndLeavesTheQuantityToThePlanner) {
  Run("INSERT INTO XSDDB (订单号) VALUES ('S1')");
  Run("INSERT INTO XSDDB_ITEM (订单号,产品编号,品名规格,单位,数量) VALUES ('S1','Q','台扇','台',3), "
      "('S1','P','风扇','台',5),"
      " ('S1','R','吊扇','台',2)");
  // R is already covered by a production order for its full 2, so only P and Q are left to take
  // over.
  Run("INSERT INTO SCKDB (制令单号,来源类型,来源单号,产品编号,制造数量) VALUES ('Z1','订单','S1','R',2)");
  auto& order = OpenDocument<TfdJFDD>();
  ExpectForm("TfrmPopForm", [&](TForm&) {
    Click(order, "bitbtnAllSelect");
    Click(order, "btnAttOK");
  });
  Click(order, "aLoadAttData");
  // Only the first row gets a quantity. The second is stored as NULL, which shows that the ordered
  // 3 was not filled in for the planner.
  EnterRows(*order.Grid1, "数量", "4");
  Click(order, "aSave");
  EXPECT_EQ(Rows("SELECT 订单号,产品编号,品名规格,单位,数量 FROM SCJFDDB_ITEM ORDER BY ID"),
            "JD25030001|P|风扇|台|4; JD25030001|Q|台扇|台|NULL");
  KeepPicture(order, "planned_order");
}

TEST_P(PlanningLookups, PlannedOrderOffersFinishedGoodsUnlessOtherClassesAreTicked) {
  Run("DELETE FROM SPLBB");
  Run("INSERT INTO SPLBB (类别名称,类别编号,父类别) VALUES ('半成品','002',NULL), ('成品','003',''), "
      "('风扇','003001','成品')");
  Run("INSERT INTO SPMCB (物料编号,类别) VALUES ('A','半成品'), ('P','风扇')");
  auto& order = OpenDocument<TfdJFDD>();
  // Runs the statement behind the product column with the document's present variables, so each
  // call follows the classes ticked at that moment.
  const auto offered = [&] {
    return Rows(ExpandStatement(order.Grid1->ColumnByHeader("产品编号")->InitDataScript(), nullptr, order.Variables()));
  };
  // P belongs to 风扇, a class below 成品, so the default takes in subclasses as well.
  EXPECT_EQ(offered(), "P|NULL");
  SetCheckListFromText(*order.chklstFGLB, "半成品");
  EXPECT_EQ(offered(), "A|NULL");
}

}  // namespace
}  // namespace pelmora
