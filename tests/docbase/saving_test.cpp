/*
 * Drives the entry form for trial slips through saving, numbering, auditing, closing and deleting,
 * and compares the form with the rows in the database after each step. Input goes through the
 * controls or the grid, and expected messages are queued before the action that raises them. Other
 * users are played by SQL run beside the open form, or from last_check and last_step, hooks that a
 * test sets to act or fail in the middle of a save. A refused save must leave the tables as they
 * were and the form's content ready for another try.
 */
#include "docbase/trial_slip_test.h"

namespace pelmora {
namespace {

class DocumentSaving : public TrialSlipTest {};
ON_BOTH_ENGINES(DocumentSaving);

TEST_P(DocumentSaving, StoresWhatIsTypedAlsoInTheOpenCell) {
  auto& slip = OpenDocument<TfdTrialSlip>();
  ExpectMessage("请录入单据数据");
  Press(slip, "Ctrl+S");

  Type(slip, "edtCustomer", "甲公司");
  EXPECT_TRUE(slip.IsModified());
  // Enter in the date box moves on into the grid, where the text typed next must land.
  Type(*slip.Date1, "\n");
  // Each newline moves one cell on. The line 空行 gets no quantity and is not stored, and the final
  // 25 is still in the open cell when Ctrl+S comes; it must be taken in all the same, giving 4
  // times 25, or 100.
  Type(slip, "螺丝\n2\n1.5\n\n空行\n\n\n\nB\n4\n25");
  Press(slip, "Ctrl+S");

  // A first save leaves the revision NULL; counting starts with the first change.
  EXPECT_EQ(Rows("SELECT 单号, 客户, 制单, 建档时间, 修改版次 FROM TRIALB"),
            "T001|甲公司|管理员|2025-03-03 09:00:00|NULL");
  EXPECT_EQ(Rows("SELECT 物料编号, 金额 FROM TRIALB_ITEM ORDER BY ID"), "螺丝|3; B|100");
  EXPECT_EQ(Rows("SELECT 类型, 动作, 描述 FROM LOG"), "信息|录入|录入试用单: T001");
  EXPECT_FALSE(slip.IsNewBill() || slip.IsModified());
  Click(slip, "aAutiding");
  ExpectSoundLayout(slip);
  KeepPicture(slip, "document");
}

TEST_P(DocumentSaving, CanBeRepeatedFromCodeAndRenumbers) {
  const Owned<TfdTrialSlip> slip = OpenHiddenBill<TfdTrialSlip>();
  Enter(*slip, "A|1; B|2; C|3");
  ASSERT_EQ(Save(*slip), SaveResult::kDone);
  Run("INSERT INTO BILL_ATTACH_B (BILLNAME, BILLNO, ATTACHNAME) VALUES ('试用单', 'T001', 'a.pdf')");
  // Emptying the material drops the line C. This second save brings the revision to 1.
  slip->Grid1->SetNewCell("物料编号", 3, "");
  ASSERT_EQ(Save(*slip), SaveResult::kDone);
  // Entry starts at row 2, so B changes its quantity and D takes the row that C had.
  Enter(*slip, "B|5; D|4", 2);
  // The blanks around the number must be trimmed. The third save makes the revision 2, and the
  // lines and the attachment must move from T001 to X1 with it.
  slip->DanJiHao->SetText(" X1 ");
  ASSERT_EQ(Save(*slip), SaveResult::kDone);

  EXPECT_EQ(Rows("SELECT 单号, 修改版次, 修改时间 FROM TRIALB"), "X1|2|2025-03-03");
  EXPECT_EQ(StoredLines(), "X1|A|1; X1|B|5; X1|D|4");
  EXPECT_EQ(slip->GetFieldValue("数量", 3), "4");
  EXPECT_EQ(Rows("SELECT BILLNO FROM BILL_ATTACH_B"), "X1");
  EXPECT_EQ(Rows("SELECT TOP 1 描述 FROM LOG ORDER BY 编号 DESC"), "修改试用单:T001->X1");
}

TEST_P(DocumentSaving, AFailureAtAnyStatementLeavesNothingAndTheNextSaveWorks) {
  // With this rule the number is made while saving, so an unsaved slip has an empty one.
  Run("UPDATE DJBHRULE SET 保存时生成='V' WHERE 单据名称='试用单'");
  auto& slip = OpenSlip();
  Enter(slip, "A|1; B|2");
  const Sql everything =
      "SELECT (SELECT COUNT(*) FROM TRIALB) + (SELECT COUNT(*) FROM TRIALB_ITEM) + (SELECT COUNT(*) FROM LOG)";
  // Each pass breaks one statement later than the pass before, until a save gets through and the
  // slip is no longer new. That covers each statement of the save without knowing how many there
  // are.
  for (int statement = 1; slip.IsNewBill(); ++statement) {
    ASSERT_EQ(Rows(everything), "0") << statement;
    // An empty number and a line ID of 0 join to "0". After a rollback the form must have given up
    // both, or it would refer to rows that were never stored.
    ASSERT_EQ(slip.Number() + QString::number(slip.Grid1->GetIDs(0, 1)), "0");
    const FailingStatement failure(*HostDB, statement);
    const AnyMessages shown;
    Save(slip);
    // A save with a broken statement must never pass in silence, and this includes the last pass,
    // in which the document is stored.
    ASSERT_GT(shown.Count(), 0) << failure.Failed();
  }
  // The first failure that did not stop the save was the log's.
  EXPECT_EQ(StoredLines(), "T001|A|1; T001|B|2");
}

TEST_P(DocumentSaving, AHookThatFailsRollsBack) {
  auto& slip = StoredSlip();
  // Removes A and adds C after B. These changes stay pending in the form through the failures
  // below.
  slip.Grid1->DeleteLine(1);
  Enter(slip, "C|7", 2);
  // A hook that answers false refuses the save without a message; one that throws has its text
  // shown.
  slip.last_step = [] { return false; };
  EXPECT_EQ(Save(slip), SaveResult::kRefused);
  slip.last_step = []() -> bool { throw Exception("broken"); };
  ExpectMessage("保存数据失败,提示:broken");
  EXPECT_EQ(Save(slip), SaveResult::kRefused);
  // Deleting goes through the same hook, so its failure must bring the document back as well.
  ExpectMessage("要删除这张单吗?", mrYes);
  ExpectMessage("broken");
  Click(slip, "tbDel");
  EXPECT_EQ(StoredLines(), "T001|A|2; T001|B|3");

  slip.last_step = [] { return true; };
  // The form must still know after the failed attempts that A was removed and C is new, since this
  // save has to store both changes.
  EXPECT_EQ(Save(slip), SaveResult::kDone);
  EXPECT_EQ(StoredLines(), "T001|B|3; T001|C|7");
}

TEST_P(DocumentSaving, ADocumentSavedByAnotherIsStoredOnlyWithIt) {
  auto& outer = OpenSlip();
  Enter(outer, "A|1");
  for (const bool succeeds : {false, true}) {
    // The inner slip is saved while the outer save is still running. In the first pass the inner
    // save succeeds but the hook answers false, so both must vanish; in the second pass both stay,
    // as T001 and T002.
    outer.last_step = [&] {
      const Owned<TfdTrialSlip> inner = OpenHiddenBill<TfdTrialSlip>();
      Enter(*inner, "B|2");
      return Save(*inner) == SaveResult::kDone && succeeds;
    };
    Save(outer);
    EXPECT_EQ(StoredLines(), succeeds ? "T001|A|1; T002|B|2" : "");
  }
}

TEST_P(DocumentSaving, ANumberTakenSinceOpeningIsReplacedUnlessTyped) {
  auto& first = OpenSlip();
  auto& second = OpenSlip();
  auto& third = OpenSlip();
  // An opened slip only proposes a number and does not reserve it, so three open slips all show
  // T001.
  ASSERT_EQ(first.Number() + second.Number() + third.Number(), "T001T001T001");
  Enter(first, "A|1");
  ASSERT_EQ(Save(first), SaveResult::kDone);
  Enter(second, "B|2");
  // The number was proposed by the program, so it may be exchanged for the next one, and the user
  // is told.
  ExpectMessage("单号T001已被占用,本单已存为T002");
  EXPECT_EQ(Save(second), SaveResult::kDone);
  EXPECT_EQ(second.Number(), "T002");
  Enter(third, "C|3");
  // A number typed by the user is never exchanged: the save is refused and the typed number stays
  // in place for correction.
  third.DanJiHao->SetText("T002");
  ExpectMessage("T002此单号已经存在");
  EXPECT_EQ(Save(third), SaveResult::kRefused);
  EXPECT_EQ(third.Number(), "T002");
  EXPECT_EQ(StoredLines(), "T001|A|1; T002|B|2");
  // The log must name the number actually stored, T002, and have no entry for the refused slip.
  EXPECT_EQ(Rows("SELECT 描述 FROM LOG ORDER BY 编号"), "录入试用单: T001; 录入试用单: T002");
}

// With the option TSKC, the stock of the material just typed shows as quantities show.
TEST_P(DocumentSaving, TheStockOfATypedMaterialReadsAsAQuantity) {
  // Two warehouses hold 1000 and 234.5 of A, so the stock is their sum, shown as 1,234.5. B has no
  // rows and shows 0.
  Run("INSERT INTO CKQTB (时间, 物料编号, 仓库名称, 数量) VALUES ('2025-03-01', 'A', '原料仓', 1000),"
      " ('2025-03-02', 'A', '备品仓', 234.5)");
  auto& slip = OpenSlip();
  HostSettings->SetValue("TSKC", "V");
  HostSettings->SetValue("DISPCOMMA", "1");
  for (const char* material : {"A", "B"}) {
    slip.Grid1->SetFocus();
    slip.Grid1->FocusCell(slip.Grid1->FindColumn("物料编号"), 1);
    Type(*slip.Grid1, material);
    // The stock appears once the cell editor is closed, not while the material is being typed.
    slip.Grid1->HideEditor();
    EXPECT_EQ(Find<TControl>(slip, "stsDisp2").Caption(), QString(material) == "A" ? "库存量: 1,234.5" : "库存量: 0");
  }
}

// As another desk or an import changes them, while this window stays open.
TEST_P(DocumentSaving, ARuleOrOptionChangedMeanwhileHoldsForTheNextDocument) {
  auto& slip = OpenSlip();
  ASSERT_EQ(slip.Number(), "T001");
  // Both changes are written straight to the tables, past the open form. The next aNew must read
  // them again, so the number stays empty until saving.
  Run("UPDATE DJBHRULE SET 保存时生成='V' WHERE 单据名称='试用单'");
  Run("INSERT INTO CONFIG (IDTYPE, IDVALUE) VALUES ('TSKC', 'V')");
  Click(slip, "aNew");
  EXPECT_EQ(slip.Number(), "");
  // The material is typed by hand because that is what brings up the stock; Enter then completes
  // the line with a quantity of 1.
  const auto name_material = [&](int row, const QString& material) {
    slip.Grid1->SetFocus();
    slip.Grid1->FocusCell(slip.Grid1->FindColumn("物料编号"), row);
    Type(*slip.Grid1, material);
    slip.Grid1->HideEditor();
    Enter(slip, material + "|1", row);
  };
  name_material(1, "A");
  EXPECT_EQ(Find<TControl>(slip, "stsDisp2").Caption(), "库存量: 0");
  ASSERT_EQ(Save(slip), SaveResult::kDone);
  EXPECT_EQ(slip.Number(), "T001");

  Run("UPDATE DJBHRULE SET 保存时生成=NULL WHERE 单据名称='试用单'");
  Run("UPDATE CONFIG SET IDVALUE='' WHERE IDTYPE='TSKC'");
  Click(slip, "aNew");
  EXPECT_EQ(slip.Number(), "T002");
  // The caption is emptied first, so that finding it still empty shows that the option is off.
  Find<TControl>(slip, "stsDisp2").SetCaption("");
  name_material(1, "B");
  EXPECT_EQ(Find<TControl>(slip, "stsDisp2").Caption(), "");

  // The rule's own parts too: another prefix, then a script in their place.
  ExpectMessage("单据数据已改动,是否保存这张单据", mrNo);
  Run("UPDATE DJBHRULE SET 单号前辍='U' WHERE 单据名称='试用单'");
  Click(slip, "aNew");
  EXPECT_EQ(slip.Number(), "U001");
  // The script's result replaces the prefix and the counter still follows it, which gives S-001.
  Run(R"(UPDATE DJBHRULE SET 脚本='RESULT := "S-"' WHERE 单据名称='试用单')");
  Click(slip, "aNew");
  EXPECT_EQ(slip.Number(), "S-001");
}

TEST_P(DocumentSaving, TwoDesksLoseNothing) {
  auto& mine = OpenSlip();
  Enter(mine, "M|9");
  mine.DanJiHao->SetText("X1");
  // last_check runs inside Save, so X1 is taken by someone else after the user has typed it and
  // before it is stored. The save must still notice.
  mine.last_check = [&] { Run("INSERT INTO TRIALB (单号) VALUES ('X1')"); };
  ExpectMessage("X1此单号已经存在");
  EXPECT_EQ(Save(mine), SaveResult::kRefused);
  mine.last_check = [] {};
  mine.DanJiHao->SetText("T002");
  ASSERT_EQ(Save(mine), SaveResult::kDone);

  // Each entry is a change that another desk makes during the save, with the message it must
  // cause. A revision of 0 counts like none and an empty mark like unset, so the later entries are
  // refused for their own reason. The deletion comes last because it leaves no row for the reset
  // to work on.
  const std::pair<const char*, const char*> meanwhile[] = {
      {"UPDATE TRIALB SET 修改版次=1", "此单已被其他用户修改或删除,请重新调入!"},
      {"UPDATE TRIALB SET 修改版次=0, 审核='√'", "此单已审核了,不能修改!"},
      {"UPDATE TRIALB SET 审核='', 状态='已封存'", "此单已封存,不能修改!"},
      {"UPDATE TRIALB SET 状态='', 结案='√'", "此单已结案,不能修改!"},
      {"DELETE FROM TRIALB", "此单已被其他用户修改或删除,请重新调入!"}};
  Enter(mine, "M|10");
  for (const auto& [statement, message] : meanwhile) {
    // Clears what the previous pass may have set, so that one obstacle is tried at a time.
    Run("UPDATE TRIALB SET 修改版次=NULL, 审核=NULL, 状态=NULL, 结案=NULL");
    mine.last_check = [&] { Run(statement); };
    ExpectMessage(message);
    EXPECT_EQ(Save(mine), SaveResult::kRefused);
  }
  EXPECT_EQ(StoredLines(), "T002|M|9");
  // The refused changes are still in the form, so the user loses no typing.
  EXPECT_EQ(GridText(*mine.Grid1, "物料编号,数量"), "M|10");
}

TEST_P(DocumentSaving, AVersionThatTheUserHasNotSeenIsNeitherAuditedNorDeleted) {
  auto& slip = StoredSlip();
  // The second case keeps the revision empty but changes the creation time, as when a slip was
  // deleted and entered again under its number. The revision alone would not tell the two apart.
  for (const char* meanwhile : {"修改版次=1", "修改版次=NULL, 建档时间='2025-03-03 10:00:00'"}) {
    Run(Sql(QString("UPDATE TRIALB SET ") + meanwhile));
    ExpectMessage("此单已被其他用户修改或删除");
    Click(slip, "aAutiding");
    ExpectMessage("此单已被其他用户修改或删除");
    Click(slip, "aDel");
    EXPECT_EQ(Rows("SELECT 单号, 审核 FROM TRIALB"), "T001|NULL");
  }
}

TEST_P(DocumentSaving, ShowsTheNewStampsAfterASaveOnTheWay) {
  auto& slip = StoredSlip();
  Enter(slip, "A|5");
  // Auditing a changed slip asks to save it first. The labels must then show the revision and date
  // from that save, not those from the time of loading.
  ExpectMessage("是否保存这张单据", mrYes);
  Click(slip, "aAutiding");
  EXPECT_EQ(Find<TControl>(slip, "lRevision").Caption(), "1");
  EXPECT_EQ(Find<TControl>(slip, "lModified").Caption(), "2025-03-03");
}

TEST_P(DocumentSaving, RefusesWhatIsIncompleteOrInAClosedMonth) {
  StoredSlip();
  auto& slip = OpenSlip();
  const auto expect_refusal = [&](const QString& message) {
    ExpectMessage(message);
    EXPECT_EQ(Save(slip), SaveResult::kRefused);
  };
  // A line with quantity 0 does not count as data, so the slip is treated as empty.
  Enter(slip, "A|0");
  expect_refusal("数据不完整,请录入单据数据!");
  Enter(slip, "A|1");
  slip.DanJiHao->SetText("");
  expect_refusal("数据不完整,请输入单据号!");

  slip.DanJiHao->SetText("T002");
  slip.FILEINFO->SetBillKind(TfdTrialSlip::kPeriodBoundKind);
  // January 2025 is the last closed month: a slip dated 31 January is refused and one dated 1
  // February is stored.
  Run("INSERT INTO JCRECORD (年份, 月份) VALUES (2024, 12), (2025, 1)");
  slip.Date1->SetDateTime(EncodeDate(2025, 1, 31));
  expect_refusal("已经结帐");
  slip.Date1->SetDateTime(EncodeDate(2025, 2, 1));
  EXPECT_EQ(Save(slip), SaveResult::kDone);
  // Numbers are compared without regard to case, so t001 collides with the T001 stored at the
  // start.
  slip.DanJiHao->SetText("t001");
  expect_refusal("t001, 此单据号已经存在,不允许更改到此单号!");
}

TEST_P(DocumentSaving, AsksBeforeChangesAreDropped) {
  auto& slip = StoredSlip();
  Enter(slip, "A|5");
  // Cancel keeps the changed slip on screen, which is why closing asks again just after, with a
  // question of its own.
  ExpectMessage("单据数据已改动,是否保存这张单据", mrCancel);
  Click(slip, "aNew");
  ExpectMessage("确实要不保存退出吗?", mrNo);
  slip.Close();
  // Yes saves first and then starts the new slip, which shows T002 and an empty grid.
  ExpectMessage("单据数据已改动,是否保存这张单据", mrYes);
  Click(slip, "aNew");
  EXPECT_EQ(StoredLines(), "T001|A|5; T001|B|3");
  EXPECT_EQ(slip.Number() + GridText(*slip.Grid1), "T002");
}

TEST_P(DocumentSaving, EscCancelsTheOpenEditAndEnterKeepsTheWork) {
  auto& slip = StoredSlip();
  slip.Grid1->FocusCell(slip.Grid1->FindColumn("数量"), 1);
  // The 7 is left in the open cell. Esc must take back the quantity and the amount derived from
  // it, and must not reach the form.
  Type(*slip.Grid1, "7");
  Press(*slip.Grid1, "Esc");
  EXPECT_TRUE(slip.Visible());
  EXPECT_FALSE(slip.Grid1->InEdit());
  EXPECT_EQ(GridText(*slip.Grid1, "物料编号,数量,金额"), "A|2|3; B|3|6");
  slip.Date1->SetFocus();
  slip.Date1->DoDropDown();
  ASSERT_TRUE(slip.Date1->DroppedDown());
  // With the calendar open, Esc closes the calendar and nothing else.
  Press(*slip.Date1, "Esc");
  EXPECT_TRUE(slip.Visible());
  EXPECT_FALSE(slip.Date1->DroppedDown());

  // Only an Esc with nothing open asks, and Enter then keeps the typed work.
  Type(*slip.Grid1, "7\n");
  ExpectMessage("确实要不保存退出吗?", mrNo);
  Press(*slip.Grid1, "Esc");
  // No is the default button, so pressing Enter at this question keeps the form open.
  EXPECT_EQ(MessagesShown().back().default_button, mbNo);
  EXPECT_TRUE(slip.Visible());
  EXPECT_EQ(GridText(*slip.Grid1, "物料编号,数量"), "A|7; B|3");
}

TEST_P(DocumentSaving, AnEditCancelledWithEscLeavesTheDocumentAsChangedAsItWas) {
  auto& slip = StoredSlip();
  auto& grid = *slip.Grid1;
  const int quantity = grid.FindColumn("数量");
  grid.FocusCell(quantity, 1);
  Type(grid, "999");
  // Typing marks the slip as changed even before the cell is left, so Esc has to take back the
  // mark along with the text.
  EXPECT_TRUE(slip.IsModified());
  Press(grid, "Esc");
  EXPECT_EQ(GridText(grid, "物料编号,数量,金额"), "A|2|3; B|3|6");
  EXPECT_FALSE(slip.IsModified());
  Click(slip, "aNew");  // asks nothing
  slip.OpenBill("T001");

  // A finished edit counts, and a cancelled one after it takes nothing back.
  grid.FocusCell(quantity, 1);
  // The newline finishes this edit, so the slip stays marked as changed even though the edit after
  // it is cancelled.
  Type(grid, "7\n");
  EXPECT_TRUE(slip.IsModified());
  grid.FocusCell(quantity, 2);
  Type(grid, "8");
  Press(grid, "Esc");
  EXPECT_EQ(GridText(grid, "物料编号,数量"), "A|7; B|3");
  EXPECT_TRUE(slip.IsModified());
  ExpectMessage("单据数据已改动,是否保存这张单据", mrNo);
  Click(slip, "aNew");
}

TEST_P(DocumentSaving, DeletesWithItsAttachmentsUnlessAudited) {
  auto& slip = StoredSlip();
  // The second attachment has the same number but belongs to another kind, and must survive the
  // deletion.
  Run("INSERT INTO BILL_ATTACH_B (BILLNAME, BILLNO, ATTACHNAME) VALUES ('试用单', 'T001', 'a'), ('其他', 'T001', 'b')");
  Run("UPDATE TRIALB SET 审核='√'");
  ExpectMessage("此单已审核了,不能删除!");
  Click(slip, "aDel");
  Run("UPDATE TRIALB SET 审核=''");
  // The number box now differs from the loaded slip. T001 must be deleted all the same, whatever
  // the box says.
  slip.DanJiHao->SetText("typed");
  ExpectMessage("要删除这张单吗?", mrYes);
  Click(slip, "aDel");
  // The three results are joined: no slip and no lines leave nothing, so "b", the other kind's
  // attachment, is all that remains.
  EXPECT_EQ(Rows("SELECT 单号 FROM TRIALB") + StoredLines() + Rows("SELECT ATTACHNAME FROM BILL_ATTACH_B"), "b");
  EXPECT_EQ(Rows("SELECT 描述 FROM LOG WHERE 动作='删除'"), "删除试用单:T001");
  ExpectMessage("请先调出需要删除的单据.");
  Click(slip, "aDel");
}

TEST_P(DocumentSaving, ObeysTheUsersRights) {
  StoredSlip();
  SignInAs("张三");
  ExpectMessage("对不起,您不具有此类单据权限.");
  EXPECT_EQ(OpenBillForm(TfdTrialSlip::Class(), {}, 0, 0, true), nullptr);

  SignInAs("张三", {{kTag, int(Right::kBrowse)}});
  auto& slip = OpenSlip();
  Enter(slip, "A|1");
  ExpectMessage("不具有录入权限");
  Click(slip, "aSave");
  // Drops the mark of the refused entry, so that loading T001 asks nothing. Saving it then needs
  // the right to modify, not the right to enter.
  slip.ClearModified();
  slip.OpenBill("T001");
  Enter(slip, "A|1");
  ExpectMessage("不具有修改权限");
  Click(slip, "aSave");
  ExpectMessage("不具有删除本单的权限");
  Click(slip, "aDel");
  EXPECT_FALSE(slip.Date1->Enabled() || Find<TAction>(slip, "aAutiding").Enabled() ||
               slip.Grid1->ColumnByHeader("单价")->Visible());
}

TEST_P(DocumentSaving, StatusChangesFollowOneAnother) {
  auto& slip = StoredSlip();
  // The typed number must not matter, since the steps below have to act on the stored slip. The
  // mark is cleared so that they do not ask to save.
  slip.DanJiHao->SetText("typed");
  slip.ClearModified();
  // The steps run in order on one slip, each starting from what the one before left. The first
  // unaudit changes nothing because the slip is closed; it works once the slip has been reopened.
  // Marks that are taken back become empty strings, not NULL.
  const std::pair<void (TfdTrialSlip::*)(), const char*> steps[] = {
      {&TfdTrialSlip::AuditBill, "√|管理员|NULL|已审核"},
      {&TfdTrialSlip::CloseBill, "√|管理员|√|已审核;已结案"},
      {&TfdTrialSlip::UnauditBill, "√|管理员|√|已审核;已结案"},
      {&TfdTrialSlip::ReopenBill, "√|管理员||已审核"},
      {&TfdTrialSlip::UnauditBill, "|||"}};
  for (const auto& [step, stored] : steps) {
    (slip.*step)();
    EXPECT_EQ(Rows("SELECT 审核, 审核人, 结案, 状态 FROM TRIALB"), stored);
    EXPECT_EQ(Find<TAction>(slip, "aUnAutiding").Enabled(), slip.chkCheck->Checked());
  }
  EXPECT_FALSE(slip.IsModified());

  Run("DELETE FROM TRIALB");
  // With its row gone, the audit must fail loudly and must not create a row.
  EXPECT_THROW(slip.AuditBill(), Exception);
  EXPECT_EQ(Rows("SELECT 单号 FROM TRIALB"), "");
}

// Kinds that close show the two actions, and a layout may give them shortcuts.
TEST_P(DocumentSaving, ClosingNeedsTheAuditRightAndReopeningTheUnauditRight) {
  StoredSlip();
  // Opens T001 for a user with browsing and one further right, and gives the two actions
  // shortcuts, so that both the keys and the direct calls can be tried.
  const auto open_with = [this](int unit) -> TfdTrialSlip& {
    SignInAs("张三", {{kTag, int(Right::kBrowse) | unit}});
    TfdTrialSlip& slip = OpenSlip("T001");
    for (const auto& [action, keys] : {std::pair{"aGZ", "Ctrl+Alt+J"}, {"aFGZ", "Ctrl+Alt+K"}}) {
      Find<TAction>(slip, action).SetVisible(true);
      Find<TAction>(slip, action).SetShortCut(QKeySequence(keys));
    }
    return slip;
  };
  const auto closed = [this] { return Rows("SELECT 结案, 结案人, 状态 FROM TRIALB"); };

  TfdTrialSlip& looker = open_with(int(Right::kUnaudit));
  EXPECT_FALSE(Find<TAction>(looker, "aGZ").Enabled());
  // The disabled action must ignore its shortcut silently: the message is queued only afterwards,
  // for the direct call, which has to check the right itself.
  Press(looker, "Ctrl+Alt+J");
  ExpectMessage("不具有结案权限");
  looker.CloseBill();
  EXPECT_EQ(closed(), "NULL|NULL|NULL");

  TfdTrialSlip& auditor = open_with(int(Right::kAudit));
  EXPECT_TRUE(Find<TAction>(auditor, "aGZ").Enabled());
  // The right to audit closes the slip but does not reopen it, neither by the shortcut nor by the
  // direct call.
  Press(auditor, "Ctrl+Alt+J");
  EXPECT_EQ(closed(), "√|张三|已结案");
  EXPECT_FALSE(Find<TAction>(auditor, "aFGZ").Enabled());
  Press(auditor, "Ctrl+Alt+K");
  ExpectMessage("不具有反结案权限");
  auditor.ReopenBill();
  EXPECT_EQ(closed(), "√|张三|已结案");

  TfdTrialSlip& unauditor = open_with(int(Right::kUnaudit));
  EXPECT_TRUE(Find<TAction>(unauditor, "aFGZ").Enabled());
  Press(unauditor, "Ctrl+Alt+K");
  EXPECT_EQ(closed(), "||");
}

TEST_P(DocumentSaving, TellsTheFirstApproversOnce) {
  // 甲 has no parent node and so comes first in the flow; 乙 comes after 甲 and must not be told yet.
  Run("INSERT INTO BILLFLOWB (DJKIND, NODE, PARENTNODE) VALUES ('试用单', '甲', NULL), ('试用单', '乙', '甲')");
  auto& slip = StoredSlip();
  slip.SendApprovalNotice();
  // The second call must add nothing, so a single notice to 甲 is found.
  slip.SendApprovalNotice();
  EXPECT_EQ(Rows("SELECT 收件人, 内容 FROM NOTICEB"), "甲|管理员 录入了 试用单,单号为: T001  待您处理");
}

}  // namespace
}  // namespace pelmora
