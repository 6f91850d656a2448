// A run adds up what many statements read, and so must read one saved state of the data throughout.

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "planning/analysis/manufacturing_analysis.h"
#include "planning/analysis_test.h"
#include "platform/core/scope_guards.h"
#include "reportbase/record_picker.h"

namespace pelmora {
namespace {

/// The manufacturing order Z1 is to finish 100 P on 2025-04-30, as the sales order SO1 wants them.
class RunReads : public AnalysisTest {
 protected:
  RunReads() {
    Run("INSERT INTO SCKD3B (制令单号, 完工时间, 客户) VALUES ('Z1', '2025-04-30', '华美')");
    Run("INSERT INTO SCKD3B_ITEM (制令单号, 产品编号, 制造数量) VALUES ('Z1', 'P', 100)");
  }

  /// Does `run` while another desk receives the 100 X of PO0, turning them from supply in transit into stock. The
  /// receipt is committed when `run` is about to read from the view `before`: a run reads the supply in transit
  /// after the stock, and an edit the stock after the supply in transit.
  void ReceiveWhile(const std::function<void()>& run, const char* before = "WLZT_VIEW") {
    const auto desk = Connect();
    bool received = false;
    Connection& connection = HostDB->GetConnection();
    const ScopeExit unhook([&] { connection.SetStatementHook({}); });
    connection.SetStatementHook([&](const QString& statement) {
      if (received || !statement.contains(before, Qt::CaseInsensitive)) return;
      desk->Execute("INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('PO0', 'X', 100)");
      received = true;
    });
    run();
    EXPECT_TRUE(received);
    EXPECT_FALSE(connection.InTransaction());
  }

