// Slips saved by processes that die at any moment, and by several at once: what is stored is whole, numbered once,
// and the figures that the database keeps agree with a recount from the slips.
//
// The test starts itself again in child processes, which save on its database. PELMORA_KILLS sets how many times
// a saving child is killed (a few by default; some hundreds for a soak by hand).
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTest>

#include "documents/documents_classes.h"
#include "documents/warehouse/requisition.h"
#include "support/children.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {
namespace {

constexpr char kSavesVariable[] = "PELMORA_SAVES";

/// Requisitions of the sample's plastics for one manufacturing order; each has three lines, of 6 kg in all.
class SavingSlips : public ModuleTest<RegisterDocumentClasses, Contents::kSample> {
 protected:
  void LayOrder() {
    // The sample's own requisition goes, so that every slip stored is one of these.
    Run("DELETE FROM CKLLB_ITEM");
    Run("DELETE FROM CKLLB");
    Run("INSERT INTO SCKDB (制令单号,来源类型,产品编号,产品名称,制造数量,制造部门) VALUES"
        " ('ZL-K1','制令单','CP-FS40','落地扇',1000,'注塑车间')");
    Run("INSERT INTO SCKDB_ITEM (制令单号,物料编号,总用量) VALUES ('ZL-K1','YL-101',900000), ('ZL-K1','YL-102',900000),"
        " ('ZL-K1','YL-103',900000)");
  }

  /// In a child: a new slip saved, then changed and saved again, and every third deleted, `count` times or until
  /// the process is killed.
  void SaveSlips() {
    const int count = qEnvironmentVariableIntValue(kSavesVariable);
    auto& slip = OpenDocument<TfdLLD>();
    for (int saved = 0; count == 0 || saved < count; ++saved) {
      Click(slip, "aNew");
      slip.cBM->SetNewText("注塑车间");
      slip.cRY->SetText("小王");
      slip.cbxZLD->SetNewText("ZL-K1");
      EnterRows(*slip.Grid1, "物料编号,数量", "YL-101|1; YL-102|2; YL-103|3");
      Click(slip, "aSave");
      ASSERT_EQ(slip.Grid1->GetValueCell("金额", 2), "17.2");
      slip.Grid1->SetNewCell("数量", 1, "2");
      slip.Grid1->SetNewCell("数量", 3, "2");
      Click(slip, "aSave");
      ASSERT_FALSE(slip.IsModified()) << "slip " << saved;
      if (saved % 3 != 2) continue;
      ExpectMessage("要删除这张单吗?", mrYes);
      Click(slip, "aDel");
    }
  }

  int Slips() { return Rows("SELECT count(*) FROM CKLLB").toInt(); }

  /// Every slip has its three lines and its 6 kg, each line its amount; nothing else is stored; the issued
  /// counters and the stock are what the slips make them.
  void ExpectWholeSlips() {
    EXPECT_EQ(Rows("SELECT count(*) FROM CKLLB h WHERE 制令单号 IS NULL OR 制令单号<>'ZL-K1' OR 3<>"
                   " (SELECT count(*) FROM CKLLB_ITEM i WHERE i.领料单号=h.领料单号) OR 6<>"
                   " (SELECT sum(数量) FROM CKLLB_ITEM i WHERE i.领料单号=h.领料单号)"),
              "0");
    EXPECT_EQ(Rows("SELECT count(*) FROM CKLLB_ITEM i WHERE NOT EXISTS"
                   " (SELECT 1 FROM CKLLB h WHERE h.领料单号=i.领料单号) OR 金额 IS NULL OR abs(金额-数量*单价)>0.005"),
              "0");
    EXPECT_EQ(Rows("SELECT count(*) - count(DISTINCT 领料单号) FROM CKLLB"), "0");
    const QString recount =
        "(SELECT coalesce(sum(i.数量),0) FROM CKLLB_ITEM i JOIN CKLLB h ON h.领料单号=i.领料单号"
        " WHERE h.制令单号='ZL-K1' AND i.物料编号=";
    EXPECT_EQ(Rows(Sql("SELECT 物料编号, coalesce(已领数量,0) = " + recount +
                       "s.物料编号) FROM SCKDB_ITEM s WHERE 制令单号='ZL-K1' ORDER BY 物料编号")),
              "YL-101|1; YL-102|1; YL-103|1");
    EXPECT_EQ(
        Rows(Sql("SELECT 物料编号, 库存数量 + " + recount +
                 "v.物料编号) FROM WLKC_VIEW v WHERE 物料编号 IN ('YL-101','YL-102','YL-103') ORDER BY 物料编号")),
        "YL-101|650; YL-102|900; YL-103|120");
  }

  static QProcessEnvironment Saves(int count) {
    QProcessEnvironment environment;
    environment.insert(kSavesVariable, QString::number(count));
    return environment;
  }
};
ON_BOTH_ENGINES(SavingSlips);

TEST_P(SavingSlips, AKilledSaveLeavesEachSlipWholeOrAbsent) {
  if (InChild()) return SaveSlips();
  LayOrder();
  const int kills = qEnvironmentVariableIntValue("PELMORA_KILLS");
  for (int kill = 0; kill < (kills > 0 ? kills : 3); ++kill) {
    const int before = Slips();
    ChildTest child(Location());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Slips() > before; }, 60000)) << "kill " << kill;
    QTest::qSleep(QRandomGenerator::global()->bounded(400));
    child.Kill();
  }
  ExpectWholeSlips();
  // Nothing that a killed process held keeps the next one from saving.
  const int before = Slips();
  ChildTest child(Location(), Saves(1));
  ASSERT_TRUE(child.Passed());
  EXPECT_EQ(Slips(), before + 1);
  ExpectWholeSlips();
}

TEST_P(SavingSlips, DesksSavingAtOnceNumberEachSlipOnce) {
  if (InChild()) return SaveSlips();
  LayOrder();
  Run("UPDATE DJBHRULE SET 保存时生成='V' WHERE 单据名称='生产领料单'");
  constexpr int kDesks = 8;
  constexpr int kSavesEach = 5;
  constexpr int kKeptEach = 4;  // the third is deleted
  std::vector<std::unique_ptr<ChildTest>> desks;
  for (int desk = 0; desk < kDesks; ++desk) desks.push_back(std::make_unique<ChildTest>(Location(), Saves(kSavesEach)));
  for (auto& desk : desks) EXPECT_TRUE(desk->Passed());
  EXPECT_EQ(Slips(), kDesks * kKeptEach);
  ExpectWholeSlips();
}

}  // namespace
}  // namespace pelmora
