#include "documents/warehouse/warehouse_lists.h"
#include "planning/reports/product_cost_report.h"
#include "planning/reports/report_test.h"
#include "planning/reports/shortage_report.h"
#include "planning/reports/usage_report.h"
#include "platform/ui/error_boundary.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// Stands in for the reports of the host's other modules, and only notes what it was asked for.
class TOtherModulesReport : public TfbiaoBaseClass {
  PELMORA_CLASS(TOtherModulesReport, TfbiaoBaseClass);

 public:
  void RefreshData() override {}
};
PELMORA_PUBLISH(TOtherModulesReport) {}

/// The order S'1 for 10 P, which is made of the outsourced A (of M and N) and of K. 3 M, 8 N and 25 K are issued.
class OrderTrees : public PlanningReportTest {
 protected:
  OrderTrees() {
    Run("INSERT INTO SPMCB (物料编号,参考进价) VALUES ('P',500), ('A',100), ('M',1), ('N',0.5), ('K',0.2)");
    Run("INSERT INTO XSDDB (订单号,状态) VALUES ('S''1',NULL), ('S2','已审核'), ('S3','已结案')");
    Run("INSERT INTO MRP_SGLBOM_B (订单号,成品编号,层级,物料编号,用量,需求量,本次占用量,单据类型,交货时间) VALUES"
        " ('S''1','P',0,'P',10,10,NULL,'制令单','2025-03-20'), ('S''1','P',1,'A',10,10,10,'外发订单','2025-03-15'),"
        " ('S''1','P',2,'M',3,3,3,'采购订单','2025-03-10'), ('S''1','P',2,'N',10,11,10,'申购单','2025-03-10'),"
        " ('S''1','P',1,'K',20,20,20,'采购订单','2025-03-10'),"
        " ('S2','P',0,'P',1,1,NULL,'制令单','2025-03-31 15:00:00'), ('S2','P',1,'K',3,3,2,'采购订单','2025-04-01'),"
        " ('S3','Q',0,'P',1,1,NULL,'制令单','2025-03-20')");
    Run("INSERT INTO CKLLB (领料单号,订单号,领料时间) VALUES ('L1','S''1','2025-03-02')");
    Run("INSERT INTO CKLLB_ITEM (领料单号,物料编号,数量) VALUES ('L1','M',3), ('L1','N',8), ('L1','K',25)");
  }

  template <class Report>
  Report& OpenOnOrder() {
    auto& report = OpenReport<Report>();
    report.cbxDD->SetNewText("S'1");
    Click(report, "BitBtn1");
    return report;
  }

  /// The condition of the open report of that class, which is then closed.
  static QString TakeConditionOf(const TClass& report_class) {
    auto* report = static_cast<TfbiaoBaseClass*>(FindOpenFormByClass(report_class));
    if (!report) return "not open";
    const QString condition = Trim(report->meoLogic->Text());
    report->Free();
    return condition;
  }
};
ON_BOTH_ENGINES(OrderTrees);

TEST_P(OrderTrees, ShortageReportShowsTheTreeOfTheChosenOrder) {
  auto& report = OpenOnOrder<TfbDDQLBiao>();
  TkvGrid& grid = *report.Grid1;
  EXPECT_EQ(GridText(grid, "物料编号,需求量,未领数量"), "P|10|10; A|10|10; M|3|0; N|11|3; K|20|-5");
  EXPECT_EQ(report.cbxCP->Items().mid(1), QStringList{"P"});
  EXPECT_EQ(BoldRows(grid), (QList{1, 2}));
  EXPECT_EQ(grid.RowParents(4), 2);
  EXPECT_EQ(grid.RowParents(5), 1);
  EXPECT_EQ(grid.GetIcons(grid.FindColumn("物料编号"), 2), 0);
  EXPECT_EQ(grid.GetIcons(grid.FindColumn("物料编号"), 5), 1);
  KeepPicture(report, "shortage");

  grid.SetRowCollapsed(1, true);
  report.RunQuery();
  EXPECT_TRUE(grid.IsRowVisible(2));
}

