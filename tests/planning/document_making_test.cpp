// From suggestions to purchase orders, requests, manufacturing orders and reservations, and deleting them again.

#include "planning/analysis_test.h"
#include "platform/ui/menu.h"
#include "support/pdf.h"

namespace pelmora {
namespace {

// The fixture adds readers for the three places where making documents leaves traces: order lines,
// request lines, and the link from a suggestion to its document. The tests compare these with what
// the grids show, because both must change together. AnalysisTest supplies the data. In the saved
// SO1 analysis the purchase suggestions in grdJY are Y, Z, X and W, in rows 1 to 4, and W has
// nothing to order.
class DocumentMaking : public AnalysisTest {
 protected:
  // Gives one entry for each order line, in the order of storing rather than of numbers. PO0 was
  // there before the test and is left out.
  QString Orders() {
    return Rows(
        "SELECT 订单号, 供应商, 销售订单, 物料编号, 数量, 单价 FROM CGDDB_VIEW WHERE 订单号<>'PO0' ORDER BY ID");
  }
  QString Requests() { return Rows("SELECT 申购单号, 物料编号, 申购数量 FROM CGSGB_ITEM ORDER BY ID"); }
  // A suggestion without a document drops out whether its number is empty or NULL, since NULL<>''
  // is not true in SQL.
  QString Links() { return Rows("SELECT 物料编号, 单据号, 已下单量 FROM MRP_JY_B WHERE 单据号<>'' ORDER BY ID"); }
  /// Buttons that a site shows through its attribute file.
  static void ClickHidden(TForm& form, const QString& name) {
    Find<TControl>(form, name).SetVisible(true);
    Click(form, name);
  }
};
ON_BOTH_ENGINES(DocumentMaking);

TEST_P(DocumentMaking, MakesOneOrderForEachSupplierAndOnlyOnce) {
  // The user has a purchase order window open on PO0. Making orders must leave it there, while the
  // double-click at the end of the test may move it.
  auto& users_own = dynamic_cast<TfdCustomBaseClass&>(*OpenBillForm(*FindClass("TfdCDD"), "PO0"));
  auto& form = Saved<TfdDDMrpDan>();
  EXPECT_EQ(Tree(form), "P|90; A|150; S|160; Y|90; Z|280; X|; X|300; B|90; W|0");
  Click(form, "Button3");
  const QString made = Orders();
  EXPECT_EQ(made, "SO1-01|乙|SO1|Y|90|3; SO1-02|甲|SO1|Z|280|1.2; SO1-02|甲|SO1|X|300|0.45");
  EXPECT_EQ(Find<TControl>(form, "stsDisp2").Caption(), "已生成 2 张单据");
  // A second press finds the rows already linked, so it makes nothing and says so in the status
  // bar.
  Click(form, "Button3");
  EXPECT_EQ(Orders(), made);
  EXPECT_EQ(Find<TControl>(form, "stsDisp2").Caption(), "没有生成单据:没有可下单的建议");
  // The amount is the sum over both lines of the order: 280 × 1.2 + 300 × 0.45 = 336 + 135 = 471.
  EXPECT_EQ(Rows("SELECT 来源类型, 来源单号, 原币金额 FROM CGDDB WHERE 订单号='SO1-02'"), "订单|SO1|471");
  EXPECT_EQ(Links(), "Y|SO1-01|90; Z|SO1-02|280; X|SO1-02|300");
  EXPECT_FALSE(form.IsModified());
  EXPECT_EQ(users_own.Number(), "PO0");

  // Y is delivered in full and X in part, so the reload must show 90 − 90 = 0 and 300 − 100 = 200
  // still to come, with Z's 280 untouched.
  Run("INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('SO1-01', 'Y', 90), ('SO1-02', 'X', 100)");
  form.OpenBill("SO1");
  EXPECT_EQ(GridText(*form.grdJY, "已交数量,未交数量"), "90|0; 0|280; 100|200; |");
  // Row 2 is Z, whose document is SO1-02. The window that is already open shows it.
  form.grdJY->OnCellDblClick(form.grdJY, form.grdJY->FindColumn("单据号"), 2, true);
  EXPECT_EQ(users_own.Number(), "SO1-02");
}

TEST_P(DocumentMaking, ShowsWhatWasOrderedAndDeliveredAsAReloadShowsIt) {
  IniFile& system = *TheHost().AttachInfo().system_settings;
  system.WriteString(kDisplaySection, "DISPCOMMA", "1");
  system.Save();
  auto& form = Saved<TfdDDMrpDan>();
  // Raised above a thousand before ordering, so that the amounts in the grid carry a separator.
  form.grdJY->SetNewCell("建议量", 2, "1200");
  Click(form, "aSave");
  Click(form, "Button3");
  const auto ordered = [&] { return GridText(*form.grdJY, "物料编号,已下单量,已交数量,未交数量"); };
  // The grid shows 1,200 right after ordering, with no reload in between, while the table holds
  // the plain 1200. W was not ordered and keeps blank cells, not zeros.
  EXPECT_EQ(ordered(), "Y|90|0|90; Z|1,200|0|1,200; X|300|0|300; W|||");
  EXPECT_EQ(Links(), "Y|SO1-01|90; Z|SO1-02|1200; X|SO1-02|300");
  Run("INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('SO1-02', 'Z', 1100)");
  form.OpenBill("SO1");
  EXPECT_EQ(ordered(), "Y|90|0|90; Z|1,200|1,100|100; X|300|0|300; W|||");
  // This save comes after a reload with separators on. Z's 1,200 must go back as 1200, and W,
  // changed but never ordered, must stay NULL.
  form.grdJY->SetNewCell("建议量", 4, "5");
  Click(form, "aSave");
  EXPECT_EQ(Rows("SELECT 物料编号, 已下单量 + 0 FROM MRP_JY_B WHERE 物料编号 IN ('Z', 'W') ORDER BY ID"),
            "Z|1200; W|NULL");
}

// The planner raises Z after its order and X after its request, or P after its manufacturing order.
TEST_P(DocumentMaking, SaysWhatIsLeftUnorderedOfARowThatRoseAfterItsDocument) {
  auto& form = Saved<TfdDDMrpDan>();
  // X becomes a request without a supplier. Requests are numbered apart from orders, so X gets
  // SO1-01 although Y's order has that number too.
  EnterRows(*form.grdJY, "单据类型,供应商", "申购单|", 3);
  Click(form, "aSave");
  Click(form, "Button3");
  const QString documents = Orders() + "; " + Requests();
  EXPECT_EQ(Links(), "Y|SO1-01|90; Z|SO1-02|280; X|SO1-01|300");
  form.grdJY->SetNewCell("建议量", 2, "300");
  form.grdJY->SetNewCell("建议量", 3, "350");
  Click(form, "aSave");
  // One message names both rows with what is left: 300 − 280 = 20 and 350 − 300 = 50. The rows
  // already have documents, so no further one is made for the rest.
  ExpectMessage(
      "SO1 Z:建议量300,已下单280,尚未下单20(单据号SO1-02)\nSO1 X:建议量350,已下单300,尚未下单50(单据号SO1-01)");
  Click(form, "Button3");
  EXPECT_EQ(Orders() + "; " + Requests(), documents);

  // A request stored without what it asked for is passed over: no message comes.
  form.grdJY->SetNewCell("建议量", 2, "280");
  // Z is back at the 280 that was ordered, so X, still at 350, is the one row that could bring the
  // message.
  form.grdJY->SetValueCells("已下单量", 3, "");
  Click(form, "aSave");
  Click(form, "Button3");
  EXPECT_EQ(Orders() + "; " + Requests(), documents);
}

TEST_P(DocumentMaking, SaysWhatIsLeftUnorderedOfAManufacturingSuggestionThatRose) {
  auto& plan = Saved<TfdMPSDan3>();
  ClickHidden(plan, "Button4");
  plan.grdSCJY->SetNewCell("建议量", 1, "100");
  Click(plan, "aSave");
  // The second press reports 100 − 90 = 10 and adds no order: the three for P, A and S remain.
  ExpectMessage("SO1 P:建议量100,已下单90,尚未下单10(单据号ZL25030001)");
  ClickHidden(plan, "Button4");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM SCKDB"), "3");
}

TEST_P(DocumentMaking, PrintsAllItsOrdersThroughAFormOfItsOwn) {
  auto& users_own = dynamic_cast<TfdCustomBaseClass&>(*OpenBillForm(*FindClass("TfdCDD"), "PO0"));
  auto& form = Saved<TfdDDMrpDan>();
  Click(form, "Button3");
  ExpectFileDialog({HomePath("orders.pdf")});
  // The second order's file dialog is cancelled, so SO1-02 is not counted as printed and its count
  // stays NULL.
  ExpectFileDialog({});
  Click(Find<TMenuItem>(form, "N9"));
  EXPECT_EQ(users_own.Number(), "PO0");
  EXPECT_EQ(Rows("SELECT 订单号, 打印次数 FROM CGDDB WHERE 订单号 LIKE 'SO1%' ORDER BY 订单号"),
            "SO1-01|1; SO1-02|NULL");
  EXPECT_TRUE(PdfPages(HomePath("orders.pdf")).value(0).contains("订单号:SO1-01"));
}

// The plan and the order analysis are separate documents with suggestions of their own. What the
// plan ordered for SO1 must still count in the other, even after an edit and a save there.
TEST_P(DocumentMaking, WhatAPlanHasOrderedIsNotOrderedAgainFromTheOrdersAnalysis) {
  Click(Saved<TfdMPSDan3>(), "Button3");
  const QString orders = Orders();
  auto& form = OpenNetting<TfdDDMrpDan>();
  ExpectMessage("此订单已经分析过", mrYes);
  form.cbxDD->SetNewText("SO1");
  form.grdsglBom->SetNewCell("物料产地", 2, "东莞");
  Click(form, "aSave");
  Click(form, "Button3");
  EXPECT_EQ(Orders(), orders);
}

// The other desk is still writing when this one starts, and has ordered every row by the time it may go on.
TEST_P(DocumentMaking, TwoDesksAtOnceOrderOnlyOnce) {
  auto& form = Saved<TfdDDMrpDan>();
  // The other desk writes an order header without lines and links every row that has a suggestion.
  // Orders() lists lines, so B-01 does not appear in it, and any line there would come from this
  // desk.
  WhileAnotherDeskWrites({"INSERT INTO CGDDB (订单号, 供应商) VALUES ('B-01', '甲')",
                          "UPDATE MRP_JY_B SET 单据号='B-01', 已下单量=建议量 WHERE TAG='0' AND 建议量>0"},
                         [&] { Click(form, "Button3"); });
  EXPECT_EQ(Orders(), "");
  // The window takes over the other desk's numbers and amounts without being reopened.
  EXPECT_EQ(GridText(*form.grdJY, "物料编号,单据号,已下单量"), "Y|B-01|90; Z|B-01|280; X|B-01|300; W||");
  EXPECT_EQ(Find<TControl>(form, "stsDisp2").Caption(), "没有生成单据:另一处已为这些建议生成了单据");
}

TEST_P(DocumentMaking, DocumentsAndTheirLinksAreStoredTogetherOrNotAtAll) {
  auto& form = Saved<TfdDDMrpDan>();
  // Fails the statement that writes the ordered amounts back to the suggestions. An order stored
  // without that link would be made again at the next press.
  HostDB->GetConnection().SetStatementHook([](const QString& statement) {
    const auto has = [&](const char* word) { return statement.contains(word, Qt::CaseInsensitive); };
    if (has("UPDATE") && has("MRP_JY_B") && has("已下单量")) throw EDatabaseError("连接中断");
  });
  ExpectMessage("连接中断");
  Click(form, "Button3");
  EXPECT_EQ(Orders() + Links(), "");
  // The grid must not keep numbers of orders that were rolled back.
  EXPECT_EQ(GridText(*form.grdJY, "单据号,已下单量"), "|; |; |; |");

  HostDB->GetConnection().SetStatementHook({});
  Click(form, "Button3");
  // The failed attempt used up no numbers, so the orders start at SO1-01 again.
  EXPECT_EQ(Links(), "Y|SO1-01|90; Z|SO1-02|280; X|SO1-02|300");
  EXPECT_FALSE(form.IsModified());
}

// Other desks wait for the turn in which documents are made, and should not wait for a message box.
TEST_P(DocumentMaking, ARefusalIsShownOnceTheTurnIsOver) {
  auto& form = Saved<TfdDDMrpDan>();
  HostDB->GetConnection().SetStatementHook([refuses = true](const QString& statement) mutable {
    const auto has = [&](const char* word) { return statement.contains(word, Qt::CaseInsensitive); };
    // The exchange comes last in the condition, so the one refusal is spent on the first insert of
    // order lines and not on an earlier statement.
    if (has("INSERT") && has("CGDDB_ITEM") && std::exchange(refuses, false)) throw EDatabaseError("磁盘已满");
  });
  {
    const TurnWatch watch;
    ExpectMessage("磁盘已满");
    Click(form, "Button3");
    EXPECT_EQ(watch.ShownInTurn(), "");
  }
  // The refusal of the first order does not stop the second. Y stays unlinked and can be ordered
  // later.
  EXPECT_EQ(Links(), "Z|SO1-02|280; X|SO1-02|300");
}

// Its rows are no longer under the number that the window knows, so the documents would stay unknown to them.
TEST_P(DocumentMaking, APlanRenumberedElsewhereMakesNothingUntilLoadedAgain) {
  auto& plan = Saved<TfdMPSDan3>();
  const QString number = plan.Number();
  // A second connection renumbers both the plan and its suggestions, while the open window still
  // holds the old number.
  const auto desk = Connect();
  for (const char* table : {"SCJFB", "SCJFB_ITEM"})
    desk->Execute({"UPDATE " + QString(table) + " SET 计划单号='J2' WHERE 计划单号=?", {number}});
  for (const char* table : {"MRP_JY_B", "MRP_SGLBOM_B"})
    desk->Execute({"UPDATE " + QString(table) + " SET 分析单号='J2' WHERE 分析单号=?", {number}});
  ExpectMessage("需求建议已被删除或重新分析");
  Click(plan, "Button3");
  EXPECT_EQ(Orders() + Links(), "");
  EXPECT_EQ(GridText(*plan.grdJY, "单据号"), "; ; ; ");

  plan.OpenBill("J2");
  // Once loaded as J2 the rows are found again. Two presses still make just two orders, numbered
  // after the new plan.
  for (int twice = 0; twice < 2; ++twice) Click(plan, "Button3");
  EXPECT_EQ(Links(), "Y|J2-01|90; Z|J2-02|280; X|J2-02|300");
  EXPECT_EQ(Rows("SELECT COUNT(DISTINCT 订单号) FROM CGDDB WHERE 订单号<>'PO0'"), "2");
}

TEST_P(DocumentMaking, TwoAnalysesCannotTakeTheSameOrderLine) {
  const auto desk = Connect();
  desk->Execute("INSERT INTO SCJFB (计划单号) VALUES ('JH-B')");
  // The form has been analysed before this is called, so the rival line appears between its run
  // and its save, and the save has to find it.
  const auto expect_refused = [&](TfdTreeAnalysisBase& form) {
    desk->Execute("INSERT INTO SCJFB_ITEM (计划单号, 订单号, 产品编号) VALUES ('JH-B', 'SO1', 'P')");
    const TurnWatch watch;
    ExpectMessage("订单SO1的P已在JH-B中分析");
    Click(form, "aSave");
    EXPECT_EQ(watch.ShownInTurn(), "");
    // A refused save leaves the form a new document and stores none of its lines. The rival line
    // is then removed, so that the second form meets the same start.
    EXPECT_TRUE(form.IsNewBill());
    EXPECT_EQ(Rows("SELECT 计划单号 FROM SCJFB_ITEM"), "JH-B");
    desk->Execute("DELETE FROM SCJFB_ITEM");
  };
  expect_refused(Analysed<TfdMPSDan3>());
  expect_refused(Analysed<TfdDDMrpDan>());
}

TEST_P(DocumentMaking, RefusesUntilTheAnalysisIsReady) {
  auto& plan = Analysed<TfdMPSDan3>();
  const auto expect_refusal = [&](const char* message) {
    ExpectMessage(message);
    Click(plan, "Button3");
  };
  // Both gaps are made at the start, so the messages that follow show the order of the checks:
  // saved first, then the document kind of row 3, and the supplier of row 1 after that.
  plan.grdJY->SetNewCell("供应商", 1, "");
  plan.grdJY->SetNewCell("单据类型", 3, "");
  expect_refusal("请先保存分析单");
  Click(plan, "aSave");
  expect_refusal("第3行,请指明转何种单据");
  plan.grdJY->SetNewCell("单据类型", 3, "申购单");
  Click(plan, "aSave");
  expect_refusal("第1行,物料没有指定厂商");
  // Row 1 still has no supplier, yet the approval message comes, so approval is checked before
  // suppliers.
  HostSettings->SetValue("DDSHSC", "1");
  expect_refusal("单据没有通过审核");
  EXPECT_EQ(Orders(), "");
}

TEST_P(DocumentMaking, RequestsSumEachMaterialAndNumbersSkipWhatIsTaken) {
  AddOrder("SO2", "P:10");
  // J-01 is taken among the orders, so they start at J-02, while the request can still be J-01.
  Run("INSERT INTO CGDDB (订单号) VALUES ('J-01')");
  auto& plan = Analysed<TfdMPSDan3>();
  plan.DanJiHao->SetText("J");
  // Rows 3 and 7 are X for SO1 and for SO2.
  for (const int row : {3, 7}) plan.grdJY->SetNewCell("单据类型", row, "申购单");
  Click(plan, "aSave");
  Click(plan, "Button3");
  EXPECT_EQ(Orders(), "J-02|乙|SO1|Y|90|3; J-02|乙|SO2|Y|30|3; J-03|甲|SO1|Z|280|1.2; J-03|甲|SO2|Z|120|1.2");
  // The request joins both needs of X in one line, 300 + 200 = 500. Orders keep a line for each
  // sales order, and each suggestion is linked with its own share.
  EXPECT_EQ(Rows("SELECT 申购单号, 物料编号, 申购数量, 实际数量 FROM CGSGB_ITEM"), "J-01|X|500|500");
  EXPECT_EQ(GridText(*plan.grdJY, "单据号,已下单量,未交数量"),
            "J-02|90|90; J-03|280|280; J-01|300|; ||; J-02|30|30; J-03|120|120; J-01|200|; ||");
}

TEST_P(DocumentMaking, WhatWasSavedIsNotedWhateverBecomesOfTheRest) {
  auto& form = Analysed<TfdDDMrpDan>();
  form.grdJY->SetNewCell("交货时间", 1, "");
  // The new supplier gives X an order of its own, and the empty order date makes that order fail.
  EnterRows(*form.grdJY, "供应商,下单时间", "丙|", 3);
  Click(form, "aSave");
  // The first order is refused, the second saved, and the third has no date.
  HostDB->GetConnection().SetStatementHook([refuses = true](const QString& statement) mutable {
    if (statement.contains("INSERT", Qt::CaseInsensitive) && statement.contains("CGDDB_ITEM", Qt::CaseInsensitive) &&
        std::exchange(refuses, false)) {
      throw EDatabaseError("磁盘已满");
    }
  });
  ExpectMessage("磁盘已满");
  ExpectMessage("不是有效的日期");
  Click(form, "Button3");
  EXPECT_EQ(Links(), "Z|SO1-02|280");

  form.grdJY->SetNewCell("下单时间", 3, "2025-03-04");
  Click(form, "aSave");
  Click(form, "Button3");
  // The refused order left SO1-01 free, and Y takes it now. Y comes after Z because the list
  // follows the order of storing. Its blank delivery date did not prevent the order.
  EXPECT_EQ(Orders(), "SO1-02|甲|SO1|Z|280|1.2; SO1-01|乙|SO1|Y|90|3; SO1-03|丙|SO1|X|300|0.4");
}

TEST_P(DocumentMaking, AUserWithoutTheRightToPurchaseIsToldOnce) {
  auto& form = Saved<TfdDDMrpDan>();
  SignInAs("张三", {{504, 0xFF}});
  // Two suppliers would mean two orders, but the refusal is expected a single time.
  ExpectMessage("不具有此类单据权限");
  Click(form, "Button3");
  EXPECT_EQ(Orders() + Links(), "");
}

TEST_P(DocumentMaking, MakesManufacturingOrdersAndReservations) {
  auto& plan = OpenNetting<TfdMPSDan3>();
  plan.DanJiHao->SetText("J");
  Analyse(plan);
  Click(plan, "aSave");
  for (int twice = 0; twice < 2; ++twice) ClickHidden(plan, "Button4");
  // Two presses leave one order for each made material, all started on the same day and finished
  // in the sequence S, A, P, so that each part is ready before what it goes into.
  EXPECT_EQ(Rows("SELECT 来源单号, 产品编号, 制造数量, 开工时间, 完工时间 FROM SCKDB ORDER BY 制令单号"),
            "J|P|90|2025-03-03|2025-04-25; J|A|150|2025-03-03|2025-04-22; J|S|160|2025-03-03|2025-04-20");
  // S's order is found through its suggestion, which MRP_JY_B holds beside the purchases. Its
  // material lines are scaled to 160 S, as with Z at 3 each: 480.
  EXPECT_EQ(Rows("SELECT i.物料编号, i.总用量 FROM SCKDB_VIEW i JOIN MRP_JY_B s ON s.单据号=i.制令单号"
                 " WHERE s.物料编号='S' ORDER BY i.ID"),
            "Y|88; Z|480");
  ClickHidden(plan, "BitBtn1");
  // The reservation covers the 10 P that the manufacturing order for 90 does not.
  EXPECT_EQ(Rows("SELECT 物料编号, 数量, 过期时间 FROM CKZLB_VIEW WHERE 来源单号='J'"), "P|10|2025-04-30");
}

TEST_P(DocumentMaking, DeletingTakesOnlyItsOwnUntouchedOrders) {
  Run("UPDATE CGDDB_ITEM SET 销售订单='SO1'");
  // PO0 now looks as if it came from SO1 although no analysis made it. Deleting by origin alone
  // would take it too.
  Run("UPDATE CGDDB SET 来源类型='订单', 来源单号='SO1'");
  const auto check = [this](TfdTreeAnalysisBase& form, const QString& left) {
    const QString number = form.Number();
    // A third supplier gives three orders: the first gets approved, the second gets a delivery,
    // and the third stays untouched and is the one to be deleted.
    form.grdJY->SetNewCell("供应商", 3, "丙");
    Click(form, "aSave");
    Click(form, "Button3");
    Run({"UPDATE CGDDB SET 审核='√' WHERE 订单号=?", {number + "-01"}});
    Run({"INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES (?, 'Z', 1)", {number + "-02"}});
    Run("INSERT INTO FLOWSTEPB (DJKIND, DH) SELECT '采购订单', 订单号 FROM CGDDB");
    const TurnWatch watch;
    ExpectMessage("要删除这张单吗", mrYes);
    ExpectMessage("是否同时删除分析单生成的单据", mrYes);
    Click(form, "aDel");
    EXPECT_EQ(watch.ShownInTurn(), "");
    EXPECT_EQ(Rows("SELECT h.订单号, COUNT(l.ID) FROM CGDDB h LEFT JOIN CGDDB_ITEM l ON l.订单号=h.订单号"
                   " GROUP BY h.订单号 ORDER BY h.订单号"),
              left);
    EXPECT_EQ(Rows("SELECT ID FROM MRP_JY_B UNION SELECT ID FROM MRP_SGLBOM_B UNION SELECT ID FROM SCJFB_ITEM"), "");
    // The approval steps of a deleted order go with it, and those of the remaining orders stay.
    EXPECT_EQ(Rows("SELECT DH FROM FLOWSTEPB ORDER BY DH"), Rows("SELECT 订单号 FROM CGDDB ORDER BY 订单号"));
    Run("DELETE FROM FLOWSTEPB");
    // Clears what the first analysis left behind, so that the second is checked against PO0 alone.
    for (const QString table : {"CGDDB", "CGDDB_ITEM", "CGSHB"})
      Run(Sql("DELETE FROM " + table + " WHERE 订单号<>'PO0'"));
  };
  check(Analysed<TfdDDMrpDan>(), "PO0|2; SO1-01|1; SO1-02|1");
  check(Analysed<TfdMPSDan3>(), "JH25030001-01|1; JH25030001-02|1; PO0|2");
}

}  // namespace
}  // namespace pelmora
