/*
 * Puts a stored document through its approval chain on both database engines. The fixture switches
 * the workflow on and lays a flow of three rows; the tests then submit a slip with wkPutin and
 * read the steps in FLOWSTEPB, the notices in NOTICEB or the labels in the panel. Setting ATV on
 * the steps stands for the approvers' answers, after which the same document can be submitted
 * again.
 */
#include "docbase/trial_slip_test.h"

namespace pelmora {
namespace {

class DocumentWorkflow : public TrialSlipTest {
 protected:
  // Row 1 is a condition that goes on to NEXTID when it holds and to FNXTID when it does not. The
  // lines A|2|1.5; B|3|2 sum to 3 + 6 = 9, above 8, so T001 goes to 王经理 and then 李会计; A|1|1 sums
  // to 1 and goes straight to 李会计.
  DocumentWorkflow() {
    HostSysIni->WriteInteger("system", "checkflow", 1);
    HostSysIni->Save();
    HostSettings->SetValue("WKFLOW", "1");
    Run("INSERT INTO FLOWB (ID, BH, DJKIND, CHKTYPE, STEP, USR, LOGIC, NEXTID, FNXTID) VALUES "
        "(1, 1, '试用单', '条件', '大额', '', '(SUMG(\"金额\") > 8) AND (单号 = \"T001\")', 2, 3), "
        "(2, 2, '试用单', '审批', '经理', '王经理', '', 3, NULL), (3, 3, '试用单', '审批', '财务', '李会计', '', NULL, "
        "NULL)");
  }