TEST_P(OrderTrees, ShortageReportSearchesOpenOrdersByDateAndCompleteness) {
  auto& report = OpenReport<TfbDDQLBiao>();
  const struct {
    const char *completeness, *until, *listed;
  } cases[] = {{"", "2025-03-31", "S'1|P; S'1|A; S2|P"},
               {"", "2025-03-30", "S'1|P; S'1|A"},
               {"", "2025-03-16", "S'1|A"},  // each row by its own date: the part without its later product
               {"已齐料", "2025-04-01", "S'1|P; S'1|A"},
               {"未齐料", "2025-04-01", "S2|P; S2|K"},
               {"未齐料", "2025-03-16", ""}};
  report.For1->SetDateTime(EncodeDate(2025, 3, 15));
  for (const auto& c : cases) {
    report.cbxQL->SetText(c.completeness);
    report.To1->SetDateTime(StrToDate(c.until));
    report.RunQuery();
    EXPECT_EQ(GridText(*report.Grid1, "订单号,物料编号"), c.listed) << c.completeness << c.until;
  }
}

// Each order's rows are a tree of their own: S2's K, listed without its product due later, hangs under nothing of
// S'1's.
TEST_P(OrderTrees, ShortageReportHangsAPartListedWithoutItsProductUnderNoOtherOrder) {
  Run("UPDATE MRP_SGLBOM_B SET 交货时间='2025-04-02' WHERE 订单号='S2' AND 层级=0");
  Run("INSERT INTO CKLLB (领料单号,订单号,领料时间) VALUES ('L2','S2','2025-03-25')");
  Run("INSERT INTO CKLLB_ITEM (领料单号,物料编号,数量) VALUES ('L2','K',2)");
  HostClassList->Add("TfbWWLLBiao", tdClassData{{}, 0, &TOtherModulesReport::Class(), {}});
  auto& report = OpenReport<TfbDDQLBiao>();
  TkvGrid& grid = *report.Grid1;
  report.For1->SetDateTime(EncodeDate(2025, 3, 15));
  report.To1->SetDateTime(EncodeDate(2025, 4, 1));
  // At level 2 the row above, S'1's outsourced A, would pass for K's parent; at level 1 S'1's product P would.
  for (const char* level : {"1", "2"}) {
    Run(Sql("UPDATE MRP_SGLBOM_B SET 层级=? WHERE 订单号='S2' AND 物料编号='K'", {level}));
    report.RunQuery();
    ASSERT_EQ(GridText(grid, "订单号,物料编号,已领数量"), "S'1|P|0; S'1|A|0; S2|K|2") << level;
    EXPECT_EQ(grid.RowParents(3), 0) << level;
    EXPECT_EQ(BoldRows(grid), QList{1}) << level;
    EXPECT_EQ(grid.GetIcons(grid.FindColumn("物料编号"), 2), 1) << level;

    grid.SetRowCollapsed(1, true);
    EXPECT_FALSE(grid.IsRowVisible(2)) << level;
    EXPECT_TRUE(grid.IsRowVisible(3)) << level;
    grid.SetRowCollapsed(1, false);

    DoubleClick(grid, "已领数量", 3);
    EXPECT_EQ(TakeConditionOf(TfbLLB::Class()), "not open") << level;
    EXPECT_EQ(TakeConditionOf(TOtherModulesReport::Class()), "not open") << level;
  }
}

