/*
 * Runs documents through approval flows on both database engines and checks who is named as first
 * approver and which chain of steps is stored. Define writes the flow to FLOWB, Submit sends a
 * document through ExecFlow, and Chain reads the users from FLOWSTEPB, so they are called in that
 * order.
 */
#include "designer/designer_classes.h"
#include "designer/workflow/workflow_form.h"
#include "platform/core/text.h"
#include "support/module.h"

namespace pelmora {
namespace {

class Workflow : public ModuleTest<RegisterDesignerClasses> {
 protected:
  /// Each row is "user|next" for a step or "script|next|otherwise" for a condition. IDs count from 1.
  void Define(const QString& flow) {
    // Both tables are emptied, so a test can define one flow after another without earlier steps
    // showing up in Chain.
    Run("DELETE FROM FLOWB");
    Run("DELETE FROM FLOWSTEPB");
    int id = 0;
    for (const QString& row : flow.split("; ", Qt::SkipEmptyParts)) {
      const QStringList cells = row.split(u'|');
      // "金额>100|2|" still splits into three cells, the last one empty, so it counts as a
      // condition.
      const bool asks = cells.size() == 3;
      ++id;
      Run(
          {"INSERT INTO FLOWB (ID, BH, DJKIND, CHKTYPE, STEP, USR, LOGIC, NEXTID, FNXTID) VALUES "
           "(?,?,'单',?,?,?,?,?,?)",
           {id, id, asks ? "条件" : "审批", asks ? "判断" : "签字", asks ? "" : cells[0], asks ? cells[0] : "",
            cells[1], cells.value(2)}});
    }
  }
  static QString Submit(const QString& kind = "单") {
    // Each value asked for is 500, which makes 金额>100 true and 金额>900 false. The quote in the
    // number breaks any statement that pastes it in unescaped.
    return GetWorkFlowForm().ExecFlow(kind, "N'1", [](TObject*, const QString&) { return Variant(500); }, {});
  }
  QString Chain() { return Rows("SELECT USR FROM FLOWSTEPB ORDER BY ID"); }
};
ON_BOTH_ENGINES(Workflow);

TEST_P(Workflow, HandsTheDocumentToTheFirstStepOnly) {
  Define("金额>100|2|; 甲|3; 乙|");
  // The form exists before the sign-in, so the user has to be read at submission, not at creation.
  GetWorkFlowForm();
  SignInAs("张三");
  EXPECT_EQ(Submit(""), "");
  EXPECT_EQ(Submit(), "甲");
  // The join turns FID into a step name, so the expected text holds no generated IDs. Only 甲 has a
  // sender; 乙 waits with empty fields.
  EXPECT_EQ(Rows("SELECT s.DH, s.STEP, s.USR, s.TYP, s.OK, s.FUSR, f.STEP, DAY(s.FTME), DAY(s.CKTME), s.ATV "
                 "FROM FLOWSTEPB s LEFT JOIN FLOWSTEPB f ON f.ID=s.FID WHERE s.DJKIND='单' ORDER BY s.ID"),
            "N'1|起点|张三||Y|NULL|NULL|3|3|NULL; N'1|签字|甲|审批|NULL|张三|起点|3|NULL|NULL; "
            "N'1|签字|乙|审批|NULL|NULL|NULL|NULL|NULL|NULL");
}

TEST_P(Workflow, FollowsTheFlow) {
  // A number is the row to go to: "甲|3; 乙|; 丙|2" runs 1, 3, 2. A step naming a row that does not
  // exist ends the chain, and so does a user who is already in it. Row 9 as the false target still
  // leads to 甲, but as the true target it leads to nobody.
  const struct {
    const char *flow, *approver, *chain;
  } cases[] = {{"", "", "管理员"},
               {"甲|3; 乙|; 丙|2", "甲", "管理员; 甲; 丙; 乙"},
               {"甲|9; 乙|", "甲", "管理员; 甲"},
               {"甲|2; 乙|1", "甲", "管理员; 甲; 乙"},
               {"甲|2; 甲|3; 乙|", "甲", "管理员; 甲"},
               {"|1", "", "管理员; "},
               {"金额>100|2|3; 甲|; 乙|", "甲", "管理员; 甲"},
               {"金额>900|2|3; 甲|; 乙|", "乙", "管理员; 乙"},
               {"金额>900|2|; 甲|", "", "管理员"},
               {"金额>900|2|9; 甲|", "甲", "管理员; 甲"},
               {"金额>100|9|2; 甲|", "", "管理员"},
               {"金额>100|2|2; 甲|", "甲", "管理员; 甲"},
               {"金额>900|2|2; 甲|", "甲", "管理员; 甲"},
               {"金额>100|2|; 甲|1", "甲", "管理员; 甲"}};
  for (const auto& c : cases) {
    Define(c.flow);
    EXPECT_EQ(Submit(), c.approver) << c.flow;
    EXPECT_EQ(Chain(), c.chain) << c.flow;
  }
}

TEST_P(Workflow, AFaultyFlowLeavesNothingAndNamesNobody) {
  // Each fault lies behind 甲, who must not be named all the same. In the last flow, rows 2 and 3
  // send the run to each other without reaching a user, which is an error, not an end.
  const std::pair<const char*, const char*> cases[] = {{"甲|2; (金额>|3|3; 乙|", "Missing brackets"},
                                                       {"甲|2; '也许'|3|3; 乙|", "也许"},
                                                       {"甲|2; 金额>100|3|; 金额>900||2", "循环"}};
  for (const auto& [flow, message] : cases) {
    Define(flow);
    ExpectMessage(message);
    EXPECT_EQ(Submit(), "") << flow;
    EXPECT_FALSE(HostDB->GetConnection().InTransaction()) << flow;
    EXPECT_EQ(Chain(), "") << flow;
  }
}

TEST_P(Workflow, WritesAllOrNothingWhicheverStatementFails) {
  Define("甲|2; 金额>100|3|; 乙|");
  // Fails the first statement, then the second, and so on. Once number exceeds the statements in a
  // run, nothing fails, the loop ends, and that complete run is what the last check reads.
  for (int number = 1;; ++number) {
    const AnyMessages messages;
    const FailingStatement failing(*HostDB, number);
    const QString approver = Submit();
    if (failing.Failed().isEmpty()) break;
    SCOPED_TRACE(failing.Failed().toStdString());
    EXPECT_EQ(messages.Count(), 1);
    EXPECT_EQ(approver + Chain(), "");
    // An open transaction would spoil the following rounds, so the test stops here.
    ASSERT_FALSE(HostDB->GetConnection().InTransaction());
  }
  EXPECT_EQ(Chain(), "管理员; 甲; 乙");
}

TEST_P(Workflow, RefusesASecondRunInsideTheFirst) {
  Define("金额>100|2|; 甲|");
  // Called while the condition is being evaluated, in the middle of the outer run. The inner run
  // throws, and the outer one must still finish with its own rows only.
  const auto submit_again = [](TObject*, const QString&) {
    EXPECT_THROW(Submit(), Exception);
    return Variant(500);
  };
  EXPECT_EQ(GetWorkFlowForm().ExecFlow("单", "N2", submit_again, {}), "甲");
  EXPECT_EQ(Rows("SELECT DH, USR FROM FLOWSTEPB ORDER BY ID"), "N2|管理员; N2|甲");
}

}  // namespace
}  // namespace pelmora
