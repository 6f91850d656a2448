/*
 * Exercises finding, stepping through, copying and picking documents on a trial slip, along with
 * the layouts, properties and counts around them. The fixture stores three documents; the tests
 * drive the form by actions and keys, then compare grid text or database rows. Work for a popup is
 * handed over before the action that opens it, because it runs while the popup is showing.
 */
#include "docbase/trial_slip_test.h"
#include "frame/binding/trees.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/menu.h"

namespace pelmora {
namespace {

class DocumentBrowsing : public TrialSlipTest {
 protected:
  DocumentBrowsing() {
    // T001 is approved, T002 belongs to another user, and OLD is years older and has no lines. The
    // next free number is therefore T003.
    Run("INSERT INTO TRIALB (单号, 下单时间, 客户, 制单, 审核, 审核人) VALUES ('T001', '2025-01-05', '甲', '张三', "
        "'√', '王五'),"
        " ('T002', '2025-03-03 18:00', '乙', '李四', NULL, NULL), ('OLD', '2020-01-01', '丙', '张三', NULL, NULL)");
    Run("INSERT INTO TRIALB_ITEM (单号, 物料编号, 数量, 单价) VALUES ('T001', 'A', 2, 1.5), ('T001', 'B', 1000, 2), "
        "('T002', 'C', 4, 1)");
  }