// S4's outsourced A is due after the month and its parts within it. They hang under the product, the nearest of their
// own that is listed, not under the made B listed above them, and lead to none of B's documents.
TEST_P(OrderTrees, ShortageReportHangsAPartWhoseParentIsLeftOutUnderItsOwnAncestor) {
  Run("INSERT INTO XSDDB (订单号,状态) VALUES ('S4',NULL)");
  Run("INSERT INTO MRP_SGLBOM_B (订单号,成品编号,层级,物料编号,用量,需求量,单据类型,交货时间) VALUES"
      " ('S4','P',0,'P',1,1,'制令单','2025-03-20'), ('S4','P',1,'B',1,1,'制令单','2025-03-12'),"
      " ('S4','P',2,'K',2,2,'采购订单','2025-03-10'), ('S4','P',1,'A',1,1,'外发订单','2025-04-05'),"
      " ('S4','P',2,'M',3,3,'采购订单','2025-03-10'), ('S4','P',3,'N',6,6,'采购订单','2025-03-08'),"
      " ('S4','P',1,'Q',1,1,'采购订单','2025-03-10')");
  Run("INSERT INTO CKLLB (领料单号,订单号,领料时间) VALUES ('L4','S4','2025-03-05')");
  Run("INSERT INTO CKLLB_ITEM (领料单号,物料编号,数量) VALUES ('L4','K',2), ('L4','M',3)");
  HostClassList->Add("TfbWWLLBiao", tdClassData{{}, 0, &TOtherModulesReport::Class(), {}});
  auto& report = OpenReport<TfbDDQLBiao>();
  TkvGrid& grid = *report.Grid1;
  report.cbxDD->SetNewText("S4");
  report.For1->SetDateTime(EncodeDate(2025, 3, 1));
  report.To1->SetDateTime(EncodeDate(2025, 3, 31));
  report.RunQuery();
  ASSERT_EQ(GridText(grid, "层级,物料编号,已领数量"), "0|P|0; 1|B|0; 2|K|2; 2|M|3; 3|N|0; 1|Q|0");
  // Each row's parent and the level it is drawn at.
  const auto outline = [&] {
    QStringList rows;
    for (int row = 1; row < grid.GetMaxPos(); ++row) {
      rows << QString("%1:%2").arg(grid.RowParents(row)).arg(grid.RowLevels(row));
    }
    return rows.join(u' ');
  };
  EXPECT_EQ(outline(), "0:0 1:1 2:2 1:1 4:2 1:1");
  EXPECT_EQ(BoldRows(grid), (QList{1, 2, 4}));
  const int tree_col = grid.FindColumn("物料编号");
  EXPECT_EQ(grid.GetIcons(tree_col, 3), 1);  // B's K, followed by the rows of A
  EXPECT_EQ(grid.GetIcons(tree_col, 4), 0);
  KeepPicture(report, "shortage-parent-left-out");

  const auto shown_after_folding = [&](int row) {
    grid.SetRowCollapsed(row, true);
    QStringList shown;
    for (int at = 1; at < 7; ++at) {
      if (grid.IsRowVisible(at)) shown << grid.GetCells(tree_col, at);
    }
    grid.SetRowCollapsed(row, false);
    return shown.join(u' ');
  };
  EXPECT_EQ(shown_after_folding(2), "P B M N Q");
  EXPECT_EQ(shown_after_folding(4), "P B K M Q");
  EXPECT_EQ(shown_after_folding(1), "P");

  // K is issued to B's manufacturing order; M to A, whose kind the report cannot see.
  DoubleClick(grid, "已领数量", 3);
  EXPECT_EQ(TakeConditionOf(TfbLLB::Class()), "订单号='S4' AND 物料编号='K'");
  DoubleClick(grid, "已领数量", 4);
  EXPECT_EQ(TakeConditionOf(TfbLLB::Class()), "not open");
  EXPECT_EQ(TakeConditionOf(TOtherModulesReport::Class()), "not open");

  // Without B and the product no row has an ancestor listed: each begins a tree, in the place of a part of the
  // product, where no row above can pass for its parent.
  report.To1->SetDateTime(EncodeDate(2025, 3, 11));
  report.RunQuery();
  ASSERT_EQ(GridText(grid, "物料编号"), "K; M; N; Q");
  EXPECT_EQ(outline(), "0:1 0:1 2:2 0:1");
  KeepPicture(report, "shortage-ancestors-left-out");
}

