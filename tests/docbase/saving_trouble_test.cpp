// A save that the database cannot finish, because the server went away or the disk is full: the user is told,
// nothing of it is stored, the window keeps what was typed, and saving again once the trouble is over works.
#include <signal.h>
#include <sys/resource.h>

#include <QFileInfo>

#include "docbase/trial_slip_test.h"
#include "support/modals.h"

namespace pelmora {
namespace {

class SavingTrouble : public TrialSlipTest {
 protected:
  TfdTrialSlip& TypedSlip() {
    auto& slip = OpenSlip();
    Find<TkvCustomEdit>(slip, "edtCustomer").SetText(customer_);
    Enter(slip, "A|1|2; B|2|3");
    return slip;
  }

  void ExpectKept(TfdTrialSlip& slip) {
    EXPECT_TRUE(slip.IsNewBill() && slip.IsModified());
    EXPECT_EQ(Find<TkvCustomEdit>(slip, "edtCustomer").Text(), customer_);
    EXPECT_EQ(GridText(*slip.Grid1, "物料编号,数量,金额"), "A|1|2; B|2|6");
    EXPECT_EQ(Stored("SELECT (SELECT COUNT(*) FROM TRIALB) + (SELECT COUNT(*) FROM TRIALB_ITEM)"), "0");
  }

  void ExpectStored() {
    EXPECT_EQ(Stored("SELECT 单号, LEN(客户) FROM TRIALB"), "T001|" + QString::number(customer_.size()));
    EXPECT_EQ(Stored("SELECT 单号, 物料编号, 数量 FROM TRIALB_ITEM ORDER BY ID"), "T001|A|1; T001|B|2");
  }

  /// Through a new connection, since the trouble may have cut the others.
  QString Stored(const char* query) const { return RowsOf(*Connect(), Sql(query)); }

  QString customer_ = QString("客户").repeated(50000);
};

class ServerGoneAway : public SavingTrouble {};
INSTANTIATE_TEST_SUITE_P(, ServerGoneAway, testing::Values(Engine::kPostgres), testing::PrintToStringParamName());

TEST_P(ServerGoneAway, AtAnyStatementOfASave) {
  auto& slip = TypedSlip();
  for (int statement = 1; slip.IsNewBill(); ++statement) {
    int count = 0;
    QString cut;  // the statement at which it was
    HostDB->GetConnection().SetStatementHook([&](const QString& text) {
      if (++count == statement) {
        cut = text;
        KillConnections();
      }
    });
    const AnyMessages shown;
    Save(slip);
    HostDB->GetConnection().SetStatementHook({});
    // Saved before the connection was cut, or the cut came after the commit, where only the log is written.
    if (!slip.IsNewBill()) break;
    ASSERT_GT(shown.Count(), 0) << cut;
    ExpectKept(slip);
  }
  ExpectStored();
}

/// While it lives, no file of this process grows beyond what the database's log has now and `room` more, as when
/// the disk fills up.
class FullDisk {
 public:
  FullDisk(const QString& database, qint64 room) {
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit limit{rlim_t(QFileInfo(database + "-wal").size() + room), before_.rlim_max};
    signal(SIGXFSZ, SIG_IGN);  // a write that goes beyond fails instead of ending the process
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, SIG_DFL);
  }

 private:
  rlimit before_;
};

class DiskFull : public SavingTrouble {};
ON_SQLITE(DiskFull);

TEST_P(DiskFull, ShowsAndKeepsTheWindow) {
  auto& slip = TypedSlip();
  {
    const FullDisk full(Location(), 64 * 1024);
    ExpectMessage("保存数据失败");
    EXPECT_EQ(Save(slip), SaveResult::kRefused);
    ExpectKept(slip);
  }
  EXPECT_EQ(Save(slip), SaveResult::kDone);
  ExpectStored();
}

}  // namespace
}  // namespace pelmora
