/*
 * Checks the production notice from the customer's side: what choosing a customer fills in and
 * displays, how the picker follows the regions, and how the user's scope limits customers,
 * documents and the list. The customers differ in region, mark, creator, currency and credit, and
 * many fields are left NULL, so one choice after another also shows whether old values are
 * cleared.
 */
#include "documents/sales/production_notice.h"

#include "documents/materials/material_test.h"
#include "documents/sales/sales_lists.h"
#include "frame/binding/trees.h"

namespace pelmora {
namespace {

class ProductionNotice : public MaterialTest {
 protected:
  ProductionNotice() {
    Run("INSERT INTO STBZB (货币符号,汇率) VALUES ('USD',7)");
    // The codes carry the tree: 001001 lies below 001.
    Run("INSERT INTO QYB (区域名称,区域编号) VALUES ('国内','001'), ('华东','001001'), ('海外','002')");
    Run("INSERT INTO XSKHB (客户名,客户代码,区域,徽,币别,联系人,电子邮箱,等级,备注,信用额度,制单) VALUES"
        " ('A家乐','K1','华东','甲',NULL,'许静','a@example.com','试用','x',3000,'小张'),"
        " ('B远洋','K2','海外','甲','USD',NULL,NULL,'A',NULL,NULL,'小李'),"
        " ('C南风','K3','国内','乙',NULL,NULL,NULL,NULL,'y',NULL,'小张')");
    Run("INSERT INTO XSKHLXRB (客户,姓名) VALUES ('A家乐','Bo'), ('A家乐','Al'), ('B远洋','Cy')");
  }