// Two desks saved S4 and S5 at once, and their rows took turns at the IDs: S5's product stands between S4's A and
// its part M. M cannot be drawn under A there, so it begins a tree of its own, rather than hang under S5's product;
// it is still issued to the outsourcing order that makes A.
TEST_P(OrderTrees, ShortageReportHangsNoRowUnderAnotherOrderBetweenItAndItsParent) {
  Run("INSERT INTO XSDDB (订单号,状态) VALUES ('S4',NULL), ('S5',NULL)");
  const struct {
    const char *order, *level, *material, *kind;
  } saved[] = {{"S4", "0", "P", "制令单"},
               {"S4", "1", "A", "外发订单"},
               {"S5", "0", "Q", "制令单"},
               {"S4", "2", "M", "采购订单"}};
  for (const auto& row : saved) {
    Run(
        Sql("INSERT INTO MRP_SGLBOM_B (订单号,成品编号,层级,物料编号,单据类型,用量,需求量,交货时间)"
            " VALUES (?,?,?,?,?,3,3,'2025-05-10')",
            {row.order, row.order, row.level, row.material, row.kind}));
  }
  Run("INSERT INTO CKLLB (领料单号,订单号,领料时间) VALUES ('L4','S4','2025-05-05')");
  Run("INSERT INTO CKLLB_ITEM (领料单号,物料编号,数量) VALUES ('L4','M',3)");
  HostClassList->Add("TfbWWLLBiao", tdClassData{{}, 0, &TOtherModulesReport::Class(), {}});
  auto& report = OpenReport<TfbDDQLBiao>();
  TkvGrid& grid = *report.Grid1;
  report.For1->SetDateTime(EncodeDate(2025, 5, 1));
  report.To1->SetDateTime(EncodeDate(2025, 5, 31));
  report.RunQuery();
  ASSERT_EQ(GridText(grid, "订单号,物料编号,已领数量"), "S4|P|0; S4|A|0; S5|Q|0; S4|M|3");
  EXPECT_EQ(grid.RowParents(4), 0);
  EXPECT_EQ(grid.RowLevels(4), 1);
  EXPECT_EQ(grid.GetIcons(grid.FindColumn("物料编号"), 3), 1);  // Q has no parts
  grid.SetRowCollapsed(3, true);
  EXPECT_TRUE(grid.IsRowVisible(4));
  grid.SetRowCollapsed(3, false);
  KeepPicture(report, "shortage-branch-broken-off");

  DoubleClick(grid, "已领数量", 4);
  EXPECT_EQ(TakeConditionOf(TfbLLB::Class()), "not open");
  EXPECT_EQ(TakeConditionOf(TOtherModulesReport::Class()), "销售订单='S4' AND 物料编号='M'");
}

// Rows that follow one another in the stored trees, without a row left out between them, show the trees by
// themselves; only a gap asks for the stored trees, and both ways hang each row alike.
TEST_P(OrderTrees, ShortageReportReadsTheStoredTreesOnlyWhereTheSearchLeftARowOut) {
  Run("UPDATE MRP_SGLBOM_B SET 交货时间='2025-04-10' WHERE 物料编号='N'");
  auto& report = OpenReport<TfbDDQLBiao>();
  TkvGrid& grid = *report.Grid1;
  report.For1->SetDateTime(EncodeDate(2025, 3, 1));
  const struct {
    const char *until, *listed, *parents;
    int statements;
  } cases[] = {{"2025-04-30", "S'1|P; S'1|A; S'1|M; S'1|N; S'1|K; S2|P; S2|K", "1 2 2 1 0 6", 1},
               {"2025-03-31", "S'1|P; S'1|A; S'1|M; S'1|K; S2|P", "1 2 1 0", 2}};
  for (const auto& c : cases) {
    report.To1->SetDateTime(StrToDate(c.until));
    const qint64 before = HostDB->GetConnection().StatementCount();
    report.RunQuery();
    EXPECT_EQ(HostDB->GetConnection().StatementCount() - before, c.statements) << c.until;
    ASSERT_EQ(GridText(grid, "订单号,物料编号"), c.listed) << c.until;
    QStringList parents;
    for (int row = 2; row < grid.GetMaxPos(); ++row) parents << QString::number(grid.RowParents(row));
    EXPECT_EQ(parents.join(u' '), c.parents) << c.until;
  }
}

