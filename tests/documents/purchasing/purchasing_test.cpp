/*
 * Checks purchase orders and requests from entry to storage: what a supplier, a material or a
 * source document fills in, what loading must leave alone, and what stops a save. Prices are in
 * the order's currency while the limits of a material are not, so the rate of 7 set up here enters
 * many figures. The supplier is chosen before the lines, because the price of a line depends on
 * it.
 */
#include "documents/materials/material_test.h"
#include "documents/purchasing/purchase_order.h"
#include "documents/purchasing/purchase_request.h"
#include "frame/windows/record_editors.h"
#include "host/database/users.h"

namespace pelmora {
namespace {

class Purchasing : public MaterialTest {
 protected:
  // G1 is approved, trades in USD and has a price for M. G2 is on trial and has a price for N,
  // which must not show up in orders to G1. The quote in the name of G1 makes each query that uses
  // it prove its quoting.
  Purchasing() {
    Run("INSERT INTO STBZB (货币符号,汇率) VALUES ('USD',7)");
    Run("INSERT INTO CGGYSB (供应商名,供应商代码,联系人,等级,币别,采购员,标识1) VALUES"
        " ('O''Neil','G1','老王','合格','USD','周敏','东'), ('新厂','G2',NULL,'试用','RMB',NULL,'西')");
    Run("INSERT INTO SPKHBHB (物料编号,厂商,厂商品号,厂商单价) VALUES ('M','O''Neil','X1',2.5), ('N','新厂','Y1',9)");
  }

