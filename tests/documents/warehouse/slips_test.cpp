/*
 * Drives the warehouse slips (requisition, replenishment, return, receipt, reservation) and their
 * lists through their windows, on both engines. The fixture lays orders, needs and stock small
 * enough to add up by hand, and each test then types, picks or saves and compares the grid, the
 * offered choices and the tables. Limits come from what the orders need less what stored slips
 * have taken, so a test often saves one slip to change what the next may take. Settings made with
 * Set switch the checks on, and several tests set them midway on purpose, so the order of steps
 * within a test matters.
 */
#include "documents/masterdata/steps_and_teams.h"
#include "documents/materials/material_test.h"
#include "documents/warehouse/material_return.h"
#include "documents/warehouse/product_receipt.h"
#include "documents/warehouse/replenishment.h"
#include "documents/warehouse/requisition.h"
#include "documents/warehouse/reservation.h"
#include "documents/warehouse/warehouse_lists.h"

namespace pelmora {
namespace {

/// ZL1 makes 100 P for the sales order SO1 and needs 14 M, on two lines, and 5 N. ZD1 makes P and Q, and needs 8 M.
class Slips : public MaterialTest {
 protected:
  // ZL1 lists N before M, and M twice (10 and 4), so that merging and line order show in the
  // results. SO2 needs 9 M in all, split by product into 6 for P and 3 for Q, which lets a test
  // tell a limit by order from one by product. The stock is 20 M and 3 N, and the customer of SO2
  // has a warehouse of its own.
  Slips() {
    for (const char* rows :
         {"CKQTB (物料编号,仓库名称,数量) VALUES ('M','原料仓',20), ('N','原料仓',3)",
          "XSDDB (订单号,客户) VALUES ('SO1','家乐'), ('SO2','南风')",
          "XSKHB (客户名,专用仓库) VALUES ('家乐',''), ('南风','南风仓')",
          "XSDDB_ITEM (订单号,产品编号,品名规格,数量) VALUES ('SO2','P','白风扇',10), ('SO2','Q','台扇',4)",
          "SCKDB (制令单号,来源类型,来源单号,产品编号,产品名称,制造数量,制造部门,直接材料费用,制造费用) VALUES"
          " ('ZL1','订单','SO1','P','风扇',100,'总装',200,50)",
          "SCKDB_ITEM (制令单号,物料编号,总用量) VALUES ('ZL1','N',5), ('ZL1','M',10), ('ZL1','M',4)",
          "SCKD3B (制令单号,制造部门) VALUES ('ZD1','总装')",
          "SCKD3B_ITEM (制令单号,产品编号,制造数量) VALUES ('ZD1','P',3), ('ZD1','Q',2), ('ZD1','P',4)",
          "MRPZL3_JY_B (制令单号,物料编号,需求量) VALUES ('ZD1','M',8)",
          "MRP_JY_B (订单号,物料编号,需求量) VALUES ('SO2','M',9)",
          "MRP_SGLBOM_B (订单号,层级,成品编号,物料编号,需求量) VALUES ('SO2',0,'P','P',10), ('SO2',1,'P','M',6),"
          " ('SO2',1,'Q','M',3), ('SO2',1,'Q','N',2)"})
      Run("INSERT INTO " + Sql(rows));
  }

  // The order is named before the lines are entered, because naming a source can empty the grid,
  // as cbxDD does in ASalesOrderIsASourceToo. With no lines given, the grid is left for the caller
  // to fill.
  template <class Slip>
  Slip& SlipFor(const QString& order, const QString& lines = {}) {
    auto& slip = OpenDocument<Slip>();
    slip.cBM->SetNewText("总装");
    slip.cRY->SetText("小王");
    slip.cbxZLD->SetNewText(order);
    if (!lines.isEmpty()) EnterRows(*slip.Grid1, "物料编号,数量", lines);
    return slip;
  }

