/*
 * Drives the list of production suggestions through querying, editing, splitting and ordering, and
 * checks both the grid and the tables after each step. The fixture stores four suggestions, which
 * Listed shows as P, A and S of SO1 followed by A of SO2, and the row numbers in the tests rely on
 * that order. Edits stay in the grid until N10 saves them, while N8 turns the ticked lines into
 * production orders and writes their numbers back. Several tests change the table behind the open
 * list, as a second desk would, to see that nothing is ordered twice. Expected messages and popups
 * are announced before the click that raises them.
 */
#include "planning/reports/suggestion_list.h"

#include "documents/manufacturing/manufacturing_order.h"
#include "planning/analysis_test.h"

namespace pelmora {
namespace {

/// SO1 is to make P, A and S in March; SO2 makes A, too.
class SuggestionList : public AnalysisTest {
 protected:
  SuggestionList() {
    Run("INSERT INTO BMB (部门名称, 部门属性) VALUES ('一车间', '生产'), ('二车间', '生产')");
    Run("INSERT INTO SPKHBHB (物料编号, 厂商) VALUES ('A', '一车间'), ('A', '二车间'), ('A', '三车间')");
    // SO2 is inserted first but is listed last, so the order of the rows in the list cannot come
    // from the table alone. Its time of 15:00 on 31 March checks that the last day of the period
    // counts in full.
    Run("INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 建议量, 供应商, 下单时间, 交货时间, 单据类型, BOM) "
        "VALUES"
        " ('J2', 'SO2', '1', 'A', 7, '二车间', '2025-03-31 15:00:00', '2025-04-05', NULL, NULL),"
        " ('J1', 'SO1', '1', 'P', 100, '一车间', '2025-03-01', '2025-04-30', '制令单', 'P->1'),"
        " ('J1', 'SO1', '1', 'A', 10, '一车间', '2025-03-20', '2025-03-25', '', 'A->1'),"
        " ('J1', 'SO1', '1', 'S', 40, '一车间', '2025-03-03', '2025-03-20', '制令单', NULL)");
  }