  // Leaves the saved order open in the form. As the first order of a test it gets the number
  // CG25030001, on which later steps rely.
  TfdCDD& StoredOrder(const QString& lines) {
    auto& order = OpenDocument<TfdCDD>();
    order.cGYS->SetNewText("O'Neil");
    EnterRows(*order.Grid1, "物料编号,数量", lines);
    Click(order, "aSave");
    return order;
  }
};
ON_BOTH_ENGINES(Purchasing);

TEST_P(Purchasing, AnOrderFillsItselfFromSupplierAndMaterials) {
  Run("UPDATE SPMCB SET 以重计价='V', 单重=0.5 WHERE 物料编号='N'");
  const auto order = OpenHiddenBill<TfdCDD>();
  Tick(*order, "chkAutoJHDate");
  order->cGYS->SetNewText("O'Neil");
  order->cbxLYLX->SetNewText("订单");
  order->cbxLYD->SetNewText("SO1");
  // A blank date in the first line becomes the current day; in a later line it repeats the date
  // above, so A gets 2025-04-01.
  EnterRows(*order->Grid1, "交货时间,物料编号,数量", "|M|4; 2025-04-01|N|6; |A|1");
  ASSERT_EQ(order->CheckSaveBill(SaveMode::kAtOnce), SaveResult::kDone);

  // M costs 4*2.5=10. N has no price from this supplier and takes the reference price of 10,
  // charged by weight: 6*0.5*10=30. A has no price and adds 0. The sum of 40 at a rate of 7 gives
  // 280.
  EXPECT_EQ(
      Rows("SELECT 订单号,供应商代码,供应商联系人,采购员,币别,汇率,来源类型,来源单号,原币金额,本位币金额 FROM CGDDB"),
      "CG25030001|G1|老王|周敏|USD|7|订单|SO1|40|280");
  EXPECT_EQ(Rows("SELECT 物料编号,品名规格,厂商品号,单价,金额,交货时间 FROM CGDDB_ITEM ORDER BY ID"),
            "M|塑料粒|X1|2.5|10|2025-03-03; N|螺丝||10|30|2025-04-01; A|机头||NULL|0|2025-04-01");
  Variant value;
  EXPECT_TRUE(order->GetVarValue("供应商等级", value) && value == Variant("合格"));
  // A name that runs on into SQL is no variable and gets no value.
  EXPECT_FALSE(order->GetVarValue("供应商1 FROM STDLB --", value));
}

TEST_P(Purchasing, AnOrderIsEnteredWithTheKeyboard) {
  auto& order = OpenDocument<TfdCDD>();
  Type(order, "G1\t");  // a supplier is also found by its code
  EXPECT_EQ(order.cGYS->Text(), "O'Neil");
  Press(*order.Date1, "Return");  // passes over the hidden columns
  Type(order, "N\n");
  ExpectForm("TfrmSelectDataForm", [](TForm& picker) {
    EXPECT_EQ(GridText(Find<TkvGrid>(picker, "Grid1"), "物料编号"), "A; M; N; P; Q");
    picker.Close();
  });
  Press(*order.Grid1, "F3");

  order.Grid1->ColumnByHeader("厂商品号")->SetVisible(true);
  // X1 is the supplier's own number for M, and entering it finds the material together with its
  // price.
  TypeInCell(order, "厂商品号", 2, "X1");
  EXPECT_EQ(GridText(*order.Grid1, "物料编号,单价"), "N|10; M|2.5");
}

TEST_P(Purchasing, LoadingKeepsWhatIsStored) {
  auto& order = StoredOrder("M|4");
  // Each stored value differs from what the supplier or the material would fill in, so any
  // refilling during the load shows.
  Run("UPDATE CGDDB SET 币别='HKD', 汇率=0.9, 供应商联系人='小李', 采购员='吴涛'");
  Run("UPDATE CGDDB_ITEM SET 单价=1.25");
  order.Grid1->Columns()[order.Grid1->FindColumn("单价")]->SetIndex(0);  // now loaded before the material
  order.OpenBill(order.Number());
  for (const auto& [box, text] : {std::pair{"cBB", "HKD"}, {"eHL", "0.9"}, {"eGYSLikeMan", "小李"}, {"cYWY", "吴涛"}})
    EXPECT_EQ(TextOf(order, box), text);
  EXPECT_EQ(GridText(*order.Grid1, "单价,金额,物料类别"), "1.25|5|塑料");
  EXPECT_FALSE(order.IsModified());
  // Once loaded, a currency chosen by hand does bring its rate.
  order.cBB->SetNewText("USD");
  EXPECT_EQ(order.eHL->Text(), "7");
}

TEST_P(Purchasing, AQuantityTypedAndCancelledWithEscLeavesTheOrderUnchanged) {
  auto& order = StoredOrder("M|4");
  order.OpenBill(order.Number());
  const QString stored = GridText(*order.Grid1, "数量,金额");
  order.Grid1->FocusCell(order.Grid1->FindColumn("数量"), 1);
  Type(*order.Grid1, "999");
  // The amount follows while the quantity is being typed, so Esc has to restore both.
  EXPECT_NE(GridText(*order.Grid1, "数量,金额"), stored);
  Press(*order.Grid1, "Esc");
  EXPECT_EQ(GridText(*order.Grid1, "数量,金额"), stored);
  EXPECT_FALSE(order.IsModified());
  Click(order, "aNew");  // asks nothing
}

TEST_P(Purchasing, SavingAgainRoundsNoFigure) {
  auto& order = StoredOrder("M|100000");
  Run("UPDATE CGDDB_ITEM SET 单价=0.00035, 单重=0.000012, 金额=35");
  order.OpenBill(order.Number());
  // A remark is changed so that the save has something to write, while the figures were not
  // touched.
  TypeInCell(order, "备注", 1, "x");
  Click(order, "aSave");
  // The factors turn tiny figures into readable ones: 0.00035*100000=35. The total weight is
  // 100000*0.000012=1.2.
  EXPECT_EQ(Rows("SELECT 备注, 单价*100000, 单重*1000000, 总重, 金额 FROM CGDDB_ITEM"), "x|35|12|1.2|35");
}

TEST_P(Purchasing, ASupplierOnTrialNeedsAnAdministratorsPassword) {
  auto& order = StoredOrder("M|4");
  Click(order, "aNew");
  order.cGYS->SetNewText("新厂");  // the administrator is not asked
  EXPECT_EQ(Pane(order, 3), "供应商等级为 试用");

  SaveUser(Db(), kAdministrator, "s3cret");
  SignInAs("小张", {{42, 0xFFFF}});
  // No value means that the input was cancelled. Anything but the right password leaves both the
  // supplier and its code empty.
  const struct {
    std::optional<QString> password;
    const char* supplier;
  } cases[] = {{std::nullopt, ""}, {"", ""}, {"wrong", ""}, {"s3cret", "新厂G2"}};
  for (const auto& c : cases) {
    // Goes back to the approved supplier first, so that choosing the one on trial is a change each
    // time.
    order.cGYS->SetNewText("O'Neil");
    ExpectInput("供应商为试用等级,需输入密码确认?", c.password);
    order.cGYS->SetNewText("新厂");
    EXPECT_EQ(order.cGYS->Text() + TextOf(order, "eGYSName"), c.supplier);
  }
  EXPECT_TRUE(LastInputRequest().password);

  order.ClearModified();
  order.OpenBill("CG25030001");
  order.cGYS->SetNewText("新厂");  // nor is anyone on a stored order
}

TEST_P(Purchasing, TheSupplierListKeepsToTheUsersScopeAndHearsOfChanges) {
  // G1 is marked 东 and in scope; G2 is marked 西 and comes in when its mark turns to 北.
  Limit("2", "东,北");
  auto& order = OpenDocument<TfdCDD>();
  EXPECT_EQ(Offered(order, "cGYS"), "O'Neil");
  Run("UPDATE CGGYSB SET 标识1='北'");
  // Tells the open order that suppliers have changed, so that its list is read anew.
  order.Perform(kMasterDataChanged, 6);
  EXPECT_EQ(Offered(order, "cGYS"), "O'Neil,新厂");
}

TEST_P(Purchasing, APriceBeyondItsLimitsIsCleared) {
  Run("UPDATE SPMCB SET 最高进价=21, 最低进价=7");
  auto& order = StoredOrder("M|4");  // at a rate of 7
  // The limits of 21 and 7 are 3 and 1 in USD. 3.1*7=21.7 is too high and 0.9*7=6.3 too low, while
  // 3*7=21 just fits. A price of 0 is let through although it is below the minimum.
  const struct {
    const char *typed, *message, *kept;
  } cases[] = {{"3.1", "单价超出了此物料最高进价.", ""},
               {"0.9", "单价超出了此物料最低进价.", ""},
               {"3", "", "3"},
               {"0", "", "0"}};
  for (const auto& c : cases) {
    if (*c.message) ExpectMessage(c.message);
    TypeInCell(order, "单价", 1, c.typed);
    EXPECT_EQ(GridText(*order.Grid1, "单价"), c.kept);
  }
}

TEST_P(Purchasing, ASourceDocumentReplacesTheLines) {
  Run("INSERT INTO CGXJB (询价单号,询价时间,供应商,币别,汇率) VALUES ('XJ1','2025-03-01','O''Neil','EUR',8),"
      " ('XJ0','2024-11-01',NULL,NULL,NULL)");
  Run("INSERT INTO CGXJB_ITEM (询价单号,物料编号,品名规格,单位,数量,单价,金额) VALUES ('XJ1','N','螺丝','个',5,8,40)");
  Run("INSERT INTO CGSGB (申购单号,申购时间,供应商,币别,汇率) VALUES ('SG1','2025-03-01','O''Neil','HKD',0.9)");
  Run("INSERT INTO CGSGB_ITEM (申购单号,物料编号,申购数量,交货时间) VALUES ('SG1','M',7,'2025-03-20')");
  auto& order = StoredOrder("M|4; A|1");
  // Empties the number first, so that naming the same document twice counts as a new choice.
  // Answers currency, rate and lines in one text.
  const auto take = [&](const char* kind, const char* number) {
    order.cbxLYLX->SetNewText(kind);
    order.cbxLYD->SetText({});
    order.cbxLYD->SetNewText(number);
    return order.cBB->Text() + u' ' + order.eHL->Text() + u' ' + GridText(*order.Grid1, "物料编号,数量,金额");
  };
  // An unknown number changes nothing.
  EXPECT_EQ(take("询价单", "none"), "USD 7 M|4|10; A|1|");
  EXPECT_EQ(Offered(order, "cbxLYD"), "XJ1");
  // The lines come over at once, but currency and rate do so only after chkattrLYJG is ticked.
  EXPECT_EQ(take("询价单", "XJ1"), "USD 7 N|5|40");
  Tick(order, "chkattrLYJG");
  EXPECT_EQ(take("询价单", "XJ1"), "EUR 8 N|5|40");
  EXPECT_EQ(PickAll(order, "物料编号,单价"), "N|8");
  EXPECT_FALSE(Find<TControl>(order, "treeLB").Visible());

  // A request empties the lines and leaves the user to pick from it, until chkattrAutoGetLYD
  // fetches them directly.
  EXPECT_EQ(take("申购单", "SG1"), "HKD 0.9 ");
  EXPECT_EQ(PickAll(order, "物料编号,数量"), "M|7");
  Tick(order, "chkattrAutoGetLYD");
  // The request has no price, so the supplier's applies: 7*2.5=17.5.
  EXPECT_EQ(take("申购单", "SG1"), "HKD 0.9 M|7|17.5");
  Click(order, "aSave");
  EXPECT_EQ(Rows("SELECT 物料编号,数量,交货时间 FROM CGDDB_ITEM"), "M|7|2025-03-20");
}

TEST_P(Purchasing, AnOrderStaysAboveWhatWasDelivered) {
  auto& order = StoredOrder("M|4; M|6; N|2");
  Run("INSERT INTO CGSHB (订单号,物料编号,数量) VALUES ('CG25030001','M',9), ('CG25030001','N',1)");
  order.OpenBill(order.Number());
  // 1+8=9 equals the 9 delivered and is accepted, though the first line alone is far below it.
  EnterRows(*order.Grid1, "数量", "1; 8");  // the sum is what counts
  Click(order, "aSave");

  order.Grid1->SetNewCell("数量", 2, "7.5");
  order.Grid1->DeleteLine(3);
  // 1+7.5=8.5 is less than the 9 delivered, and N is gone although 1 was delivered. One save
  // reports both.
  ExpectMessage("M 的已交货数量9,大於修改後的订购数量!.");
  ExpectMessage("N 已经有交货记录,不能将其从订单中清除");
  Click(order, "aSave");
  ExpectMessage("此订单已有交货记录,不允许删除");
  Click(order, "aDel");
  // The refused save and the refused deletion leave the rows of the last good save.
  EXPECT_EQ(Rows("SELECT 数量 FROM CGDDB_ITEM ORDER BY ID"), "1; 8; 2");
}

TEST_P(Purchasing, OnlyARequestGoesWithoutASupplier) {
  auto& order = OpenDocument<TfdCDD>();
  // Lines are taken first, so that the supplier is what the order lacks.
  EXPECT_EQ(PickAll(order, "物料编号"), "A; M; N; P; Q");
  ExpectMessage("数据不完整,请选择供应商!");
  Click(order, "aSave");

  auto& request = OpenDocument<TfdSGD>();
  EnterRows(*request.Grid1, "物料编号,申购数量,交货时间", "N|3|2025-03-10; M|1|2025-03-20");
  TypeInCell(request, "物料编号", 2, "A");  // brings back the date of the line above
  Click(request, "aSave");
  EXPECT_EQ(Rows("SELECT 物料编号,单位,金额,交货时间 FROM CGSGB_ITEM ORDER BY ID"),
            "N|个|30|2025-03-10; A|套|0|2025-03-10");
}

}  // namespace
}  // namespace pelmora
