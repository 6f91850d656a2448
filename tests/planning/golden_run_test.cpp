// Every cell that the three analyses show on a small generated factory, against those of a stored run.
//
// To take the stored runs anew from a build, run these tests with PELMORA_GOLDEN_OUT naming a folder: on SQLite each
// then writes what it shows into a file of that folder, named as its stored run, instead of comparing. Copy those
// files over the ones in resources.

#include <QFile>

#include "controls/data/protocol.h"
#include "generated_factory.h"
#include "planning/analysis/manufacturing_analysis.h"
#include "planning/analysis_test.h"

namespace pelmora {
namespace {

constexpr char kGoldenOut[] = "PELMORA_GOLDEN_OUT";

/// Packs, loss, fractional usages, substitutes, safety stock, reservations, supply in transit and partly delivered
/// lines, in trees of 76 rows.
constexpr FactoryShape kSmallFactory = {
    .materials = 400, .levels = 4, .made_per_level = 25, .orders = 12, .is_varied = true};

class GoldenRun : public ModuleTest<RegisterPlanningClasses> {
 protected:
  GoldenRun() { GenerateFactory(Db(), kSmallFactory); }

  /// A heading, then every row of every grid, the headers first, its cells apart by tabs.
  void Record(const QString& run, std::initializer_list<const TkvGrid*> grids) {
    for (const TkvGrid* grid : grids) {
      shown_ += "## " + run + " " + grid->Name() + "\n";
      for (int row = 0; row < grid->GetMaxPos(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid->ColCount(); ++col) cells += grid->GetCells(col, row);
        shown_ += cells.join(u'\t') + u'\n';
      }
    }
  }
  void RecordTreeAnalysis(const QString& run, const TfdTreeAnalysisBase& form) {
    Record(run, {form.Grid1.get(), form.grdsglBom.get(), form.grdSCJY.get(), form.grdJY.get()});
  }

  /// Names the first lines that differ, and how many do.
  void ExpectAsStored(const QString& stored_run) {
    if (const QString out = qEnvironmentVariable(kGoldenOut); !out.isEmpty()) {
      if (GetParam() != Engine::kSqlite) GTEST_SKIP() << "the stored run is taken on SQLite";
      QFile file(out + u'/' + stored_run);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(shown_.toUtf8());
      return;
    }
    QFile file(":/resources/" + stored_run);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList stored = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList shown = shown_.split(u'\n');
    QString heading;
    int differing = 0;
    for (qsizetype line = 0; line < std::max(stored.size(), shown.size()); ++line) {
      const QString want = stored.value(line), got = shown.value(line);
      if (got.startsWith("## ")) heading = got;
      if (want == got) continue;
      if (++differing <= 5)
        ADD_FAILURE() << heading << ", line " << line + 1 << "\nstored: " << want << "\nshown:  " << got;
    }
    EXPECT_EQ(differing, 0) << "lines differ from the stored run";
    EXPECT_GT(shown.size(), 1000) << "the runs show too little to compare";
  }

  /// The first row from `from` on, `level` deep or deeper, that is made from its BOM and stands for no other.
  static int MadeRow(const TkvGrid& tree, int level, int from = 1) {
    for (int row = from; row < tree.GetMaxPos(); ++row) {
      if (tree.GetValueCells("层级", row).toInt() >= level && !tree.GetValueCells("BOM", row).isEmpty() &&
          tree.GetValueCells("替代料", row).isEmpty())
        return row;
    }
    ADD_FAILURE() << "no made row " << level << " deep from row " << from;
    return 1;
  }
  /// Hands `count` rows below the products their substitutes, as the planner does from the row's menu.
  void CoverByHand(TfdTreeAnalysisBase& form, int count) {
    const QStringList substituted = Rows("SELECT DISTINCT 物料编号 FROM BOMTHB ORDER BY 物料编号").split("; ");
    TkvGrid& tree = *form.grdsglBom;
    for (int row = 1; row < tree.GetMaxPos() && count > 0; ++row) {
      if (tree.GetValueCells("层级", row).toInt() < 1 || !tree.GetValueCells("替代料", row).isEmpty() ||
          !substituted.contains(tree.GetValueCells("物料编号", row)))
        continue;
      const int rows = tree.GetMaxPos();
      tree.SetRow(row);
      Click(form, "menuitemTH");
      count -= tree.GetMaxPos() > rows;
    }
    EXPECT_EQ(count, 0) << "too few rows could be covered";
  }

