// Slips saved by processes that die at any moment, and by several at once: what is stored is whole, numbered once,
// logged with it, and the figures that the database keeps agree with a recount from the slips' own lines.
//
// The test starts itself again in child processes, which save on its database. PELMORA_KILLS sets how many times
// a saving child is killed (four by default; some hundreds for a soak by hand).
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <map>

#include "documents/documents_classes.h"
#include "documents/warehouse/requisition.h"
#include "support/children.h"
#include "support/grids.h"
#include "support/modals.h"
#include "support/module.h"

namespace pelmora {
namespace {

constexpr char kSavesVariable[] = "PELMORA_SAVES";
constexpr char kDeskVariable[] = "PELMORA_DESK";
constexpr char kNotesVariable[] = "PELMORA_DESK_NOTES";

/// The materials of the slips, and their stock before the first slip.
const std::map<QString, long double> kOpeningStock = {{"YL-101", 650}, {"YL-102", 900}, {"YL-103", 120}};
const QString kFirstLines = "YL-101|1; YL-102|2; YL-103|3";
const QString kChangedLines = "YL-101|2; YL-102|2; YL-103|2";
/// Begins what a desk tells of a slip that it saved under another number than the one it was opened with.
const QString kRenumbered = "renumbered ";

/// Requisitions of the sample's plastics for one manufacturing order: three lines, 1, 2 and 3 kg, changed to 2 kg
/// each by a second save.
class SavingSlips : public ModuleTest<RegisterDocumentClasses, Contents::kSample> {
 protected:
  void LayOrder() {
    ClearSlips();
    Run("INSERT INTO SCKDB (制令单号,来源类型,产品编号,产品名称,制造数量,制造部门) VALUES"
        " ('ZL-K1','制令单','CP-FS40','落地扇',1000,'注塑车间')");
    Run("INSERT INTO SCKDB_ITEM (制令单号,物料编号,总用量) VALUES ('ZL-K1','YL-101',900000), ('ZL-K1','YL-102',900000),"
        " ('ZL-K1','YL-103',900000)");
  }

  /// In a child: a new slip saved, then changed and saved again, and every third deleted, `count` times or until
  /// the process is killed. A number that another desk took since the slip was opened is replaced, and said so.
  void SaveSlips() {
    const int count = qEnvironmentVariableIntValue(kSavesVariable);
    DeskNotes notes(qEnvironmentVariable(kNotesVariable));
    auto& slip = OpenDocument<TfdLLD>();
    notes.Follow(HostDB->GetConnection());
    const auto save = [&] {
      const AnyMessages told;
      const QString before = slip.Number();
      Click(slip, "aSave");
      const QString renumbered = "单号" + before + "已被占用,本单已存为" + slip.Number();
      ASSERT_EQ(told.Count(), before.isEmpty() || before == slip.Number() ? 0 : 1) << before << slip.Number();
      if (told.Count() == 1) {
        ASSERT_EQ(MessagesShown().back().text, renumbered);
        notes.Tell(kRenumbered + slip.Number());
      }
      ASSERT_FALSE(slip.IsModified() || slip.IsNewBill());
    };
    for (int saved = 0; count == 0 || saved < count; ++saved) {
      Click(slip, "aNew");
      slip.cBM->SetNewText("注塑车间");
      slip.cRY->SetText(qEnvironmentVariable(kDeskVariable, "小王"));
      slip.cbxZLD->SetNewText("ZL-K1");
      EnterRows(*slip.Grid1, "物料编号,数量", kFirstLines);
      ASSERT_NO_FATAL_FAILURE(save());
      ASSERT_EQ(slip.Grid1->GetValueCell("金额", 2), "17.2");
      slip.Grid1->SetNewCell("数量", 1, "2");
      slip.Grid1->SetNewCell("数量", 3, "2");
      ASSERT_NO_FATAL_FAILURE(save());
      if (saved % 3 != 2) {
        notes.Tell(slip.Number());
        continue;
      }
      ExpectMessage("要删除这张单吗?", mrYes);
      Click(slip, "aDel");
    }
  }

  /// The sample's own requisition goes too, so that every slip stored is one of these.
  void ClearSlips() {
    for (const char* table : {"CKLLB_ITEM", "CKLLB", "LOG"}) Run(Sql(QString("DELETE FROM ") + table));
  }

  int Slips() { return Rows("SELECT count(*) FROM CKLLB").toInt(); }