  /// What the first line's quantity is after that one was entered.
  static QString Kept(TfdCustomBaseClass& slip, const QString& quantity, const QString& message = {}) {
    // The message must be expected before the cell is set, since setting it runs the check. The
    // result tells how the entry ended: the number typed, a smaller one it was cut to, or empty
    // when it was refused.
    if (!message.isEmpty()) ExpectMessage(message);
    slip.Grid1->SetNewCell("数量", 1, quantity);
    return slip.Grid1->GetValueCell("数量", 1);
  }
};
ON_BOTH_ENGINES(Slips);

TEST_P(Slips, MaterialIsDrawnReplenishedAndReturned) {
  auto& replenishment = OpenDocument<TfdBLD>();
  EXPECT_EQ(Offered(replenishment, "cbxZLD"), "");
  auto& requisition = SlipFor<TfdLLD>("ZL1");
  EXPECT_EQ(Offered(requisition, "cbxZLD"), "ZL1");
  EXPECT_EQ(Offered(requisition, "物料编号", 1), "M,N");
  // Takes over all that the order needs: M's lines of 10 and 4 become one of 14, worth 28 at a
  // price of 2.
  Click(requisition, "SpeedButton1");
  EXPECT_EQ(GridText(*requisition.Grid1, "物料编号,品名规格,仓位,数量,金额"),
            "N|螺丝|原料仓|5|5; M|塑料粒|原料仓|14|28");
  Click(requisition, "aSave");
  EXPECT_EQ(Rows("SELECT 领料单号,领料部门,制令单号,订单号,产品编号 FROM CKLLB"), "LL25030001|总装|ZL1|SO1|P");
  // With everything drawn, ZL1 has nothing left to offer to a requisition, while replenishments,
  // which had no order to choose before, now get it.
  EXPECT_EQ(Offered(requisition, "cbxZLD"), "");
  EXPECT_EQ(Offered(requisition, "物料编号", 1), "");

  Click(replenishment, "aNew");
  EXPECT_EQ(Offered(replenishment, "cbxZLD"), "ZL1");
  Click(SlipFor<TfdBLD>("ZL1", "M|2"), "aSave");
  auto& material_return = SlipFor<TfdTLD>("ZL1");
  // M was drawn as 14 by the requisition and 2 by the replenishment, so 16 can come back although
  // the order needs 14.
  EXPECT_EQ(PickAll(material_return, "物料编号,总用量,已领数量"), "M|14|16; N|5|5");
  // Leaves M as the first line, the one that Kept works on.
  material_return.Grid1->DeleteLine(2);
  EXPECT_EQ(Kept(material_return, "3"), "3");
  Click(material_return, "aSave");
  // 20 in stock, less 14 and 2 drawn, plus 3 returned, makes 7.
  EXPECT_EQ(Rows("SELECT 库存数量 FROM WLKC_VIEW WHERE 物料编号='M'"), "7");
  // The 3 that this return has already stored do not count against it: the whole 16 is still
  // allowed, and 16.5 is not.
  EXPECT_EQ(Kept(material_return, "16"), "16");
  EXPECT_EQ(Kept(material_return, "16.5", "数量不允许超退,原制令单只领用了:16,本单总计:16.5"), "");
}

TEST_P(Slips, ShowNumbersAsOnPaperUntilSystemIniSaysOtherwiseAtOnce) {
  IniFile& system = *TheHost().AttachInfo().system_settings;
  system.EraseSection("display");  // as in a new home folder
  system.Save();
  // Frees the windows before returning, so each call reads its amount from a newly opened slip: 5
  // at 1000.5 is 5002.5.
  const auto issued = [&] {
    auto& slip = SlipFor<TfdLLD>("ZL1", "N|5");
    EnterRows(*slip.Grid1, "单价", "1000.5");
    const QString amount = slip.Grid1->GetValueCell("金额", 1);
    Application().FreeForms();
    return amount;
  };
  // Signing in follows the erasing, so the program starts from a section that is missing;
  // JEWIDEZERO is found in the file further down.
  TheHost().SignIn(kAdministrator);
  EXPECT_EQ(issued(), "5,002.50");
  {
    // A quantity is typed as it shows, with its separators, and is read as the number.
    auto& slip = SlipFor<TfdLLD>("ZL1", "N|5");
    EnterRows(*slip.Grid1, "单价", "2");
    slip.Grid1->FocusCell(slip.Grid1->FindColumn("数量"), 1);
    // Read as 3750, the quantity gives 7500 at a price of 2.
    Type(*slip.Grid1, "3,750\n");
    EXPECT_EQ(slip.Grid1->GetValueCell("金额", 1), "7,500.00");
    Application().FreeForms();
  }
  EXPECT_EQ(IniFile(HomePath("system.ini")).ReadString("display", "JEWIDEZERO"), "1");
  Run("INSERT INTO SCBZB (组名, 人数) VALUES ('一组', '12')");
  EXPECT_EQ(OpenReport<TfSCBZList>().Grid1->ColumnByHeader("人数")->Alignment(), taRightJustify);

  // Changed in the file while the program runs, as a factory does: the next document shows it.
  IniFile edited(HomePath("system.ini"));
  edited.WriteString("display", "JEDEC", "0");
  edited.Save();
  // With no decimals, 5002.5 is rounded up.
  EXPECT_EQ(issued(), "5,003");

  // A window left open shows it from its next new document on, both ways of a switch.
  auto& slip = OpenDocument<TfdLLD>();
  // Two decimals are shown padded and then unpadded, and the last round drops the decimals while
  // padding is on again, so each switch is seen to change in an open window.
  for (const auto& [decimals, padded, amount] :
       {std::tuple<QString, QString, QString>{"2", "1", "5,002.50"}, {"2", "", "5,002.5"}, {"0", "1", "5,003"}}) {
    edited.WriteString("display", "JEDEC", decimals);
    edited.WriteString("display", "JEWIDEZERO", padded);
    edited.Save();
    // The question about saving comes when the slip holds changes, as it does after a round has
    // filled its lines, so it is expected under that condition.
    if (slip.IsModified()) ExpectMessage("单据数据已改动,是否保存这张单据", mrNo);
    Click(slip, "aNew");
    EnterRows(*slip.Grid1, "物料编号,数量", "N|5");
    EnterRows(*slip.Grid1, "单价", "1000.5");
    EXPECT_EQ(slip.Grid1->GetValueCell("金额", 1), amount) << decimals << "|" << padded;
  }
}

// A factory's own text after a column reads a stored quantity, which shows as 3,750, as 3750: in a statement,
// inside a literal of one and in a script.
TEST_P(Slips, AFactorysTextAfterAColumnReadsAQuantityWithSeparatorsAsTheNumber) {
  IniFile& system = *TheHost().AttachInfo().system_settings;
  system.EraseSection("display");
  system.Save();
  TheHost().SignIn(kAdministrator);
  // The line with a need of 5 is N's. Since 5*750 is 3750, the lookups by quantity find this row
  // and fetch 7500, the same result as doubling the quantity.
  Run("UPDATE SCKDB_ITEM SET 备注='7500' WHERE 总用量=5");
  for (const char* text : {"SELECT [数量]*2 AS 单位", "SELECT 备注 AS 单位 FROM SCKDB_ITEM WHERE 总用量*750=[数量]",
                           "SELECT 备注 AS 单位 FROM SCKDB_ITEM WHERE 总用量*750='[数量]'",
                           "script\r\nRESULT := \"SELECT \" + FloatToStr(数量 * 2) + \" AS 单位\""}) {
    // Each round draws 3750 against a need of 5, which passes because LLCL is not set here.
    auto& slip = SlipFor<TfdLLD>("ZL1", "N|3750");
    Click(slip, "aSave");
    slip.OpenBill(slip.Number());
    // Without the separator on screen the rest would prove nothing, hence an assertion that stops
    // the test.
    ASSERT_EQ(GridText(*slip.Grid1, "数量"), "3,750");
    slip.Grid1->ColumnByHeader("备注")->SetAfterSetScript(text);
    slip.Grid1->FocusCell(slip.Grid1->FindColumn("备注"), 1);
    // Finishing the entry in 备注 runs the text set on that column, and its result lands in 单位.
    Type(*slip.Grid1, "x\n");
    EXPECT_EQ(GridText(*slip.Grid1, "数量,单位"), "3,750|7500") << text;
    Application().FreeForms();
  }
}

TEST_P(Slips, ARequisitionKeepsToWhatItsOrderHasLeft) {
  auto& slip = SlipFor<TfdLLD>("ZL1", "M|99");  // unchecked without the setting
  // Set after the 99 is in, so the limit applies from the next entry on.
  Set("LLCL");
  EXPECT_EQ(Kept(slip, "4"), "4");
  Click(slip, "aSave");
  // The slip has stored 4 of the 14 itself; these are given back to it when it is changed, so 14
  // passes and 15 does not.
  EXPECT_EQ(Kept(slip, "14"), "14");
  ExpectMessage("数量不允许超领,原制令单有余:14,本单总计:15");
  TypeInCell(slip, "数量", 1, "15");
  // A refused quantity is emptied together with its amount, while the material stays.
  EXPECT_EQ(GridText(*slip.Grid1, "物料编号,数量,金额"), "M||");

  Set("ZLMULSP");
  slip.cbxZLD->SetNewText("ZD1");  // the 4 that are stored were drawn for the other order
  EXPECT_EQ(Offered(slip, "cbxZLD"), "ZD1");
  EXPECT_EQ(Kept(slip, "9", "数量不允许超领,原制令单有余:8,"), "");
  EXPECT_EQ(PickAll(slip, "物料编号,需求量,余数"), "M|8|8");
  EXPECT_EQ(GridText(*slip.Grid1, "物料编号,数量"), "M|8");
}

TEST_P(Slips, ASalesOrderIsASourceToo) {
  Set("LLCL");
  auto& slip = SlipFor<TfdLLD>("", "A|1");
  EXPECT_EQ(Offered(slip, "cbxDD"), "SO2");
  // Naming the sales order empties the grid: the line with A, entered before, is gone.
  slip.cbxDD->SetNewText("SO2");
  EXPECT_EQ(GridText(*slip.Grid1), "");
  EXPECT_EQ(Offered(slip, "cbxCP"), "P,Q");
  Click(slip, "SpeedButton1");
  // M is summed over both products, 6 and 3, and the warehouse is the one kept for the customer of
  // SO2.
  EXPECT_EQ(GridText(*slip.Grid1, "物料编号,仓位,数量"), "M|南风仓|9; N|南风仓|2");

  slip.cbxCP->SetNewText("P");
  Click(slip, "SpeedButton1");
  // Clearing the product does not widen the limit to the 9 of the whole order: the line taken for
  // P is still held to 6.
  slip.cbxCP->SetNewText("");
  EXPECT_EQ(Kept(slip, "7", "数量不允许超领,原订单有余:6,"), "");
  Kept(slip, "6");
  Click(slip, "aSave");
  EXPECT_EQ(GridText(*slip.Grid1, "物料编号,数量"), "M|6");

  auto& material_return = OpenDocument<TfdTLD>();
  material_return.cbxDD->SetNewText("SO2");
  EXPECT_EQ(PickAll(material_return, "物料编号,已领数量"), "M|6");
  // The picker behind F3 is not narrowed to what was drawn: it lists A and N as well, though the
  // order's slip drew M alone.
  ExpectForm("TfrmSelectDataForm", [](TForm& picker) {
    EXPECT_EQ(GridText(Find<TkvGrid>(picker, "Grid1"), "物料编号"), "A; M; N");
    picker.Close();
  });
  Press(*material_return.Grid1, "F3");
  EXPECT_EQ(Kept(material_return, "7", "数量不允许超退,原订单只领用了:6,"), "");
}

TEST_P(Slips, NoMoreLeavesTheWarehouseThanItHolds) {
  Set("CKKZ");
  auto& slip = SlipFor<TfdBLD>("", "N|2");
  // This entry is cut to the 3 in stock instead of being emptied.
  EXPECT_EQ(Kept(slip, "5", "仓存量只有: 3,"), "3");
  Click(slip, "aSave");
  EXPECT_EQ(Kept(slip, "2"), "2");  // the stock is 0 only because of this slip
  // The stock reads 0 after the save, yet the line falls back to 3, the quantity that the slip
  // itself has stored.
  EXPECT_EQ(Kept(slip, "4", "仓存量只有: 0,"), "3");
  ExpectMessage("仓存量只有: 0,");
  // 成品仓 holds no N, so moving the line there leaves it without a quantity.
  slip.Grid1->SetNewCell("仓位", 1, "成品仓");
  EXPECT_EQ(GridText(*slip.Grid1, "数量"), "");

  auto& requisition = SlipFor<TfdLLD>("", "N");
  // With this box off, too large a quantity is emptied and not cut: 21 against a stock of 20
  // leaves nothing.
  Tick(requisition, "chkattrAutoSL", false);
  requisition.Grid1->SetNewCell("物料编号", 1, "M");
  EXPECT_EQ(Kept(requisition, "21", "仓存量只有: 20,"), "");
}

TEST_P(Slips, AskForSourceDepartmentAndPersonInTurn) {
  Set("LTDHKZ");
  Set("LTKZDJ", "制令单");
  // Tries to save before each box is filled, so each refusal must name the first thing still
  // missing. A null message means that the save is expected to go through at that point, as for a
  // requisition without department or person.
  const auto complete = [](TfdSlipBaseClass& slip, const char* no_department, const char* no_person) {
    EXPECT_FALSE(slip.cbxDD->Visible());
    slip.Grid1->SetNewCell("物料编号", 1, "M");
    const std::pair<const char*, TkvCustomComboBox*> steps[] = {
        {"请输入领料用订单号或制令单号", slip.cbxZLD}, {no_department, slip.cBM}, {no_person, slip.cRY}};
    for (const auto& [message, box] : steps) {
      if (message) ExpectMessage(message);
      EXPECT_EQ(slip.CheckSaveBill(SaveMode::kAtOnce), message ? SaveResult::kRefused : SaveResult::kDone);
      box->SetText("x");
    }
  };
  complete(OpenDocument<TfdLLD>(), nullptr, nullptr);
  complete(OpenDocument<TfdTLD>(), "数据不完整,请录入退料部门", "数据不完整,请录入退料人");
  complete(OpenDocument<TfdBLD>(), "数据不完整,请录入领料部门", "数据不完整,请领料人");
}

TEST_P(Slips, TheCombinedListOpensEachKindOfSlip) {
  Click(SlipFor<TfdLLD>("ZL1", "M|5"), "aSave");
  Click(SlipFor<TfdBLD>("ZL1", "M|2"), "aSave");
  Click(SlipFor<TfdTLD>("ZL1", "M|1"), "aSave");
  Application().FreeForms();
  auto& list = OpenReport<TfbLLALLB>();
  list.BitBtn1->Click();
  for (const auto& [number, kind] :
       {std::pair{"LL25030001", "TfdLLD"}, {"BL25030001", "TfdBLD"}, {"TL25030001", "TfdTLD"}}) {
    const int col = list.Grid1->FindColumn("领料单号");
    // The row is looked up by the slip's number, so the test does not depend on how the list is
    // sorted.
    list.Grid1->OnCellDblClick(list.Grid1, col, list.Grid1->GetCols(col).IndexOf(number), true);
    auto* slip = static_cast<TfdCustomBaseClass*>(FindOpenFormByClass(*FindClass(kind)));
    ASSERT_TRUE(slip) << kind;
    EXPECT_EQ(slip->StoredNumber(), number);
  }
  // Twelve characters cover the number, the bar and one digit, so just the start of the first row
  // is compared.
  EXPECT_EQ(GridText(*OpenReport<TfbLLB>("制令单号='ZL1'").Grid1, "领料单号,数量").left(12), "LL25030001|5");
}

TEST_P(Slips, AReceiptKeepsToWhatEachOrderAndProductHasLeft) {
  Run("INSERT INTO CKJCB (入库单号) VALUES ('RK0')");
  Run("INSERT INTO CKJCB_ITEM (入库单号,制令单号,产品编号,数量) VALUES ('RK0','ZL1','P',40)");
  auto& receipt = OpenDocument<TfdJCD>();
  receipt.cBM->SetNewText("总装");
  // Of the 100 to be made, 40 are in RK0, which leaves 60.
  EXPECT_EQ(PickAll(receipt, "订单号,制令单号,余数"), "SO1|ZL1|60");
  Kept(receipt, "20");
  Click(receipt, "N5");
  Click(receipt, "aSave");
  // Materials of 200 and costs of 50 over 100 pieces make 2.5 each, so 20 pieces cost 50.
  EXPECT_EQ(Rows("SELECT 订单号,仓位,成本金额 FROM CKJCB_ITEM WHERE 数量=20"), "SO1|成品仓|50");
  EXPECT_EQ(Kept(receipt, "60"), "60");

  // These two are expected in the order in which the rows below raise them: ZL1 has no room for
  // 0.5 beside the 60, and ZD1 makes 2 of Q, not 3. Its 7 of P pass as 3 and 4 together, and the
  // 999 without an order meet no limit.
  ExpectMessage("数量超出,原单有余:60,本单总计:60.5");
  ExpectMessage("数量超出,原单有余:2,本单总计:3");
  EnterRows(*receipt.Grid1, "制令单号,产品编号,数量", "ZL1|P|0.5; ZD1|P|7; ZD1|Q|3; |Q|999", 2);
  EXPECT_EQ(GridText(*receipt.Grid1, "数量"), "60; ; 7; ; 999");
}

// What a slip takes from its orders shows as the stored slip shows it when it is opened again: a receipt's lines from
// the list of orders or from the sales order typed, and a requisition's from its order.
TEST_P(Slips, WhatASlipTakesFromItsOrdersShowsAsAReloadShowsIt) {
  IniFile& system = *TheHost().AttachInfo().system_settings;
  system.EraseSection("display");
  system.Save();
  TheHost().SignIn(kAdministrator);
  // The figures are raised above a thousand, and one is given a fraction, so that separators and
  // decimals show in the text compared.
  Run("UPDATE SCKDB SET 制造数量=1200 WHERE 制令单号='ZL1'");
  Run("UPDATE SCKDB_ITEM SET 总用量=总用量*1000 WHERE 制令单号='ZL1'");
  Run("UPDATE XSDDB_ITEM SET 数量=1500.5 WHERE 订单号='SO2' AND 产品编号='P'");
  const auto as_reloaded = [&](TfdCustomBaseClass& slip, const QString& expected) {
    // Read before the save, because OpenBill replaces the grid's contents; the comparison then
    // covers both states.
    const QString taken = GridText(*slip.Grid1, "数量");
    Click(slip, "aSave");
    slip.OpenBill(slip.Number());
    EXPECT_EQ(GridText(*slip.Grid1, "数量"), expected) << slip.ClassName().toStdString();
    EXPECT_EQ(taken, expected) << slip.ClassName().toStdString();
  };
  auto& receipt = OpenDocument<TfdJCD>();
  receipt.cBM->SetNewText("总装");
  TypeInCell(receipt, "制令单号", 1, "ZL1");
  TypeInCell(receipt, "订单号", 2, "SO2");
  as_reloaded(receipt, "1,200; 1,500.5; 4");
  auto& requisition = SlipFor<TfdLLD>("ZL1");
  Click(requisition, "SpeedButton1");
  as_reloaded(requisition, "5,000; 14,000");
}

TEST_P(Slips, AReceiptTakesItsLinesFromTheOrderThatIsTyped) {
  auto& receipt = OpenDocument<TfdJCD>();
  TypeInCell(receipt, "制令单号", 1, "ZL1");
  // One typed order number becomes a line for each of its products, numbered 1 and 2 in lineid.
  TypeInCell(receipt, "订单号", 2, "SO2");
  EXPECT_EQ(GridText(*receipt.Grid1, "lineid,订单号,产品编号,品名规格,仓位,数量"),
            "|SO1|P|风扇|成品仓|100; 1|SO2|P|白风扇|成品仓|10; 2|SO2|Q|台扇|成品仓|4");
  EXPECT_EQ(receipt.Grid1->GetBCell("数量"), "114");
  // A line with an order offers that order's products, while the empty fourth line offers every
  // product.
  EXPECT_EQ(Offered(receipt, "产品编号", 2), "P,Q");
  EXPECT_EQ(Offered(receipt, "产品编号", 4), "A,P,Q");
  Click(receipt, "aSave");
  // Saving writes the received quantities back to the order's lines. SO1 has no lines in this
  // table, so the two rows are those of SO2.
  EXPECT_EQ(Rows("SELECT 已生产入库数 FROM XSDDB_ITEM ORDER BY ID"), "10; 4");
}

TEST_P(Slips, AReceiptPicksFromTheSourcesThatTheSettingsName) {
  // Takes a fresh slip at each call, so the settings made in between apply and no lines are left
  // from the call before.
  const auto picked = [] {
    const auto receipt = OpenHiddenBill<TfdJCD>();
    receipt->Show();
    receipt->cBM->SetNewText("总装");
    PickAll(*receipt, {});
    return GridText(*receipt->Grid1, "制令单号,订单号,产品编号,数量");
  };
  Set("ZLMULSP");
  // P stands on two lines of ZD1, and they are picked separately, not as one line of 7.
  EXPECT_EQ(picked(), "ZD1||P|3; ZD1||Q|2; ZD1||P|4");
  Set("LTKZDJ", "客户订单");
  // ZLMULSP is still set here, so this also shows that LTKZDJ decides the source when both are
  // present.
  EXPECT_EQ(picked(), "|SO2|P|10; |SO2|Q|4");
}

TEST_P(Slips, AReservationHoldsItsMaterialUntilItIsClosed) {
  auto& reservation = OpenDocument<TfdZLD>();
  reservation.cbxLYLX->SetText("订单");
  reservation.cbxLYD->SetText("SO1");
  // An end date far ahead keeps the reservation from expiring, whenever the test is run.
  reservation.Date2->SetDateTime(EncodeDate(2099, 1, 1));
  EnterRows(*reservation.Grid1, "物料编号,数量", "M|5");
  Click(reservation, "aSave");
  EXPECT_EQ(Rows("SELECT 占料单号,状态,过期时间 FROM CKZLB"), "ZY25030001|有效|2099-01-01");
  EXPECT_EQ(Rows("SELECT 品名规格,占料数量 FROM WLZL_VIEW"), "塑料粒|5");

  reservation.AuditBill();
  reservation.OpenBill(reservation.Number());
  reservation.UnauditBill();
  // Auditing and taking the audit back leave the reservation in force; it is the change to 关闭,
  // once saved, that frees the 5 M.
  EXPECT_EQ(reservation.cCG->Text(), "有效");
  reservation.cCG->SetText("关闭");
  Click(reservation, "aSave");
  EXPECT_EQ(Rows("SELECT 占料数量 FROM WLZL_VIEW"), "");
}

// Esc closes the material list that typing opened, and nothing more: the slip and what was typed before stay.
TEST_P(Slips, EscClosesAnOpenListOfTheLinesAndKeepsTheSlip) {
  auto& slip = SlipFor<TfdLLD>("ZL1", "N|5");
  TkvGrid& lines = *slip.Grid1;
  lines.SetFocus();
  lines.FocusCell(lines.FindColumn("物料编号"), 2);
  Type(lines, "M");
  // Makes sure that the list is open, as the first Esc would otherwise have nothing to close and
  // could reach the slip.
  ASSERT_TRUE(lines.GetEditorGrid() && lines.GetEditorGrid()->Visible());
  Press(lines, "Esc");
  EXPECT_TRUE(slip.Visible());
  EXPECT_FALSE(lines.InEdit());
  // The half-typed second line goes with the list. The next Esc asks before leaving, since the
  // slip was never saved, and the answer No keeps it open.
  EXPECT_EQ(GridText(lines, "物料编号,数量"), "N|5");
  ExpectMessage("确实要不保存退出吗?", mrNo);
  Press(lines, "Esc");
  EXPECT_EQ(MessagesShown().back().default_button, mbNo);
  EXPECT_TRUE(slip.Visible());
}

// The first pane tells what the slip is until the cursor stands in the lines, then where: the place among the columns
// shown, counted from 1 on the left, and the lines in use, a line being typed among them.
TEST_P(Slips, TheFirstPaneReadsTheSameInEverySlip) {
  const auto walk = [&](TfdCustomBaseClass& slip, const QString& key, const QString& typed, const QString& at_key,
                        const QString& at_remarks) {
    const std::string name = slip.ClassName().toStdString();
    EXPECT_EQ(Pane(slip, 1), "新增") << name;
    TkvGrid& lines = *slip.Grid1;
    lines.SetFocus();
    EXPECT_EQ(Pane(slip, 1), "1,1 共 0 行") << name;
    lines.SetCol(lines.FindColumn("备注"));
    EXPECT_EQ(Pane(slip, 1), at_remarks + ",1 共 0 行") << name;
    lines.SetCol(lines.FindColumn(key));
    Type(lines, typed);
    // The line must still be in edit here: the count of 1 below is about a line that has not been
    // entered yet, and Esc takes it back to 0.
    ASSERT_TRUE(lines.InEdit()) << name;
    EXPECT_EQ(Pane(slip, 1), at_key + ",1 共 1 行") << name;
    KeepPicture(slip, "typed_line_" + slip.ClassName());
    Press(lines, "Esc");
    EXPECT_EQ(Pane(slip, 1), at_key + ",1 共 0 行") << name;
    Click(slip, "aNew");
    EXPECT_EQ(Pane(slip, 1), "新增") << name;
  };
  // The last two arguments are the places of the key column and of 备注 among the columns shown; in
  // a receipt they are 3 and 10.
  walk(OpenDocument<TfdLLD>(), "物料编号", "M", "1", "6");
  walk(OpenDocument<TfdJCD>(), "产品编号", "P", "3", "10");
  walk(OpenDocument<TfdBLD>(), "物料编号", "M", "1", "6");
}

// However a slip is reached, a stored one reads 修改 and a new one 新增, also after the cursor was in the lines.
TEST_P(Slips, TheFirstPaneSaysWhetherTheSlipIsStoredHoweverItWasReached) {
  Run("INSERT INTO CKLLB (领料单号,领料时间) VALUES ('LL1','2025-03-01'), ('LL2','2025-03-02')");
  Run("INSERT INTO CKLLB_ITEM (领料单号,物料编号,数量) VALUES ('LL1','M',1), ('LL2','N',2), ('LL2','M',3)");
  auto& slip = OpenDocument<TfdLLD>("LL1");
  // Puts the cursor in the lines first and checks that the pane shows a position, so a text left
  // over from there could not pass for the expected one.
  const auto step = [&](const std::function<void()>& reach, const QString& number, const QString& pane) {
    slip.Grid1->SetFocus();
    ASSERT_THAT(Pane(slip, 1).toStdString(), testing::HasSubstr(" 共 "));
    reach();
    EXPECT_EQ(slip.StoredNumber(), number);
    EXPECT_EQ(Pane(slip, 1), pane) << number.toStdString();
  };
  EXPECT_EQ(Pane(slip, 1), "修改");
  step([&] { Click(slip, "aNew"); }, "", "新增");
  // aLast steps back from the new slip to the newest stored one and then to the one before it;
  // aNext goes forward again and, past the newest, ends on a new slip.
  step([&] { Click(slip, "aLast"); }, "LL2", "修改");
  step([&] { Click(slip, "aLast"); }, "LL1", "修改");
  step([&] { Click(slip, "aNext"); }, "LL2", "修改");
  step([&] { Click(slip, "aNext"); }, "", "新增");
  step([&] { slip.OpenBill("LL1"); }, "LL1", "修改");
}

}  // namespace
}  // namespace pelmora