  // Stores a notice with one line. The contract typed into CDBEdit2 is what the list shows as
  // 合同编号.
  TfdSCTZD& StoredNotice(const QString& customer, const QString& contract = {}) {
    auto& notice = OpenDocument<TfdSCTZD>();
    Click(notice, "aNew");
    notice.cKH->SetNewText(customer);
    Find<TCDBEdit>(notice, "CDBEdit2").SetText(contract);
    EnterRows(*notice.Grid1, "产品编号,数量", "P|5");
    Click(notice, "aSave");
    return notice;
  }
};
ON_BOTH_ENGINES(ProductionNotice);

TEST_P(ProductionNotice, TheCustomerFillsTheHead) {
  auto& notice = StoredNotice("A家乐");
  // K1 has no currency, which gives a rate of 1.
  EXPECT_EQ(Rows("SELECT 通知单号,客户代码,客户联系人,汇率,品名规格,单位 FROM SCTZB_VIEW"),
            "TZ25030001|K1|许静|1|风扇|台");
  EXPECT_EQ(Offered(notice, "eKHLikeMan"), "Al,Bo");
  EXPECT_EQ(Pane(notice, 4), "客户可用信用额度为 3000");
  // The address is kept in the Category of the mail action.
  EXPECT_EQ(Find<TAction>(notice, "aMailModel").Category(), "a@example.com");

  notice.cKH->SetNewText("B远洋");
  EXPECT_EQ(Pane(notice, 4), "");
  EXPECT_EQ(notice.eHL->Text(), "7");
  // A rate typed by hand must not be replaced by the currency's 7 on saving.
  notice.eHL->SetText("6.5");
  Click(notice, "aSave");
  EXPECT_EQ(notice.eHL->Text(), "6.5");

  notice.cKH->SetNewText("");
  ExpectMessage("数据不完整,请选择客户!");
  Click(notice, "aSave");
  ExpectMessage("此数据已在第 1 行");
  notice.Grid1->SetNewCell("产品编号", 2, "P");
}

// The credit line is an amount, written as the factory's display settings write amounts.
TEST_P(ProductionNotice, TheCreditLineReadsAsAnAmount) {
  Run("UPDATE XSKHB SET 信用额度=1234567.5 WHERE 客户代码='K1'");
  auto& notice = OpenDocument<TfdSCTZD>();
  // The zeros setting pads .5 to .50 and without it .5 stays. With no decimals the amount is
  // rounded, from 1234567.5 to 1,234,568.
  const struct {
    const char *decimals, *zeros, *thousands, *text;
  } cases[] = {{"2", "1", "1", "客户可用信用额度为 1,234,567.50"},
               {"0", "", "1", "客户可用信用额度为 1,234,568"},
               {"2", "", "", "客户可用信用额度为 1234567.5"}};
  for (const auto& c : cases) {
    Set("JEDEC", c.decimals);
    Set("JEWIDEZERO", c.zeros);
    Set("JEDISPCOMMA", c.thousands);
    // Moving away first makes the next line a change of customer, which writes the pane with the
    // new settings.
    notice.cKH->SetNewText("C南风");  // without a credit line
    EXPECT_EQ(Pane(notice, 4), "");
    notice.cKH->SetNewText("A家乐");
    EXPECT_EQ(Pane(notice, 4), c.text) << c.decimals << c.zeros << c.thousands;
  }
}

TEST_P(ProductionNotice, TheGradeShowsWhenTheQuerySelectsIt) {
  auto& notice = OpenDocument<TfdSCTZD>();
  // The pane is built from the columns this query returns, and a NULL grade or remark leaves its
  // part out. Just the trial grade is red.
  notice.cKH->SetAfterSetTextScript("SELECT 等级,备注 FROM XSKHB WHERE 客户名='[客户]'");
  const struct {
    const char *customer, *text;
    TColor color;
  } cases[] = {
      {"A家乐", "客户等级: 试用 备注:x", clRed}, {"B远洋", "客户等级: A", clBlue}, {"C南风", " 备注:y", clBlue}};
  for (const auto& c : cases) {
    notice.cKH->SetNewText(c.customer);
    EXPECT_EQ(Pane(notice, 3), c.text);
    EXPECT_EQ(Find<TControl>(notice, "stsDisp3").Font().Color(), c.color);
  }
}

TEST_P(ProductionNotice, ThePickerListsARegionWithThoseBelowIt) {
  auto& notice = OpenDocument<TfdSCTZD>();
  ExpectForm("TfrmPopForm", [&](TForm& window) {
    auto& customers = Find<TkvGrid>(notice, "grdKH");
    auto& regions = Find<TTreeView>(notice, "treeQY");
    EXPECT_EQ(GridText(customers, "客户代码"), "K1; K2; K3");
    regions.SetSelected(FindTreeNodeText(regions, "国内", true, TextMatch::kEqual));
    // K1 belongs to 华东, below 国内, and is listed with K3, which belongs to 国内 itself.
    EXPECT_EQ(GridText(customers, "客户代码"), "K1; K3");
    ExpectSoundLayout(window);
    KeepPicture(window, "customer_picker");
    // Down moves to the second row of the narrowed list, hence K3.
    Press(customers, "Down, Return");
  });
  Press(*notice.cKH, "F3");
  EXPECT_EQ(TextOf(notice, "eKHName"), "K3");
}

TEST_P(ProductionNotice, AUserSeesOnlyTheCustomersInScope) {
  StoredNotice("A家乐", "H1");
  StoredNotice("B远洋", "H2");
  StoredNotice("C南风", "H3").Free();
  // One limit goes by creator and admits K1 and K3, the other by mark and admits K1 and K2.
  // Together they leave K1.
  Limit("1UR", "小张");
  Limit("1B", "甲");
  Set("BBYS", "2");
  auto& notice = OpenDocument<TfdSCTZD>();
  EXPECT_EQ(Offered(notice, "cKH"), "A家乐");
  Click(notice, "aLast");
  // Going to the last notice, even twice, must not reach those of the other customers.
  Click(notice, "aLast");
  EXPECT_EQ(notice.cKH->Text(), "A家乐");

  auto& list = OpenReport<TfbSCTZB>("数量>0");
  // The list admits H3 as well, whose customer is not offered in the box below. The first 6
  // characters hold the two numbers, and what follows is ignored.
  EXPECT_EQ(GridText(*list.Grid1, "合同编号").left(6), "H1; H3");
  EXPECT_EQ(Offered(list, "cbxHT"), "H3,H2");
  EXPECT_EQ(Offered(list, "cKH"), "A家乐");
}

}  // namespace
}  // namespace pelmora
