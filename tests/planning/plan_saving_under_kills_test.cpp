// A large production plan whose process is killed while it saves: the plan is stored whole, with its log, or not
// at all.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "planning/analysis_test.h"
#include "support/children.h"

namespace pelmora {
namespace {

// Names the notes file to the child process: the parent sets it through `desk`, and `PlanAndSave`
// reads it.
constexpr char kNotesVariable[] = "PELMORA_DESK_NOTES";
constexpr int kOrders = 1000;
constexpr int kKills = 3;

class PlanUnderKills : public AnalysisTest {
 protected:
  /// In a child: the plan of every order, saved. The desk tells how many milliseconds the save took.
  void PlanAndSave() {
    DeskNotes notes(qEnvironmentVariable(kNotesVariable));
    auto& plan = OpenNetting<TfdMPSDan3>();
    Analyse(plan);
    ASSERT_GT(plan.grdsglBom->GetMaxPos(), kOrders * 9);
    // Followed only once the analysis is done, so that the parent's wait for a busy desk ends at
    // the save and not earlier.
    notes.Follow(HostDB->GetConnection());
    QElapsedTimer saving;
    saving.start();
    ASSERT_EQ(plan.CheckSaveBill(SaveMode::kAtOnce), SaveResult::kDone);
    notes.Tell(QString::number(saving.elapsed()));
  }

  /// All that a plan stores, without the ids.
  QString StoredPlan() {
    // Rows are ordered by their ids but shown without them, so a later save of the same plan
    // compares equal although its ids differ.
    return Rows("SELECT 计划单号 FROM SCJFB") + "\n" +
           Rows("SELECT 计划单号, 订单号, 产品编号 FROM SCJFB_ITEM ORDER BY ID") + "\n" +
           Rows("SELECT 分析单号, 订单号, 层级, 物料编号, 需求量, 建议量 FROM MRP_SGLBOM_B ORDER BY ID") + "\n" +
           Rows("SELECT 分析单号, 订单号, TAG, 物料编号, 建议量 FROM MRP_JY_B ORDER BY ID") + "\n" +
           Rows("SELECT 动作, 描述 FROM LOG");
  }
  void DeletePlan() {
    for (const char* table : {"SCJFB", "SCJFB_ITEM", "MRP_SGLBOM_B", "MRP_JY_B", "LOG"})
      Run(Sql(QString("DELETE FROM ") + table));
  }
};
ON_BOTH_ENGINES(PlanUnderKills);

TEST_P(PlanUnderKills, ASaveKilledAnywhereLeavesThePlanWholeOrAbsent) {
  // The child runs this same test, but turns off here to do the save; all that follows is the
  // parent's.
  if (InChild()) return PlanAndSave();
  for (int order = 2; order <= kOrders; ++order) AddOrder("SO" + QString::number(order), "P:100");
  const QTemporaryDir notes_folder;
  const auto desk = [&](const QString& name) {
    QProcessEnvironment environment;
    environment.insert(kNotesVariable, notes_folder.filePath(name));
    return environment;
  };
  {
    ChildTest whole_save(Location(), desk("whole"));
    ASSERT_TRUE(whole_save.Passed(600000));
  }
  const QString whole = StoredPlan();
  ASSERT_TRUE(whole.contains("录入生产计划: ")) << whole.right(200).toStdString();
  // A missing or unreadable note gives 0, which the `std::max` below raises to 1, since `bounded`
  // needs a positive limit.
  const int save_ms = DeskNotes::Told(notes_folder.filePath("whole")).value(0).toInt();
  DeletePlan();
  const QString absent = StoredPlan();
  // Five empty results joined by four line breaks.
  ASSERT_EQ(absent, "\n\n\n\n");

  int inside_the_save = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const QString notes = notes_folder.filePath(QString::number(kill));
    ChildTest child(Location(), desk(QString::number(kill)));
    const QDeadlineTimer patience(600000);
    while (!DeskNotes::WasBusy(notes) && !patience.hasExpired()) QThread::usleep(100);
    // The pause is in microseconds: a save of 800 ms gives 0 to 799,999, so the kill may fall
    // anywhere in it.
    QThread::usleep(QRandomGenerator::global()->bounded(std::max(save_ms, 1) * 1000));
    child.Kill();
    // Asked after the kill, so a save that had already ended is not counted.
    inside_the_save += DeskNotes::WasBusy(notes);
    const QString stored = StoredPlan();
    EXPECT_TRUE(stored == whole || stored == absent)
        << "kill " << kill << ": " << stored.size() << " of " << whole.size() << " characters";
    // Leftovers of this round would make the next one's outcome unreadable.
    DeletePlan();
  }
  // If every kill missed the save, the comparisons above would pass without having tested
  // anything.
  EXPECT_GT(inside_the_save, 0) << "the save takes " << save_ms << " ms";
}

}  // namespace
}  // namespace pelmora