  /// The labels after the button, from left to right.
  static std::vector<TControl*> Labels(const TForm& slip) {
    std::vector<TControl*> labels = Find<TPanel>(slip, "palWorkFlow").Controls();
    std::ranges::sort(labels, {}, &TControl::Left);
    return {labels.begin() + 1, labels.end()};
  }
  static QString ShownChain(const TForm& slip) {
    QString text;
    for (const TControl* label : Labels(slip))
      if (label->Visible()) text += label->Caption();
    return text;
  }
};
ON_BOTH_ENGINES(DocumentWorkflow);

TEST_P(DocumentWorkflow, SubmitsAStoredDocumentOnceAndTellsTheFirstApprover) {
  auto& slip = OpenSlip();
  Enter(slip, "A|2|1.5; B|3|2");
  ExpectMessage("请先保存,再提交");
  Click(slip, "wkPutin");
  Click(slip, "aSave");
  Click(slip, "menuitemPutin");
  EXPECT_EQ(ShownChain(slip), "管理员=>王经理=>李会计");
  ExpectMessage("单据已被提交");
  Click(slip, "wkPutin");
  EXPECT_EQ(Rows("SELECT 收件人, 内容 FROM NOTICEB"), "王经理|管理员录入了,单号为: T001的试用单,待您处理");

  // Closes the round, with 'N' from 王经理, so that the next click starts a second round instead of
  // being turned down.
  Run("UPDATE FLOWSTEPB SET ATV=1, OK=CASE USR WHEN '王经理' THEN 'N' ELSE OK END");
  Click(slip, "wkPutin");
  ASSERT_EQ(ShownChain(slip), "管理员=>王经理=>李会计=>管理员=>王经理=>李会计");
  EXPECT_EQ(Labels(slip)[0]->Color(), Rgb(255, 128, 64));
  EXPECT_EQ(Labels(slip)[2]->Color(), clYellow);
  EXPECT_EQ(Labels(slip)[4]->Color(), clWhite);
  slip.SetSize(1164, 640);
  ExpectSoundLayout(slip);
  KeepPicture(slip, "approval_chain");
}

TEST_P(DocumentWorkflow, AFailedConditionStoresNothingAndTellsNobody) {
  // 王经理 now comes before the condition, so an approver has already been found when the unclosed
  // bracket fails.
  Run("UPDATE FLOWB SET BH=0, NEXTID=1 WHERE ID=2");
  Run("UPDATE FLOWB SET LOGIC='(SUMG(\"金额\") > 8' WHERE ID=1");
  auto& slip = StoredSlip("A|1|1");
  ExpectMessage("Missing brackets");
  Click(slip, "wkPutin");
  EXPECT_EQ(Rows("SELECT USR FROM FLOWSTEPB UNION ALL SELECT 收件人 FROM NOTICEB"), "");
  EXPECT_EQ(ShownChain(slip), "");

  // NEXTID=3 leads past 王经理, whose own step now leads to this condition; 2 would make a circle.
  Run("UPDATE FLOWB SET LOGIC='1', NEXTID=3 WHERE ID=1");
  Click(slip, "wkPutin");
  EXPECT_EQ(ShownChain(slip), "管理员=>王经理=>李会计");
  EXPECT_EQ(Rows("SELECT 收件人 FROM NOTICEB"), "王经理");
}

TEST_P(DocumentWorkflow, ShowsTheChainOfTheDocumentInTheWindow) {
  auto& slip = StoredSlip("A|1|1");
  Click(slip, "wkPutin");
  Click(slip, "aNew");
  EXPECT_EQ(ShownChain(slip), "");
  slip.OpenBill("T001");
  EXPECT_EQ(ShownChain(slip), "管理员=>李会计");

  HostSettings->SetValue("WKFLOW", "");
  EXPECT_FALSE(Find<TPanel>(OpenSlip("T001"), "palWorkFlow").Visible());
}

TEST_P(DocumentWorkflow, KeepsTheLatestApproversInSightOfALongChain) {
  auto& slip = StoredSlip("A|1|1");
  const QString round = "管理员=>李会计";
  for (int n = 0; n < 4; ++n) {
    Click(slip, "wkPutin");
    Run("UPDATE FLOWSTEPB SET ATV=1");
  }
  slip.SetSize(1366, 640);
  const QString wide = ShownChain(slip);
  slip.SetSize(1164, 640);
  const QString narrow = ShownChain(slip);
  KeepPicture(slip, "approval_chain_long");
  ExpectSoundLayout(slip);
  // The narrow window leaves out the start of the chain but keeps the whole last round; widening
  // brings the rest back, so it is hidden, not lost.
  EXPECT_TRUE(wide.endsWith(narrow) && narrow.endsWith(round) && !narrow.startsWith("=>")) << narrow;
  EXPECT_LT(narrow.size(), wide.size());
  slip.SetSize(1366, 640);
  EXPECT_EQ(ShownChain(slip), wide);
  EXPECT_EQ(wide, QStringList(4, round).join("=>"));
}

TEST_P(DocumentWorkflow, ApprovalsFollowARenumberingAndEndWithTheDocument) {
  const Sql approved =
      "SELECT DH FROM FLOWSTEPB UNION ALL SELECT DH FROM BILLCHECKB UNION ALL SELECT DH FROM BILLCHECKDATAB ORDER BY 1";
  auto& slip = StoredSlip("A|1|1");
  Click(slip, "wkPutin");
  // The row of the other kind shares the number T001 and must survive both the renumbering and the
  // deletion.
  Run("INSERT INTO BILLCHECKB (djkind, dh) VALUES ('试用单', 'T001'), ('其他', 'T001')");
  Run("INSERT INTO BILLCHECKDATAB (DJKIND, DH) VALUES ('试用单', 'T001'), ('试用单', 'X1')");
  slip.DanJiHao->SetText("X1");
  ASSERT_EQ(Save(slip), SaveResult::kDone);
  // One step, one BILLCHECKB row and two BILLCHECKDATAB rows, one of them X1 from the start, make
  // four.
  EXPECT_EQ(Rows(approved), "T001; X1; X1; X1; X1");
  ExpectMessage("要删除这张单吗?", mrYes);
  Click(slip, "aDel");
  EXPECT_EQ(Rows(approved), "T001");
}

TEST_P(DocumentWorkflow, DoesNotJudgeByWhatAnotherDeskHasChangedSince) {
  auto& slip = StoredSlip("A|1|1");
  auto& elsewhere = OpenSlip("T001");
  // The stored sum becomes 100, which calls for 王经理, while the first window still holds 1 and
  // would pass him by.
  Enter(elsewhere, "A|100|1");
  Save(elsewhere);
  ExpectMessage("此单已被其他用户修改");
  Click(slip, "wkPutin");
  EXPECT_EQ(Rows("SELECT USR FROM FLOWSTEPB"), "");
}

}  // namespace
}  // namespace pelmora