// A is taken from stock, so its parts are not wanted; without that it is made of them, and only they are wanted.
TEST_P(OrderTrees, ShortageReportJudgesASubAssemblyWholeOrByItsPartsNeverBoth) {
  auto& report = OpenReport<TfbDDQLBiao>();
  report.cbxDD->SetNewText("S'1");
  report.For1->SetDateTime(EncodeDate(2025, 3, 1));
  report.To1->SetDateTime(EncodeDate(2025, 3, 31));
  const struct {
    const char *change, *complete_and_short;
  } cases[] = {{"UPDATE MRP_SGLBOM_B SET 本次占用量=5 WHERE 物料编号='N'", "S'1/"},
               {"UPDATE MRP_SGLBOM_B SET 本次占用量=NULL WHERE 物料编号='A'", "/S'1"},
               {"UPDATE MRP_SGLBOM_B SET 本次占用量=10 WHERE 物料编号='N'", "S'1/"},
               {"UPDATE MRP_SGLBOM_B SET 本次占用量=2 WHERE 物料编号='M'", "/S'1"}};
  for (const auto& c : cases) {
    Run(c.change);
    QStringList listed;
    for (const char* completeness : {"已齐料", "未齐料"}) {
      report.cbxQL->SetText(completeness);
      report.RunQuery();
      listed << GridText(*report.Grid1, "订单号").section(';', 0, 0);
    }
    EXPECT_EQ(listed.join(u'/'), c.complete_and_short) << c.change;
  }
}

TEST_P(OrderTrees, ShortageReportLeadsFromAQuantityToItsDocuments) {
  Run("INSERT INTO CGDDB (订单号) VALUES ('C1')");
  Run("INSERT INTO CGDDB_ITEM (订单号,销售订单,物料编号,数量) VALUES ('C1','S''1','M',3), ('C1','S''1','N',5)");
  Run("INSERT INTO XSCHB (订单号,产品编号,数量) VALUES ('S''1','P',4)");
  for (const char* name : {"TfbWWLLBiao", "TfbCDDB", "TfbXSHB"}) {
    HostClassList->Add(name, tdClassData{{}, 0, &TOtherModulesReport::Class(), {}});
  }
  TkvGrid& grid = *OpenOnOrder<TfbDDQLBiao>().Grid1;
  const struct {
    const char* header;
    int row;
    const TClass& opened;
    const char* condition;
  } cases[] = {{"已领数量", 1, TOtherModulesReport::Class(), "订单号='S''1' AND 产品编号='P'"},
               {"已领数量", 5, TfbLLB::Class(), "订单号='S''1' AND 物料编号='K'"},
               {"已领数量", 4, TOtherModulesReport::Class(), "销售订单='S''1' AND 物料编号='N'"},
               {"已下单量", 3, TOtherModulesReport::Class(), "销售订单='S''1' AND 物料编号='M'"},
               {"已下单量", 4, TOtherModulesReport::Class(), "not open"},
               {"已领数量", 2, TfbLLB::Class(), "not open"}};
  for (const auto& c : cases) {
    DoubleClick(grid, c.header, c.row);
    EXPECT_EQ(TakeConditionOf(c.opened), c.condition) << c.header << c.row;
  }
  ExpectMessage("没找到此功能模块");  // sales orders are another module's
  DoubleClick(grid, "订单号", 1);
}