  QString shown_;
};
ON_BOTH_ENGINES(GoldenRun);

template <class Form>
void SetOptions(Form& form, const QString& settings) {
  for (const QString& setting : settings.split(u' ', Qt::SkipEmptyParts)) SetComponentPropText(form, setting);
}

TEST_P(GoldenRun, AllAnalysesShowWhatTheStoredRunShowed) {
  const struct {
    const char *name, *settings;
  } plans[] = {
      {"plan netted",
       "cbxDDFX@Text@净需求量 cbxCGFX@Text@净需求量 cbxSCFX@Text@净需求量 cbxCGJHDate@Text@销售订单交货时间倒推 "
       "cbxFloor@Text@至尾阶 chkattrTHL@Checked@True"},
      {"plan gross",
       "cbxDDFX@Text@订单数量 cbxCGFX@Text@需求量 cbxSCFX@Text@用量 cbxCGJHDate@Text@采购订单下单时间顺推 "
       "cbxFloor@Text@2 chkattrZTSJ@Checked@True chkattrCSG@Checked@True"},
  };
  for (const auto& each : plans) {
    auto& plan = OpenDocument<TfdMPSDan3>();
    SetOptions(plan, each.settings);
    ExpectForm("TfrmPopForm", [&](TForm&) {
      plan.selectGrid->SelectRow(1, plan.selectGrid->GetMaxPos() - 1);
      Click(plan, "btnOk");
    });
    Click(plan, "SpeedButton1");
    Click(plan, "btnRunFX");
    RecordTreeAnalysis(each.name, plan);
    plan.Free();
  }

  // The order's own reservation does not count against it; an earlier line leaves a deficit to a later one.
  auto& order = OpenDocument<TfdDDMrpDan>();
  SetOptions(order,
             "cbxDDFX@Text@净需求量 cbxCGFX@Text@净需求量 cbxSCFX@Text@需求量 cbxCGJHDate@Text@销售订单交货时间倒推 "
             "cbxFloor@Text@至尾阶 chkattrTHL@Checked@True chkattrLJQD@Checked@True");
  order.cbxDD->SetNewText("SO00000");
  Click(order, "btnRunFX");
  RecordTreeAnalysis("order", order);
  order.Free();

  const struct {
    const char *name, *order, *settings;
  } made[] = {
      {"manufacturing netted", "MO00000",
       "cbxCGFX@Text@净需求量 cbxCGJHDate@Text@销售订单交货时间倒推 cbxFloor@Text@至尾阶"},
      {"manufacturing by usage", "MO00001", "cbxCGFX@Text@用量 cbxCGJHDate@Text@采购订单下单时间顺推 cbxFloor@Text@2"},
  };
  for (const auto& each : made) {
    auto& form = OpenDocument<TfdZLMrp3Dan>();
    SetOptions(form, each.settings);
    form.cbxZLD->SetNewText(each.order);
    Click(form, "Button5");
    Record(each.name, {form.Grid1.get(), form.grdSCJY.get(), form.grdJY.get()});
    form.Free();
  }
  ExpectAsStored("golden_runs.txt");
}

// What the tree shows after the planner has edited it, covered it by hand, stored and loaded it, and run it again.
TEST_P(GoldenRun, EditedAndLoadedTreesShowWhatTheStoredRunShowed) {
  // Without substitutes from the run, the planner covers rows by hand; an edit above covers them afresh.
  auto& order = OpenDocument<TfdDDMrpDan>();
  SetOptions(order,
             "cbxDDFX@Text@净需求量 cbxCGFX@Text@净需求量 cbxSCFX@Text@需求量 cbxCGJHDate@Text@销售订单交货时间倒推 "
             "cbxFloor@Text@至尾阶 chkattrLJQD@Checked@True");
  order.cbxDD->SetNewText("SO00003");
  Click(order, "btnRunFX");
  CoverByHand(order, 2);
  RecordTreeAnalysis("order covered by hand", order);
  order.grdsglBom->SetNewCell("分析数量", 1, "40");
  RecordTreeAnalysis("order edited", order);
  order.Free();

  auto& plan = OpenDocument<TfdMPSDan3>();
  SetOptions(plan,
             "cbxDDFX@Text@净需求量 cbxCGFX@Text@净需求量 cbxSCFX@Text@净需求量 cbxCGJHDate@Text@销售订单交货时间倒推 "
             "cbxFloor@Text@至尾阶 chkattrTHL@Checked@True");
  ExpectForm("TfrmPopForm", [&](TForm&) {
    plan.selectGrid->SelectRow(1, plan.selectGrid->GetMaxPos() - 1);
    Click(plan, "btnOk");
  });
  Click(plan, "SpeedButton1");
  Click(plan, "btnRunFX");
  TkvGrid& tree = *plan.grdsglBom;
  // A sub-assembly hands down more, then less than it had, and its branch is netted and covered again.
  const int sub_assembly = MadeRow(tree, 1);
  for (const char* quantity : {"500", "7.5"}) {
    tree.SetNewCell("分析数量", sub_assembly, quantity);
    RecordTreeAnalysis(QString("plan edited to ") + quantity, plan);
  }
  Click(plan, "aSave");
  const QString number = plan.Number();
  plan.OpenBill(number);
  RecordTreeAnalysis("plan loaded", plan);
  tree.SetNewCell("分析数量", MadeRow(tree, 2), "300");
  RecordTreeAnalysis("plan loaded and edited", plan);

  // A stored analysis that nothing was ordered from may be run again.
  plan.ClearModified();
  Run({"DELETE FROM MRP_JY_B WHERE 分析单号=?", {number}});
  plan.OpenBill(number);
  Click(plan, "btnRunFX");
  RecordTreeAnalysis("plan loaded and run", plan);
  plan.Free();

  ExpectAsStored("golden_edits.txt");
}

// A run's tree and new suggestions are shown from the run's rows, and cells are made only for rows that are written.
// They show and store the same as grids whose every row was made, through painting, an edit that nets a branch again,
// a sort, an edit and a delete among the suggestions, a save and a reload.
TEST_P(GoldenRun, ARunsTreeShowsAndStoresAlikeWhetherItsCellsAreMadeOrNot) {
  const auto cells = [](const TkvGrid& grid) {
    QStringList shown;
    for (int row = 0; row < grid.GetMaxPos(); ++row) {
      for (int col = 0; col < grid.ColCount(); ++col) shown += grid.GetCells(col, row);
      shown += "|";
    }
    for (int col = 0; col < grid.ColCount(); ++col) shown += grid.GetBCells(col);
    return shown;
  };
  const auto all_cells = [&](const TfdDDMrpDan& form) {
    return cells(*form.grdsglBom) + cells(*form.grdJY) + cells(*form.grdSCJY);
  };
  std::vector<QStringList> made;
  for (const bool makes_rows : {true, false}) {
    auto& order = OpenDocument<TfdDDMrpDan>();
    SetOptions(order,
               "cbxDDFX@Text@净需求量 cbxCGFX@Text@净需求量 cbxSCFX@Text@需求量 cbxCGJHDate@Text@销售订单交货时间倒推 "
               "cbxFloor@Text@至尾阶 chkattrLJQD@Checked@True");
    order.cbxDD->SetNewText("SO00001");
    Click(order, "btnRunFX");
    TkvGrid& tree = *order.grdsglBom;
    const int rows = tree.GetMaxPos() - 1;
    ASSERT_GT(rows, 50);
    for (const TkvGrid* grid : {&tree, order.grdJY.get(), order.grdSCJY.get()}) {
      EXPECT_EQ(grid->Store().SourcedRows(), grid->GetMaxPos() - 1) << grid->Name() << ": the run makes no cells";
    }
    std::vector<QStringList> shown;
    const auto step = [&](const char* after) {
      shown.push_back(all_cells(order));
      if (!makes_rows) {
        EXPECT_EQ(shown.back(), made[shown.size() - 1]) << after;
      }
    };
    if (makes_rows) {
      // Writing a cell of each row as it stands makes its cells.
      for (TkvGrid* grid : {&tree, order.grdJY.get(), order.grdSCJY.get()}) {
        const int col = grid->FindColumn("物料编号");
        for (int row = 1; row < grid->GetMaxPos(); ++row) grid->SetCells(col, row, grid->GetCells(col, row));
        ASSERT_EQ(grid->Store().SourcedRows(), 0) << grid->Name();
      }
    }
    step("the run");
    tree.Surface()->grab();
    if (!makes_rows) {
      EXPECT_EQ(tree.Store().SourcedRows(), rows) << "painting makes no cells";
    }
    step("painting");
    tree.SetNewCell("分析数量", MadeRow(tree, 1), "500");
    if (!makes_rows) {
      EXPECT_GT(tree.Store().SourcedRows(), 0) << "an edit makes only the cells of the rows it changes";
    }
    step("an edit");
    tree.Perform(WMSortCol, 0, tree.FindColumn("物料编号"));
    step("a sort");
    TkvGrid& purchases = *order.grdJY;
    ASSERT_GT(purchases.GetMaxPos(), 3);
    purchases.SetNewCell("供应商", 2, "加急供应商");
    purchases.DeleteLine(1);
    EXPECT_EQ(purchases.GetValueCells("供应商", 1), "加急供应商");
    step("a purchase edited and one deleted");
    Click(order, "aSave");
    order.OpenBill(order.Number());
    step("a save and a reload");
    if (makes_rows) made = std::move(shown);
    // The next run starts without it.
    ExpectMessage("要删除这张单吗?", mrYes);
    ExpectMessage("删除单据时是否同时删除分析单生成的单据(像采购订单)?", mrNo);
    Click(order, "aDel");
    order.Free();
  }
}

}  // namespace
}  // namespace pelmora