  /// Each slip as its lines, "YL-101|1; YL-102|2; YL-103|3", by number.
  std::map<QString, QString> StoredSlips() {
    std::map<QString, QString> slips;
    for (const QString& number : Rows("SELECT 领料单号 FROM CKLLB").split("; ", Qt::SkipEmptyParts))
      slips[number] = Rows(Sql("SELECT 物料编号, 数量 FROM CKLLB_ITEM WHERE 领料单号=? ORDER BY 物料编号", {number}));
    return slips;
  }

  /// Each slip is one of the two that a desk saves, the first with no change and the second with one, and its log
  /// tells of it: replaying the log's entries, changes and deletes gives the slips stored, with their changes. The
  /// issued counters and the stock are what the slips' lines make them.
  void ExpectWholeSlips() {
    const std::map<QString, QString> slips = StoredSlips();
    std::map<QString, int> logged;  // number, changes since it was entered
    for (const QString& entry :
         Rows("SELECT 动作, 描述 FROM LOG WHERE 类型='信息' ORDER BY 编号").split("; ", Qt::SkipEmptyParts)) {
      const QString action = entry.section(u'|', 0, 0);
      const QString number = entry.section(u'|', 1).section(u':', 1).trimmed();
      if (action == "录入") {
        EXPECT_FALSE(logged.contains(number)) << "entered twice: " << number;
        logged[number] = 0;
      } else {
        EXPECT_TRUE(logged.contains(number)) << action << " of a slip not entered: " << number;
        if (action == "删除") logged.erase(number);
        if (action == "修改") ++logged[number];
      }
    }
    std::map<QString, int> stored;
    for (const QString& slip : Rows("SELECT 领料单号, coalesce(修改版次,0) FROM CKLLB").split("; ", Qt::SkipEmptyParts))
      stored[slip.section(u'|', 0, 0)] = slip.section(u'|', 1).toInt();
    EXPECT_EQ(stored, logged);
    for (const auto& [number, lines] : slips) {
      EXPECT_EQ(lines, stored[number] == 0 ? kFirstLines : kChangedLines) << number;
    }
    EXPECT_EQ(Rows("SELECT count(*) FROM CKLLB h WHERE 制令单号 IS NULL OR 制令单号<>'ZL-K1'"), "0");
    EXPECT_EQ(Rows("SELECT count(*) FROM CKLLB_ITEM i WHERE NOT EXISTS"
                   " (SELECT 1 FROM CKLLB h WHERE h.领料单号=i.领料单号) OR 金额 IS NULL OR abs(金额-数量*单价)>0.005"),
              "0");
    ExpectFiguresOf(slips);
  }

  /// The counters and the stock recounted from the lines, by hand.
  void ExpectFiguresOf(const std::map<QString, QString>& slips) {
    std::map<QString, long double> issued;
    for (const auto& [number, lines] : slips) {
      for (const QString& line : lines.split("; "))
        issued[line.section(u'|', 0, 0)] += line.section(u'|', 1).toDouble();
    }
    QStringList counters, stock;
    for (const auto& [material, opening] : kOpeningStock) {
      counters << material + "|" + QString::number(double(issued[material]));
      stock << material + "|" + QString::number(double(opening - issued[material]));
    }
    EXPECT_EQ(Rows("SELECT 物料编号, coalesce(已领数量,0) FROM SCKDB_ITEM WHERE 制令单号='ZL-K1' ORDER BY 物料编号"),
              counters.join("; "));
    EXPECT_EQ(Rows("SELECT 物料编号, sum(库存数量) FROM WLKC_VIEW WHERE 物料编号 IN ('YL-101','YL-102','YL-103')"
                   " GROUP BY 物料编号 ORDER BY 物料编号"),
              stock.join("; "));
  }

