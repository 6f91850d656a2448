// Every cell that the three analyses show on a small generated factory, against those of a stored run.
//
// To take the stored run anew from a build, run this test with PELMORA_GOLDEN_OUT naming a file: on SQLite it then
// writes what it shows there instead of comparing. Copy that file over resources/golden_runs.txt.

#include <QFile>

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
  void ExpectAsStored() {
    if (const QString out = qEnvironmentVariable(kGoldenOut); !out.isEmpty()) {
      if (GetParam() != Engine::kSqlite) GTEST_SKIP() << "the stored run is taken on SQLite";
      QFile file(out);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(shown_.toUtf8());
      return;
    }
    QFile file(":/resources/golden_runs.txt");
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
  ExpectAsStored();
}

}  // namespace
}  // namespace pelmora