  TfWLFXToZZBiao& Listed() {
    auto& list = OpenReport<TfWLFXToZZBiao>();
    list.RunQuery();
    return list;
  }
  // Works on row 2, the A of SO1. The edit runs while the popup is open, and BitBtn2 then confirms
  // the shares, so the new lines are in the grid on return but not yet saved.
  static void SplitAmongMakers(TfWLFXToZZBiao& list, const std::function<void(TkvGrid&)>& edit) {
    list.Grid1->SetRow(2);
    ExpectForm("TfrmPopForm", [&](TForm& popup) {
      edit(*list.grdWLGYS);
      KeepPicture(popup, "split");
      Click(list, "BitBtn2");
    });
    Click(list, "N11");
  }
};
ON_BOTH_ENGINES(SuggestionList);

TEST_P(SuggestionList, ListsOpenProductionSuggestionsByDateOrByOrder) {
  // Each line fails for one reason: the wrong TAG, an outside order, a number already given, no
  // quantity, or a date after March.
  Run("INSERT INTO MRP_JY_B (订单号, TAG, 物料编号, 建议量, 下单时间, 单据类型, 单据号) VALUES"
      " ('SO1', '0', 'X', 1, '2025-03-05', NULL, NULL), ('SO1', '1', 'B', 1, '2025-03-05', '外发订单', NULL),"
      " ('SO1', '1', 'done', 1, '2025-03-05', NULL, 'Z9'), ('SO1', '1', 'none', NULL, '2025-03-05', NULL, NULL),"
      " ('SO1', '1', 'later', 1, '2025-04-01', NULL, NULL)");
  auto& list = Listed();
  EXPECT_EQ(GridText(*list.Grid1, "选,订单号,物料编号"), "V|SO1|P; V|SO1|A; V|SO1|S; V|SO2|A");
  // With an order chosen the dates no longer limit the list, so the April line appears. The two
  // boxes let in the ordered line, which comes unticked, and the one without a quantity. The wrong
  // TAG and the outside order stay out.
  list.cbxDD->SetText("SO1");
  Click(list, "chkLoad");
  Click(list, "chkJYL");
  list.RunQuery();
  EXPECT_EQ(GridText(*list.Grid1, "选,物料编号"), "V|P; V|A; V|S; |done; V|none; V|later");
}

TEST_P(SuggestionList, ShowsWhatItSuggestsAndOrdersAsAReloadShowsIt) {
  SetDisplaySetting("DISPCOMMA", "1");
  Run("UPDATE MRP_JY_B SET 建议量=1200.5 WHERE 物料编号='P'");
  auto& list = Listed();
  const auto ordered_p = [&] { return GridText(*list.Grid1, "物料编号,建议量,已下单量").section("; ", 0, 0); };
  EXPECT_EQ(ordered_p(), "P|1,200.5|");
  Click(list, "N8");
  EXPECT_EQ(ordered_p(), "P|1,200.5|1,200.5");
  // Adding 0.5 to the stored value gives 1201 only if it was written as a number, without the
  // comma shown in the grid.
  EXPECT_EQ(Rows("SELECT 已下单量 + 0.5 FROM MRP_JY_B WHERE 物料编号='P'"), "1201");  // stored as the number
  Click(list, "chkLoad");  // so that the ordered line is loaded again
  list.RunQuery();
  EXPECT_EQ(ordered_p(), "P|1,200.5|1,200.5");
}

TEST_P(SuggestionList, OrdersEachTickedLineOnceAndGoesOnAfterARefusal) {
  auto& open_order = OpenDocument<TfdZZD>();
  open_order.BeiZhu->SetText("typed by the user");
  open_order.ClearModified();
  auto& list = Listed();
  TkvGrid& grid = *list.Grid1;
  EnterRows(grid, "物料编号,BOM", "B|", 2);  // which gives the order no lines
  grid.SetValueCells("选", 4, "");
  ExpectMessage("请录入单据数据");
  Click(list, "N8");
  const Sql orders = "SELECT 制令单号, 来源单号, 产品编号, 制造数量, 制造部门, BOM版本 FROM SCKDB ORDER BY 制令单号";
  // The refused line in row 2 used up no number, so S follows P directly. S had no BOM in its
  // suggestion, yet its order carries S->1.
  EXPECT_EQ(Rows(orders), "ZL25030001|SO1|P|100|一车间|P->1; ZL25030002|SO1|S|40|一车间|S->1");
  EXPECT_EQ(Rows("SELECT 物料编号, 单据号, 已下单量 FROM MRP_JY_B WHERE 单据号<>'' ORDER BY ID"),
            "P|ZL25030001|100; S|ZL25030002|40");
  // S needs three Z apiece, so 40 of S call for 120.
  EXPECT_EQ(Rows("SELECT 物料编号, 总用量 FROM SCKDB_ITEM WHERE 制令单号='ZL25030002' AND 物料编号='Z'"), "Z|120");
  EXPECT_EQ(open_order.BeiZhu->Text(), "typed by the user");
  KeepPicture(list, "suggestion_list");

  // Another desk has ordered the last line meanwhile.
  Run("UPDATE MRP_JY_B SET 单据号='Z9', 已下单量=7 WHERE 订单号='SO2'");
  grid.SetValueCells("选", 4, "V");
  EnterRows(grid, "物料编号", "A", 2);
  Click(list, "N8");
  // Row 2 now gets the next number, while row 4 takes over the Z9 of the other desk and is not
  // ordered again.
  EXPECT_EQ(GridText(grid, "单据号"), "ZL25030001; ZL25030003; ZL25030002; Z9");
  // The days to start and finish come from the order and delivery dates of the suggestions: P 1 to
  // 30, S 3 to 20 and A 20 to 25.
  EXPECT_EQ(Rows("SELECT DAY(开工时间), DAY(完工时间) FROM SCKDB ORDER BY 制令单号"), "1|30; 3|20; 20|25");

  EXPECT_EQ(Find<TControl>(list, "stsFilter").Caption(), "已生成 1 张单据");
  Click(list, "N8");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM SCKDB"), "3");
  EXPECT_EQ(Find<TControl>(list, "stsFilter").Caption(), "没有生成单据:没有可下单的建议");

  // A double click on a number shows that order in the document form that is already open.
  grid.OnCellDblClick(&grid, grid.FindColumn("单据号"), 3, true);
  EXPECT_EQ(open_order.Number(), "ZL25030002");
}

// P was ordered for 80 before its suggestion rose to 100. The list leaves it out, or shows it unticked.
TEST_P(SuggestionList, SaysWhatIsLeftUnorderedOfALineThatRoseAfterItsOrder) {
  Run("UPDATE MRP_JY_B SET 单据号='ZL-7', 已下单量=80 WHERE 物料编号='P'");
  // In the first pass P is not listed and all ticks are cleared, so nothing is ordered. In the
  // second P is listed without a tick and the other three lines become orders. The message about
  // the missing 100 - 80 = 20 comes in both.
  for (const bool leaves_out : {true, false}) {
    auto& list = OpenReport<TfWLFXToZZBiao>();
    if (!leaves_out) Click(list, "chkLoad");
    list.RunQuery();
    if (leaves_out) {
      for (int row = 1; row < list.Grid1->GetMaxPos(); ++row) list.Grid1->SetValueCells("选", row, "");
    }
    ExpectMessage("SO1 P:建议量100,已下单80,尚未下单20(单据号ZL-7)");
    Click(list, "N8");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SCKDB"), leaves_out ? "0" : "3") << leaves_out;
    // The list is freed so that the second pass opens a new one with its boxes in their first
    // state.
    list.Free();
  }
}

TEST_P(SuggestionList, ALineWhoseMaterialIsEmptiedIsDeletedWithItsRecord) {
  auto& list = Listed();
  list.Grid1->SetNewCell("物料编号", 2, "");
  EXPECT_EQ(GridText(*list.Grid1, "订单号,物料编号"), "SO1|P; SO1|S; SO2|A");
  // The line leaves the grid at once, and this save removes its record from the table.
  Click(list, "N10");
  EXPECT_EQ(Rows("SELECT 订单号, 物料编号 FROM MRP_JY_B ORDER BY ID"), "SO2|A; SO1|P; SO1|S");
  list.RunQuery();
  EXPECT_EQ(GridText(*list.Grid1, "订单号,物料编号"), "SO1|P; SO1|S; SO2|A");
}

// The list answers a line put in by hand itself, in place of the base, and must keep its count right all the same.
TEST_P(SuggestionList, TheRowCountFollowsALinePutInByHand) {
  auto& list = Listed();
  list.Grid1->SetFocus();
  list.Grid1->SetRow(2);
  Press(*list.Grid1, "Ctrl+Insert");
  EXPECT_EQ(GridText(*list.Grid1, "订单号,物料编号"), "SO1|P; SO1|; SO1|A; SO1|S; SO2|A");
  EXPECT_EQ(Find<TControl>(list, "stsDisp1").Caption(), "总行数:5");
}

// The position counts the columns as the planner sees them: not the row numbers, nor the hidden 分析单号.
TEST_P(SuggestionList, ThePositionCountsTheShownColumns) {
  auto& list = Listed();
  list.Grid1->SetFocus();
  list.Grid1->SetRow(2);
  // The position is column, then row. The tick column counts as the first, and the row stays at 2
  // throughout.
  const std::pair<const char*, const char*> cases[] = {
      {"选", "1,2"}, {"订单号", "2,2"}, {"物料编号", "3,2"}, {"BOM", "14,2"}};
  for (const auto& [header, position] : cases) {
    list.Grid1->SetCol(list.Grid1->FindColumn(header));
    EXPECT_EQ(Find<TControl>(list, "stsDisp2").Caption(), position) << header;
  }
}

// The other desk is still writing when this one starts, and has ordered every line by the time it may go on.
TEST_P(SuggestionList, TwoDesksAtOnceOrderOnlyOnce) {
  auto& list = Listed();
  WhileAnotherDeskWrites({"UPDATE MRP_JY_B SET 单据号='Z1', 已下单量=建议量"}, [&] { Click(list, "N8"); });
  // No order may remain, although all four lines were free when the list was loaded. The grid
  // takes over the other desk's numbers instead.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM SCKDB"), "0");
  EXPECT_EQ(GridText(*list.Grid1, "单据号"), "Z1; Z1; Z1; Z1");
  EXPECT_EQ(Find<TControl>(list, "stsFilter").Caption(), "没有生成单据:另一处已为这些建议生成了单据");
}

// What another desk has ordered shows as a reload shows it, a third as on either engine, and is stored again as
// the number it was.
TEST_P(SuggestionList, TakesOverAnotherDesksOrdersAsAReloadShowsThem) {
  SetDisplaySetting("DISPCOMMA", "1");
  auto& list = Listed();
  Run("UPDATE MRP_JY_B SET 单据号='Z8', 已下单量=1.0/3 WHERE 物料编号='S'");
  Run("UPDATE MRP_JY_B SET 单据号='Z9', 已下单量=2401.0/2 WHERE 订单号='SO2'");
  // The message rounds to eight decimals: 40 less a third is 39.66666667. The line of SO2 brings
  // no message, because its 1200.5 is more than the 7 suggested.
  ExpectMessage("SO1 S:建议量40,已下单0.33333333,尚未下单39.66666667(单据号Z8)");
  Click(list, "N8");
  const auto taken_over = [&] { return GridText(*list.Grid1, "单据号,已下单量").section("; ", 2, 3); };
  const QString reloaded = "Z8|0.333333333333333; Z9|1,200.5";
  EXPECT_EQ(taken_over(), reloaded);
  KeepPicture(list, "taken_over");
  // The tolerance tells a full number from a rounded one. Three times 0.33333333 misses 1 by 1e-8,
  // which is more than the 1e-9 allowed.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM MRP_JY_B WHERE ABS(已下单量*3-1)<1e-9 OR ABS(已下单量*2-2401)<1e-9"), "2");
  Click(list, "chkLoad");
  list.RunQuery();
  EXPECT_EQ(taken_over(), reloaded);
}

TEST_P(SuggestionList, OrdersAndTheirNumbersAreStoredTogetherOrNotAtAll) {
  auto& list = Listed();
  // Fails the statement that writes the ordered quantity back to the suggestions. The orders made
  // in the same run must then vanish too, and the grid must show no numbers.
  HostDB->GetConnection().SetStatementHook([](const QString& statement) {
    const auto has = [&](const char* word) { return statement.contains(word, Qt::CaseInsensitive); };
    if (has("UPDATE") && has("MRP_JY_B") && has("已下单量")) throw EDatabaseError("连接中断");
  });
  ExpectMessage("连接中断");
  Click(list, "N8");
  // The two counts are joined as text, so "00" means none of either.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM SCKDB") + Rows("SELECT COUNT(*) FROM MRP_JY_B WHERE 单据号<>''"), "00");
  EXPECT_EQ(GridText(*list.Grid1, "单据号"), "; ; ; ");
}

TEST_P(SuggestionList, OrdersNothingWhileALineIsUnfit) {
  auto& list = Listed();
  TkvGrid& grid = *list.Grid1;
  // A single space counts as no department. One such line stops the whole run, the fit lines
  // included.
  grid.SetValueCells("制造部门", 3, " ");
  ExpectMessage("第3行,没有指定制造部门");
  Click(list, "N8");

  // Filling down from row 2 copies its 一车间 over the blank in row 3 and also over the 二车间 in row 4.
  grid.FocusCell(grid.FindColumn("制造部门"), 2);
  Click(list, "gridmenuitemDown");
  EXPECT_EQ(GridText(grid, "制造部门"), "一车间; 一车间; 一车间; 一车间");
  Run("DELETE FROM MRP_JY_B WHERE 物料编号='S'");
  ExpectMessage("请重新查询");
  Click(list, "N8");

  EnterRows(grid, "建议量", "0; 0; 0; 0");
  ExpectMessage("没有要生成单据的项");
  Click(list, "N8");
  EXPECT_EQ(Rows("SELECT * FROM SCKDB"), "");
}

TEST_P(SuggestionList, ASplitKeepsTheTotalWithinItsOwnOrderAndIsStoredOnce) {
  auto& list = Listed();
  SplitAmongMakers(list, [](TkvGrid& shares) {
    // The first maker holds what the others leave of the 10. After 4 and 5 it keeps 1, and 7 in
    // place of the 5 would make 11, so it is refused and the 5 stays.
    Type(shares, "4\n");
    EnterRows(shares, "建议量", "5", 3);
    ExpectMessage("数据超过最大值");
    EnterRows(shares, "建议量", "7", 3);
    EXPECT_EQ(GridText(shares, "供应商,建议量"), "一车间|1; 二车间|4; 三车间|5");
  });
  // A share with another date must still be recognised as part of the same suggestion when the
  // line is split again.
  list.Grid1->SetValueCells("下单时间", 3, "2025-05-01");
  Click(list, "N10");
  SplitAmongMakers(list, [](TkvGrid& shares) { EnterRows(shares, "建议量", "2", 3); });
  Click(list, "N10");
  // Lowering the third share from 5 to 2 gives 3 back to the first, 1 + 3 = 4. Three records in
  // all show that the second save updated the shares and did not add them again.
  EXPECT_EQ(Rows("SELECT 分析单号, 订单号, TAG, 供应商, 建议量, BOM FROM MRP_JY_B WHERE 物料编号='A' AND 订单号='SO1' "
                 "ORDER BY ID"),
            "J1|SO1|1|一车间|4|A->1; J1|SO1|1|二车间|4|A->1; J1|SO1|1|三车间|2|A->1");
  EXPECT_EQ(Rows("SELECT 建议量 FROM MRP_JY_B WHERE 订单号='SO2'"), "7");

  list.Grid1->SetRow(1);
  ExpectMessage("未发现可替代供应商");
  Click(list, "N11");
  // P still has no other maker, so the new message shows that an ordered line is turned away
  // before makers are looked for.
  list.Grid1->SetValueCells("已下单量", 1, "100");
  ExpectMessage("此物料编号已下单");
  Click(list, "N11");
}

TEST_P(SuggestionList, ASplitShowsItsSharesAsAReloadShowsThem) {
  SetDisplaySetting("DISPCOMMA", "1");
  Run("UPDATE MRP_JY_B SET 建议量=2500 WHERE 分析单号='J1' AND 物料编号='A'");
  auto& list = Listed();
  SplitAmongMakers(list, [](TkvGrid& shares) {
    EXPECT_EQ(GridText(shares, "供应商,建议量"), "一车间|2,500; 二车间|; 三车间|");
    EnterRows(shares, "建议量", "1200", 3);  // stays as typed
    EXPECT_EQ(GridText(shares, "供应商,建议量"), "一车间|1,300; 二车间|; 三车间|1200");
  });
  const auto shares = [&] { return GridText(*list.Grid1, "物料编号,建议量,制造部门").section("; ", 1, 2); };
  // 2500 less 1200 leaves 1300. The typed 1200 takes the grid's comma once it is a line of the
  // list, and the maker without a share gets no line.
  EXPECT_EQ(shares(), "A|1,300|一车间; A|1,200|三车间");
  Click(list, "N10");
  list.RunQuery();
  EXPECT_EQ(GridText(*list.Grid1, "物料编号,建议量,制造部门"),
            "P|100|一车间; A|1,300|一车间; S|40|一车间; A|1,200|三车间; A|7|二车间");
}

// Another plan holds another product of the same order, and has its own suggestion of the material.
TEST_P(SuggestionList, ASplitMatchesTheLinesOfItsOwnAnalysisOnly) {
  Run("INSERT INTO MRP_JY_B (分析单号, 订单号, TAG, 物料编号, 建议量, 供应商, 下单时间, 交货时间) VALUES"
      " ('J3', 'SO1', '1', 'A', 7, '二车间', '2025-03-20', '2025-03-25')");
  auto& list = Listed();
  SplitAmongMakers(list, [](TkvGrid& shares) {
    EXPECT_EQ(GridText(shares, "供应商,建议量"), "一车间|10; 二车间|; 三车间|");
    EnterRows(shares, "建议量", "4", 2);
  });
  Click(list, "N10");
  // The new share becomes a record of J1, although J3 already has one for the same order, material
  // and maker, and that 7 stays as it was.
  EXPECT_EQ(Rows("SELECT 分析单号, 供应商, 建议量 FROM MRP_JY_B WHERE 物料编号='A' AND 订单号='SO1' ORDER BY ID"),
            "J1|一车间|6; J3|二车间|7; J1|二车间|4");
}

TEST_P(SuggestionList, ASubstituteTakesItsShareWithoutTheOtherMaterialsBom) {
  Run("INSERT INTO BOMTHB (物料编号, 替代编号) VALUES ('A', 'X'), ('A', 'S')");
  auto& list = Listed();
  Find<TMenuItem>(list, "menuitemSKD").SetVisible(true);
  list.Grid1->SetRow(2);
  // The popup is cancelled on the first pass and confirmed on the second.
  for (const char* button : {"btnAttCancel", "btnAttOK"}) {
    ExpectForm("TfrmPopForm", [&](TForm&) {
      EnterRows(*list.grdWL, "建议量", "42; 3", 2);
      Click(list, button);
    });
    Click(list, "menuitemSKD");
  }
  // S was at 40 and rises by 2, X takes 3, so A falls from 10 to 5 and the sum of the three stays
  // at 50. Neither substitute takes over A->1.
  EXPECT_EQ(GridText(*list.Grid1, "物料编号,建议量,制造部门,BOM"),
            "P|100|一车间|P->1; A|5|一车间|A->1; X|3|甲|; S|42|一车间|; A|7|二车间|");
}

}  // namespace
}  // namespace pelmora