  static QString Results(const TfdAnalysisBase& form, const TkvGrid* tree) {
    return (tree ? GridText(*tree) + "\n" : QString()) + GridText(*form.grdSCJY) + "\n" + GridText(*form.grdJY);
  }
};
ON_BOTH_ENGINES(RunReads);

TEST_P(RunReads, ShowWhatStoodBeforeAReceiptThatAnotherDeskCommitsMeanwhile) {
  const struct {
    const char* analysis;
    std::function<TfdAnalysisBase&()> open;
    std::function<void(TfdAnalysisBase&)> run;
    std::function<const TkvGrid*(TfdAnalysisBase&)> tree;
  } cases[] = {
      {"order",
       [&]() -> TfdAnalysisBase& {
         auto& form = OpenNetting<TfdDDMrpDan>();
         form.cbxDD->SetNewText("SO1");
         return form;
       },
       [](TfdAnalysisBase& form) { Click(form, "btnRunFX"); },
       [](TfdAnalysisBase& form) { return dynamic_cast<TfdDDMrpDan&>(form).grdsglBom.get(); }},
      {"manufacturing",
       [&]() -> TfdAnalysisBase& {
         auto& form = OpenDocument<TfdZLMrp3Dan>();
         form.cbxZLD->SetNewText("Z1");
         form.cbxFloor->SetText("至尾阶");
         return form;
       },
       [](TfdAnalysisBase& form) { Click(form, "Button5"); }, [](TfdAnalysisBase&) { return nullptr; }},
  };
  for (const auto& c : cases) {
    TfdAnalysisBase& undisturbed = c.open();
    c.run(undisturbed);
    const QString results = Results(undisturbed, c.tree(undisturbed));
    // Stock 300 and 100 in transit.
    ASSERT_THAT(GridText(*undisturbed.grdJY, "物料编号,库存量,在途量").toStdString(), testing::HasSubstr("X|300|100"))
        << c.analysis;

    TfdAnalysisBase& form = c.open();
    ReceiveWhile([&] { c.run(form); });
    EXPECT_EQ(Results(form, c.tree(form)), results) << c.analysis;
    EXPECT_EQ(Rows("SELECT 已交数 FROM CGDDB_ITEM WHERE 物料编号='X'"), "100") << c.analysis;
    Run("DELETE FROM CGSHB");
  }
}

// An edit of a tree reads the figures of one material, and they too must come from one saved state.
TEST_P(RunReads, AMaterialEnteredInATreeShowsWhatStoodBeforeAReceiptThatAnotherDeskCommitsMeanwhile) {
  const auto enter = [](TfdDDMrpDan& form) {
    Click(form, "aEditSGLBOM");
    form.grdsglBom->InsertLine(4, -1);
    EnterRows(*form.grdsglBom, "物料编号", "X", 5);
    return GridText(*form.grdsglBom, "物料编号,库存量,在途量");
  };
  const QString undisturbed = enter(Analysed<TfdDDMrpDan>());
  ASSERT_EQ(undisturbed.section("; ", 4, 4), "X|300|100");
  auto& form = Analysed<TfdDDMrpDan>();
  QString shown;
  ReceiveWhile([&] { shown = enter(form); }, "WLYXKC_VIEW");
  EXPECT_EQ(shown, undisturbed);
}

// The planner may leave the message up for long, and a view held open meanwhile keeps the engine from copying the log
// into the database and from clearing away old rows.
TEST_P(RunReads, SayWhyARunFailedOnlyOnceTheyHaveEnded) {
  const struct {
    const char* analysis;
    std::function<void()> run;
  } cases[] = {
      {"order",
       [&] {
         auto& form = OpenNetting<TfdDDMrpDan>();
         form.cbxFloor->SetText("三");
         Analyse(form);
       }},
      {"manufacturing",
       [&] {
         auto& form = OpenDocument<TfdZLMrp3Dan>();
         form.cbxZLD->SetNewText("Z1");
         form.cbxFloor->SetText("三");
         Click(form, "Button5");
       }},
  };
  for (const auto& c : cases) {
    const TurnWatch watch;
    ExpectMessage("计算失败,提示:'三'");
    c.run();
    EXPECT_EQ(watch.ShownInTurn(), "") << c.analysis;
  }
}

// The stock figures, quotes and substitutes are read while the BOMs are walked. When one of them cannot be read, the
// planner is told why, and is neither asked for a phantom part's replacement nor shown rows whose stock would pass for
// none.
TEST_P(RunReads, ARunWhoseFiguresCannotBeReadShowsWhyAndNoRows) {
  Run("INSERT INTO SPMCB (物料编号, 物料来源, 类型) VALUES ('Q', '自制', '成品'), ('V', '自制', '虚拟件')");
  AddBom("Q", "V:1 X:2");
  AddOrder("SO2", "Q:1");
  Connection& connection = HostDB->GetConnection();
  const ScopeExit unhook([&] { connection.SetStatementHook({}); });
  {
    auto& form = OpenNetting<TfdDDMrpDan>();
    form.chkattrTHL->SetChecked(true);
    ExpectForm<TfrmSelectDataForm>([](TfrmSelectDataForm& picker) { Press(*picker.Grid1, "Down, Return"); });
    Analyse(form, "SO2");
    ASSERT_EQ(Tree(form, "层级,物料编号,库存量"), "0|Q|; 1|B|; 1|X|300");
  }
  for (const char* table : {"WLKC_MX_VIEW", "WLZT_VIEW", "WLZL_VIEW", "SPKHBHB", "BOMTHB"}) {
    connection.SetStatementHook([table](const QString& statement) {
      if (statement.contains(table, Qt::CaseInsensitive)) throw EDatabaseError("读取失败");
    });
    auto& form = OpenNetting<TfdDDMrpDan>();
    form.chkattrTHL->SetChecked(true);
    ExpectMessage("计算失败,提示:读取失败");
    Analyse(form, "SO2");
    EXPECT_EQ(Tree(form, "物料编号"), "") << table;
    EXPECT_EQ(GridText(*form.grdJY, "物料编号"), "") << table;
    EXPECT_FALSE(connection.InTransaction()) << table;
  }
}

// A walk that fails keeps the rows before it, with the stock that they show, also when the figures are read only once
// it has failed.
TEST_P(RunReads, ARunWhoseWalkFailsKeepsTheStockOfTheRowsBeforeIt) {
  Run("INSERT INTO SPMCB (物料编号, 物料来源, 类型) VALUES ('Q', '自制', '成品')");
  AddBom("Q", "X:2");
  AddBom("LOOP", "LOOP:1");
  AddOrder("SO2", "Q:1 LOOP:1");
  Connection& connection = HostDB->GetConnection();
  const ScopeExit unhook([&] { connection.SetStatementHook({}); });
  // The stock is held back, so that the walk has failed before it is read.
  connection.SetStatementHook([](const QString& statement) {
    if (statement.contains("WLKC_MX_VIEW", Qt::CaseInsensitive))
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  });
  auto& form = OpenNetting<TfdDDMrpDan>();
  form.cbxFloor->SetText("1000000");
  ExpectMessage("计算失败,提示:LOOP 的 BOM 展开过大,请检查是否有循环");
  Analyse(form, "SO2");
  EXPECT_THAT(Tree(form, "层级,物料编号,库存量").toStdString(), testing::StartsWith("0|Q|; 1|X|300; 0|LOOP|; 1|LOOP|"));
}

}  // namespace
}  // namespace pelmora