  static void ExpectPopup(std::function<void(TForm&)> work) { ExpectForm("TfrmPopForm", std::move(work)); }
};
ON_BOTH_ENGINES(DocumentBrowsing);

TEST_P(DocumentBrowsing, StepsThroughTheListNewestFirst) {
  auto& slip = OpenSlip();
  QStringList seen;
  for (const char* action : {"aLast", "aLast", "aLast", "aNext", "aNext"}) {
    Click(slip, action);
    // The third aLast stays on T001, as OLD is not part of the stepping. The second aNext goes
    // past the newest document to an empty new one, T003.
    seen += slip.Number() + ":" + GridText(*slip.Grid1, "物料编号");
  }
  EXPECT_EQ(seen.join(u' '), "T002:C T001:A; B T001:A; B T002:C T003:");
}

TEST_P(DocumentBrowsing, FindsOnlyWhatTheUserMaySee) {
  // With this row 张三 finds his own documents but not T002, which 李四 made.
  Run("INSERT INTO CFGOQXB (OWNER, Tag, OFFSET, DESSTR) VALUES ('张三', '700', 'UR', '张三')");
  SignInAs("张三", {{kTag, 0xFFFF}});
  auto& slip = OpenSlip();
  auto& list = Find<TkvGrid>(slip, "schGrid");
  ExpectPopup([&](TForm& popup) {
    // OLD is also his, yet the list leaves it out; typing its number below still opens it.
    EXPECT_EQ(GridText(list), "T001|2025-01-05");
    ExpectSoundLayout(popup);
    KeepPicture(popup, "document_search");
    // The number exists but is not his, so the list turns empty and the popup stays open for the
    // next try.
    Type(slip, "cbxSelectDJ", "T002\n");
    EXPECT_EQ(GridText(list), "");
    Type(slip, "cbxSelectDJ", "OLD\n");
  });
  Press(slip, "F10");
  EXPECT_EQ(slip.StoredNumber(), "OLD");

  Click(slip, "aNew");
  // Typing a stored number into a new document asks whether to load it; the answer yes opens T001.
  ExpectMessage("单据号已经存在,要调入吗", mrYes);
  Type(slip, "DanJiHao", "T001\n");
  EXPECT_EQ(slip.StoredNumber(), "T001");
}

TEST_P(DocumentBrowsing, OkWithAnEmptyBoxTakesTheHighlightedRow) {
  auto& slip = OpenSlip();
  // With nothing typed, the highlighted row counts, and that is the newest document, T002. The
  // same steps serve both for opening and for copying.
  const auto choose_highlighted = [&](TForm&) {
    Type(slip, "cbxSelectDJ", "");
    Click(slip, "btnSelected");
  };
  ExpectPopup(choose_highlighted);
  Press(slip, "F10");
  EXPECT_EQ(slip.StoredNumber(), "T002");
  Click(slip, "aNew");
  ExpectPopup(choose_highlighted);
  Click(slip, "aCopyFrom");
  EXPECT_EQ(GridText(*slip.Grid1, "物料编号"), "C");
}

TEST_P(DocumentBrowsing, ACopyHasItsOwnNumberAndNoStamps) {
  auto& slip = OpenSlip();
  ExpectPopup([&](TForm&) { Type(slip, "cbxSelectDJ", "T001\n"); });
  Click(slip, "aCopyFrom");
  // T001 is approved by 王五 and made by 张三. The copy keeps the customer and the lines, but is
  // unapproved and made by the current user.
  EXPECT_FALSE(slip.chkCheck->Checked());
  ASSERT_EQ(Save(slip), SaveResult::kDone);
  EXPECT_EQ(Rows("SELECT 客户, 制单, 审核人 FROM TRIALB WHERE 单号='T003'"), "甲|管理员|NULL");
  EXPECT_EQ(StoredLines(), "T001|A|2; T001|B|1000; T002|C|4; T003|A|2; T003|B|1000");
}

TEST_P(DocumentBrowsing, PickedRowsAreAddedOrReplaceTheLines) {
  auto& slip = OpenSlip("T002");
  auto& offered = Find<TkvGrid>(slip, "grdAttData");
  ExpectPopup([&](TForm& popup) {
    offered.CheckCell(0, 1, 1);
    ExpectSoundLayout(popup);
    KeepPicture(popup, "document_picker");
    Click(slip, "bitbtnAttAdd");
    // Adding appends to the lines already there: A comes with 2 at 1.5, which makes 3.
    EXPECT_EQ(GridText(*slip.Grid1), "C|4|1|4; A|2|1.5|3");
    offered.CheckCell(0, 2, 1);
    // OK replaces all lines with the rows ticked now. C and the A just added both go, and the
    // earlier tick on A no longer counts, so B alone is saved.
    Click(slip, "btnAttOK");
  });
  Press(slip, "F4");
  // The price column is hidden in the picker, although the added line received its price from
  // there.
  EXPECT_FALSE(offered.ColumnByHeader("单价")->Visible());
  Save(slip);
  EXPECT_EQ(StoredLines(), "T001|A|2; T001|B|1000; T002|B|1000");
}

TEST_P(DocumentBrowsing, NamesAnswerFromTheDocument) {
  auto& slip = OpenSlip("T001");
  // A configured name stands for another one: which leads to 客户 and so to 甲. The second entry
  // points to itself and must end without an answer.
  Run("INSERT INTO CONFIG (IDTYPE, IDVALUE) VALUES ('which', '客户'), ('loop', '[loop]')");
  const auto value_of = [&](const QString& name) {
    // A name that is not resolved leaves the value untouched, which tells "unknown" apart from an
    // empty answer.
    Variant value = "unknown";
    slip.GetVarValue(name, value);
    return value.ToText();
  };
  // The sums run over both lines of T001: 2 × 1.5 + 1000 × 2 = 2003, and 2 + 1000 = 1002 in words.
  // The unclosed sumg gives an empty answer.
  const std::pair<const char*, const char*> cases[] = {{"[which]", "甲"},
                                                       {"[loop]", "unknown"},
                                                       {"物料编号", "A"},
                                                       {"审核人", "王五"},
                                                       {"sumg(金额)", "2003"},
                                                       {"sumg(金额", ""},
                                                       {"sumbig(数量)", "壹仟零贰元整"},
                                                       {"Label13@Caption", "试用单"}};
  for (const auto& [name, value] : cases) EXPECT_EQ(value_of(name), value) << name;
  EXPECT_EQ(RegExCalc(R"(RESULT := SumG("数量") + 1)", slip.ScriptVariables(), slip.ScriptFunctions()).ToInt(), 1003);
  EXPECT_EQ(Rows(ExpandStatement("SELECT COUNT(*) FROM TRIALB [单据有效WHERE]", nullptr, slip.Variables())), "3");

  // While printing, names answer from the record being printed, counted from 0, so record 1 is
  // line B. Record 2 lies past the last line, and then even the customer is empty.
  slip.print_position_ = {.printing = true, .record = 1, .at_end = false};
  EXPECT_EQ(value_of("物料编号") + value_of("Grid1@数量") + value_of("单据有效"), "B1000unknown");
  slip.print_position_.record = 2;
  EXPECT_EQ(value_of("物料编号") + value_of("客户"), "");
}

TEST_P(DocumentBrowsing, TheMostSpecificLayoutWinsAndAssigningKeepsTheLines) {
  Run("INSERT INTO STDLB (用户名, 用户组) VALUES ('车间', NULL), ('张三', '车间')");
  auto& slip = OpenSlip("T001");
  const auto assign = [&](const QString& owner, int hidden_col) {
    bool handled = false;
    // The event is raised by hand, standing in for a right click on the grid.
    slip.Grid1->OnTopContextPopupEvent(slip.Grid1, {}, handled);
    Click(*Find<TPopupMenu>(slip, "popmenuGridField").Items()->Find("隐藏")->Item(hidden_col));
    ExpectPopup([&](TForm& popup) {
      auto& tree = Find<TTreeView>(slip, "treeSet");
      tree.SetSelected(FindTreeNodeText(tree, owner, true, TextMatch::kEqual));
      Click(slip, "btngridfieldSet");
      ExpectSoundLayout(popup);
      popup.Close();
    });
    Click(slip, "menugridfieldSet");
  };
  // 张三 belongs to 车间. The layout for everyone is assigned later and hides 数量 too, but the one for
  // his group must still win, leaving 数量 visible.
  assign("车间", 3);
  assign("全部用户", 1);
  slip.SetModified();
  Run("UPDATE TRIALB SET 审核=''");
  Save(slip);
  // Hidden columns are still saved: the quantities of T001 are unchanged.
  EXPECT_EQ(StoredLines(), "T001|A|2; T001|B|1000; T002|C|4");

  SignInAs("张三", {{kTag, 1}, {RightsString::kPriceTag, 1}});
  const TkvGrid& theirs = *OpenSlip().Grid1;
  EXPECT_TRUE(theirs.ColumnByHeader("数量")->Visible() && !theirs.ColumnByHeader("金额")->Visible());
}

TEST_P(DocumentBrowsing, PropertiesAndTheRemarksTemplateLast) {
  auto& slip = OpenSlip();
  ExpectPopup([&](TForm& popup) {
    // Lines are ordered by price on saving, so A at 9 and B at 2 come back as B, A.
    Find<TComboBox>(slip, "cbxattrItemOrder").SetText("单价");
    Click(slip, "chkattrBZ");
    ExpectSoundLayout(popup);
    KeepPicture(popup, "document_properties");
    Click(slip, "btnAttr");
  });
  Press(slip, "Ctrl+O");
  Type(slip, "BeiZhu", "加急");
  Enter(slip, "A|1|9; B|1|2");
  Click(slip, "aSave");
  EXPECT_EQ(GridText(*slip.Grid1, "物料编号"), "B; A");

  auto& next = OpenSlip();
  EXPECT_EQ(next.BeiZhu->Text(), "加急");
  // Remarks filled in from the template do not count as an edit.
  EXPECT_FALSE(next.IsModified());

  // A look at the properties leaves a stored document's own remarks alone.
  Run("UPDATE TRIALB SET 附注='原有' WHERE 单号='T001'");
  next.OpenBill("T001");
  ExpectPopup([&](TForm&) {
    Type(next, "meoattrBZ", "试");
    Click(next, "btnattrCancel");
  });
  Press(next, "Ctrl+O");
  EXPECT_EQ(next.BeiZhu->Text(), "原有");
  EXPECT_FALSE(next.IsModified());
}

TEST_P(DocumentBrowsing, AnIssueIsHeldToTheStock) {
  Run("INSERT INTO CKQTB (物料编号, 仓库名称, 数量) VALUES ('A', '一仓', 3.5)");
  HostSettings->SetValue("CKKZ", "1");
  auto& slip = OpenSlip();
  long double quantity = 5;
  // Only one message is expected. The first call cuts 5 down to 3.5 through the reference and
  // returns true; the second finds 3.5 equal to the stock and returns false.
  ExpectMessage("A仓存量只有: 3.5,出库数不能超过库存数");
  EXPECT_TRUE(slip.CheckStockLimit("A", "一仓", quantity));
  EXPECT_EQ(quantity, 3.5);
  EXPECT_FALSE(slip.CheckStockLimit("A", "一仓", quantity));
}

// The position beside the count is the selected cell's; taking a line out or putting one in by hand selects
// nothing new, and the count must follow all the same.
TEST_P(DocumentBrowsing, TheLineCountFollowsLinesTakenOutAndPutIn) {
  TfdTrialSlip& slip = OpenSlip("T001");
  slip.Grid1->SetFocus();
  Press(*slip.Grid1, "Down");
  const QString position = "1,2 共 ";
  EXPECT_EQ(Find<TControl>(slip, "stsDisp1").Caption(), position + "2 行");
  // The count goes from 2 to 3, back to 2, then to 1, while the position before it stays as it
  // was.
  const std::pair<const char*, const char*> steps[] = {
      {"Ctrl+Insert", "3 行"}, {"Ctrl+Delete", "2 行"}, {"Ctrl+Delete", "1 行"}};
  for (const auto& [keys, count] : steps) {
    Press(*slip.Grid1, keys);
    EXPECT_EQ(Find<TControl>(slip, "stsDisp1").Caption(), position + count) << keys;
  }
}

}  // namespace
}  // namespace pelmora
