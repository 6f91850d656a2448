/*
 * Works the assembly, dismantling, multi-product and shipping documents through their own
 * controls, then compares grids, offered lists, stored rows and stock with literal text. The
 * figures rest on the products, parts and opening stock of the fixture. Within a test the steps
 * build on each other: dismantling takes from the stock that assembly made, and a saved order
 * becomes the source of the next.
 */
#include "documents/bom/bom_fixture.h"
#include "documents/manufacturing/assembly_orders.h"
#include "documents/manufacturing/multi_product_order.h"
#include "documents/manufacturing/order_lists.h"
#include "documents/manufacturing/shipping_schedule.h"

namespace pelmora {
namespace {

class OtherOrders : public BomFixture {};
ON_BOTH_ENGINES(OtherOrders);

TEST_P(OtherOrders, AssemblyTakesThePartsAndDismantlingGivesThemBack) {
  auto& assembly = OpenDocument<TfdZZ2D>();
  EXPECT_EQ(ListOf(*assembly.cbxProductName), "M,N");
  assembly.cbxProductName->SetNewText("P");
  Type(assembly, "edtSL", "10");
  Type(assembly, "CDBInplaceGridComboBox1", "主仓");
  Click(assembly, "aSave");
  // 10 P at 7 M and 1 N each take 70 and 10, out of 200 of either part.
  EXPECT_EQ(GridText(*assembly.Grid1, "物料编号,仓位,单位用量,总用量"), "M|主仓|7|70; N|主仓|1|10");
  EXPECT_EQ(Stock(), "M|130; N|190; P|10");

  AddBom("P->2", "M|2|0.1");
  auto& dismantling = OpenDocument<TfdZZ4D>();
  EXPECT_EQ(ListOf(*dismantling.cbxProductName), "A,M,N,P");
  dismantling.cbxProductName->SetNewText("P");
  Type(dismantling, "edtSL", "5");
  dismantling.cbxBom->SetNewText("P->2");
  Type(dismantling, "CDBInplaceGridComboBox1", "主仓");
  Click(dismantling, "aSave");
  // By the second BOM 5 P hold 5*2=10 M, and the rate of 0.1 adds a loss of 1, so 11 M go back:
  // 130+11=141. N is not in that BOM and stays at 190.
  EXPECT_EQ(Rows("SELECT 损耗量,总用量 FROM SCKD4B_ITEM"), "1|11");
  EXPECT_EQ(Stock(), "M|141; N|190; P|5");
}

TEST_P(OtherOrders, AProductWithoutABomLeavesNoLineToTheNext) {
  auto& assembly = OpenDocument<TfdZZ2D>();
  // All three are chosen in the same open document, so a line left over from P or N would show
  // beside M.
  for (const char* product : {"P", "N", "M"}) assembly.cbxProductName->SetNewText(product);
  EXPECT_EQ(GridText(*assembly.Grid1, "物料编号"), "M");
}

TEST_P(OtherOrders, SeveralProductsComeFromTheOpenSalesOrders) {
  Run("INSERT INTO XSDDB (订单号,客户,正唛,状态) VALUES ('S1','华美','HM',NULL),('S2','华美',NULL,'已结案')");
  Run("INSERT INTO XSDDB_ITEM (订单号,产品编号,品名规格,单位,数量) VALUES "
      "('S1','A','灯座','个',8),('S2','P','台灯','台',1)");
  auto& order = OpenDocument<TfdZZ3D>();
  // S2 is closed, which keeps it out of the list.
  EXPECT_EQ(ListOf(*order.cbxLYD), "S1");
  order.cbxLYD->SetNewText("S1");
  EXPECT_EQ(order.edtKH->Text() + order.eMark->Text(), "华美HM");
  // A mark typed over the customer's has to survive both the line entry and the save.
  order.eMark->SetText("own");

  TkvGrid& lines = *order.Grid1;
  EXPECT_EQ(ListOf(OpenCell(lines, "产品编号", 1)), "P");
  EXPECT_EQ(ListOf(OpenCell(lines, "销售订单", 1)), "S1");
  Type(order, "S1\tA\t");
  EXPECT_EQ(ListOf(OpenCell(lines, "BOM", 1)), "A->");
  Click(order, "aSave");
  EXPECT_EQ(GridText(lines, "销售订单,产品编号,品名规格,制造数量"), "S1|A|灯座|8");
  EXPECT_EQ(order.eMark->Text(), "own");

  Click(order, "aNew");
  order.cbxLYLX->SetNewText("制令单");
  EXPECT_EQ(ListOf(*order.cbxLYD), "ZD25030001");
  // The list's aEdit loads the stored order into this same form, so the unsaved source type is
  // dropped first.
  order.ClearModified();
  auto& list = OpenReport<TfbSC3B>("来源单号='S1'");
  Click(list, "aEdit");
  EXPECT_EQ(order.StoredNumber(), "ZD25030001");
}

TEST_P(OtherOrders, ScheduleOffersTheBuyersOfTheCustomerEnteredLast) {
  Run("INSERT INTO XSKHB (客户名) VALUES ('华美'),('东方')");
  Run("INSERT INTO XSGWB (客人名称,所属客户) VALUES ('Ann','华美'),('Bob','东方')");
  auto& schedule = OpenDocument<TfdSCCHD>();
  EnterRows(*schedule.Grid1, "客户,验货日", "华美|2025-04-01");
  EXPECT_EQ(ListOf(OpenCell(*schedule.Grid1, "国外客人", 1)), "Ann");
  EnterRows(*schedule.Grid1, "客户", "东方", 2);
  // Row 1 still names the first customer, yet its cell now offers the buyer of the one entered in
  // row 2.
  EXPECT_EQ(ListOf(OpenCell(*schedule.Grid1, "国外客人", 1)), "Bob");
  Click(schedule, "aSave");
  EXPECT_EQ(Rows("SELECT 客户,验货日 FROM SCCHPCB_ITEM ORDER BY ID"), "华美|2025-04-01; 东方|NULL");
}

}  // namespace
}  // namespace pelmora