// Only a row whose level reads 0 is a product, whose issued quantity is what was shipped. A row without a level is a
// part, as the database counts its issues, and at level 0 it has no parent to be issued to.
TEST_P(OrderTrees, ShortageReportTakesARowWithoutALevelForAPartWithNoParent) {
  HostClassList->Add("TfbXSHB", tdClassData{{}, 0, &TOtherModulesReport::Class(), {}});
  Run("UPDATE MRP_SGLBOM_B SET 层级=NULL WHERE 订单号='S''1' AND 物料编号='K'");
  auto& report = OpenOnOrder<TfbDDQLBiao>();
  TkvGrid& grid = *report.Grid1;
  ASSERT_EQ(GridText(grid, "层级,物料编号,已领数量"), "0|P|0; 1|A|0; 2|M|3; 2|N|8; |K|25");
  DoubleClick(grid, "已领数量", 5);
  EXPECT_EQ(TakeConditionOf(TOtherModulesReport::Class()), "not open");
  EXPECT_EQ(TakeConditionOf(TfbLLB::Class()), "not open");
}

TEST_P(OrderTrees, UsageReportAddsTheIssuedCostUpTheTree) {
  Run("DELETE FROM STBZB");
  Run("INSERT INTO STBZB (货币符号,本币) VALUES ('USD',''), ('RMB','V')");
  Run("INSERT INTO CKLLB_ITEM (领料单号,物料编号,数量) VALUES ('L1','A',1)");
  auto& report = OpenOnOrder<TfbDDWLLYBiao>();
  TkvGrid& grid = *report.Grid1;
  EXPECT_EQ(GridText(grid, "物料编号,币别,成本单价,成本金额,价格来源"),
            "P|RMB|12|12|子件成本累加; A|RMB|7|7|子件成本累加; M|RMB|1|3|参考进价; N|RMB|0.5|4|参考进价; "
            "K|RMB|0.2|5|参考进价");
  EXPECT_EQ(ColorsOf(grid, "单位", 1), Colors(clWhite, clBlack));
  EXPECT_EQ(ColorsOf(grid, "单位", 3), Colors(clWhite, Rgb(128, 128, 128)));
  EXPECT_EQ(ColorsOf(grid, "单位", 4), Colors(Rgb(255, 254, 238), clRed));
  EXPECT_EQ(ColorsOf(grid, "单位", 5), Colors(clRed, clWhite));
  KeepPicture(report, "usage");

  DoubleClick(grid, "总用量", 4);
  EXPECT_EQ(TakeConditionOf(TfbLLALLB::Class()), "not open");
  DoubleClick(grid, "已领数量", 4);
  EXPECT_EQ(TakeConditionOf(TfbLLALLB::Class()), "订单号='S''1' AND 物料编号='N'");
}

TEST_P(OrderTrees, UsageReportNeedsAConditionAndTakesTheChosenPriceRule) {
  Run("INSERT INTO CGSHB (时间,物料编号,数量,单价) VALUES ('2025-02-01','K',1,0.4), ('2025-03-01','K',1,0.3)");
  auto& report = OpenReport<TfbDDWLLYBiao>();
  Click(report, "aAdvance");
  Click(report, "aRefresh");
  EXPECT_FALSE(report.HasDataRows());
  EXPECT_EQ(report.ActiveControl(), report.cbxDD.get());

  ExpectForm("TfrmPopForm", [&](TForm& popup) {
    report.cbxJG->SetText("最高价格");
    KeepPicture(popup, "price_options");
    Click(report, "btnAttr");
  });
  Click(report, "btnPriceOptions");
  Type(report, "cbxCP", "P");
  Click(report, "BitBtn1");
  EXPECT_EQ(GridText(*report.Grid1, "订单号,物料编号,成本单价").section("; ", 4), "S'1|K|0.4; S2|P|; S2|K|0.4");
}