  static QProcessEnvironment Desk(int saves, const QString& notes = {}, const QString& desk = {}) {
    QProcessEnvironment environment;
    environment.insert(kSavesVariable, QString::number(saves));
    environment.insert(kNotesVariable, notes);
    if (!desk.isEmpty()) environment.insert(kDeskVariable, desk);
    return environment;
  }
};
ON_BOTH_ENGINES(SavingSlips);

TEST_P(SavingSlips, AKilledSaveLeavesEachSlipWholeOrAbsent) {
  if (InChild()) return SaveSlips();
  LayOrder();
  const QTemporaryDir notes_folder;
  const int kills =
      qEnvironmentVariableIntValue("PELMORA_KILLS") > 0 ? qEnvironmentVariableIntValue("PELMORA_KILLS") : 4;
  int inside_a_save = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const int before = Slips();
    const QString notes = notes_folder.filePath(QString::number(kill));
    ChildTest child(Location(), Desk(0, notes));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Slips() > before; }, 60000)) << "kill " << kill;
    // Every other kill waits for a save or a delete to be under way, to land somewhere in it. The desk is held
    // before it dies, and let go on where it has left the save meanwhile: on a busy machine the kill comes later
    // than the test chose, often after the save.
    if (kill % 2) {
      const QDeadlineTimer patience(60000);
      for (;;) {
        while (!DeskNotes::WasBusy(notes) && !patience.hasExpired()) QThread::usleep(100);
        QThread::usleep(QRandomGenerator::global()->bounded(1500));
        child.Pause();
        if (DeskNotes::WasBusy(notes) || patience.hasExpired()) break;
        child.Resume();
      }
    } else {
      QTest::qSleep(QRandomGenerator::global()->bounded(400));
    }
    child.Kill();
    inside_a_save += DeskNotes::WasBusy(notes);
  }
  // Only a kill inside a save or a delete proves anything.
  EXPECT_GE(inside_a_save, kills / 3) << "of " << kills << " kills";
  ExpectWholeSlips();
  // Nothing that a killed process held keeps the next one from saving.
  const int before = Slips();
  ChildTest child(Location(), Desk(1));
  ASSERT_TRUE(child.Passed());
  EXPECT_EQ(Slips(), before + 1);
  ExpectWholeSlips();
}

TEST_P(SavingSlips, DesksSavingAtOnceKeepWhatEachSaved) {
  if (InChild()) return SaveSlips();
  LayOrder();
  constexpr int kDesks = 8;
  constexpr int kSavesEach = 5;  // the third is deleted
  for (const char* at_saving : {"V", ""}) {
    Run(Sql("UPDATE DJBHRULE SET 保存时生成=? WHERE 单据名称='生产领料单'", {at_saving}));
    const QTemporaryDir notes_folder;
    std::vector<std::unique_ptr<ChildTest>> desks;
    for (int desk = 0; desk < kDesks; ++desk) {
      desks.push_back(std::make_unique<ChildTest>(
          Location(), Desk(kSavesEach, notes_folder.filePath(QString::number(desk)), "desk" + QString::number(desk))));
    }
    for (auto& desk : desks) EXPECT_TRUE(desk->Passed()) << "numbered at saving: " << at_saving;
    QStringList all_kept;
    int renumbered = 0;
    for (int desk = 0; desk < kDesks; ++desk) {
      QStringList kept = DeskNotes::Told(notes_folder.filePath(QString::number(desk)));
      renumbered += kept.removeIf([](const QString& line) { return line.startsWith(kRenumbered); });
      kept.sort();
      EXPECT_EQ(kept.size(), 4);
      EXPECT_EQ(
          Rows(Sql("SELECT 领料单号 FROM CKLLB WHERE 领料人=? ORDER BY 领料单号", {"desk" + QString::number(desk)})),
          kept.join("; "))
          << "desk " << desk;
      all_kept += kept;
    }
    // Desks that opened slips at once were given the same numbers.
    if (!*at_saving) {
      EXPECT_GT(renumbered, 0);
    }
    EXPECT_EQ(Slips(), all_kept.size());
    ExpectWholeSlips();
    std::map<QString, QString> meant;
    for (const QString& number : all_kept) meant[number] = kChangedLines;
    EXPECT_EQ(StoredSlips(), meant);
    ExpectFiguresOf(meant);
    ClearSlips();
  }
}

// A desk that has ended, here before the test holds it, is left alone: a signal to no process would go to every
// process of the test's own group, and stop the test itself and what runs it. The hold is tried in a process of a
// group of its own, which nothing else would miss if it were stopped.
TEST(HeldDesk, IsNotHeldOnceItHasEnded) {
  if (!qEnvironmentVariable(kParentDatabase).isEmpty()) return;
  ChildTest desk("ended");
  ASSERT_TRUE(desk.Passed());
  const pid_t holder = fork();
  if (holder == 0) {
    setpgid(0, 0);
    desk.Pause();
    desk.Resume();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
  if (WIFSTOPPED(status)) {
    kill(holder, SIGKILL);
    waitpid(holder, &status, 0);
    ADD_FAILURE() << "the hold stopped its own process";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace pelmora