/// P is made of 2 A with a loss of 0.1, and of the unpriced X; A of 2 M, and of 1/4 N with a loss of 0.5.
class ProductCosts : public PlanningReportTest {
 protected:
  ProductCosts() {
    Run("INSERT INTO SPMCB (物料编号,品名规格,计量单位,参考进价) VALUES ('P','风扇','台',NULL), ('A','机头','套',100),"
        " ('M','螺丝','个',1), ('N','铜线','kg',8), ('X','样品','个',NULL)");
    Run("INSERT INTO BOMDB (编号,产品编号,产品名称) VALUES ('P->1','P','旧名'), ('A->1','A',NULL)");
    Run("INSERT INTO BOMDB_ITEM (编号,子件编号,用量,损耗量) VALUES ('P->1','A','2','0.1'), ('P->1','X','1',NULL),"
        " ('A->1','M','2',''), ('A->1','N','1/4','0.5')");
  }

  static void Analyse(TfCPCBList& report, const QString& bom) {
    report.cBH->SetText(bom);
    report.RunQuery();
  }
};
ON_BOTH_ENGINES(ProductCosts);

TEST_P(ProductCosts, RollUpFromThePartsToTheProduct) {
  auto& report = OpenReport<TfCPCBList>();
  EXPECT_EQ(Rows("SELECT 产品名称 FROM BOMDB ORDER BY ID"), "风扇; 机头");
  EXPECT_EQ(Rows("SELECT 子件名称,单位 FROM BOMDB_ITEM WHERE 子件编号='N'"), "铜线|kg");

  Analyse(report, "P->1");
  TkvGrid& grid = *report.Grid1;
  EXPECT_EQ(GridText(grid, "子件编号,成本单价,成本金额,价格来源"),
            "P|10.5|10.5|子件成本累加; A|5|10.5|子件成本累加; M|1|2|参考进价; N|8|3|参考进价; X|||无价格");
  EXPECT_EQ(BoldRows(grid), (QList{1, 2}));
  EXPECT_EQ(ColorsOf(grid, "单位", 5).second, clRed);
  EXPECT_EQ(ColorsOf(grid, "单位", 4).second, clNone);
  KeepPicture(report, "product_cost");

  Analyse(report, "no such BOM");
  EXPECT_FALSE(report.HasDataRows());
}

TEST_P(ProductCosts, GoToAnyDepthAndDoNotDependOnTheDecimalsShown) {
  SetDisplaySetting("DEC", "0");  // the unit costs, which read 0 all the way up
  SetDisplaySetting("JEDEC", "6");
  for (int level = 0; level < 25; ++level) {
    const QString product = QString("L%1").arg(level);
    Run({"INSERT INTO BOMDB (编号,产品编号) VALUES (?,?)", {product, product}});
    Run({"INSERT INTO BOMDB_ITEM (编号,子件编号,用量) VALUES (?,?,?)",
         {product, level < 24 ? QString("L%1").arg(level + 1) : "M", level < 22 ? "1" : "0.25"}});
  }
  auto& report = OpenReport<TfCPCBList>();
  Analyse(report, "L0");
  EXPECT_EQ(report.Grid1->GetValueCells("成本金额", 1), "0.015625");
}

TEST_P(ProductCosts, ShowNothingOfAnEarlierRunAfterAFailure) {
  auto& report = OpenReport<TfCPCBList>();
  for (int statement = 1;; ++statement) {
    Analyse(report, "P->1");
    ASSERT_TRUE(report.HasDataRows());
    const AnyMessages messages;
    const FailingStatement failure(*HostDB, statement);
    Guarded([&] { Analyse(report, "A->1"); });
    if (failure.Failed().isEmpty()) break;
    EXPECT_FALSE(report.HasDataRows()) << failure.Failed();
    EXPECT_EQ(messages.Count(), 1) << failure.Failed();
  }
  EXPECT_EQ(GridText(*report.Grid1, "子件编号"), "A; M; N");
}

}  // namespace
}  // namespace pelmora
