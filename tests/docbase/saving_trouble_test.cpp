// A save that the database cannot finish, because the server went away, was restarted or the disk is full: the user
// is told, nothing of it is stored, the window keeps what was typed, and saving again once the trouble is over works.
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "docbase/trial_slip_test.h"
#include "support/children.h"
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
    ExpectNoneStored();
  }

  void ExpectNoneStored() {
    EXPECT_EQ(
        Stored(
            "SELECT (SELECT COUNT(*) FROM TRIALB) + (SELECT COUNT(*) FROM TRIALB_ITEM) + (SELECT COUNT(*) FROM LOG)"),
        "0");
  }

  void ExpectStored() {
    EXPECT_EQ(Stored("SELECT 单号, LEN(客户) FROM TRIALB"), "T001|" + QString::number(customer_.size()));
    EXPECT_EQ(Stored("SELECT 单号, 物料编号, 数量 FROM TRIALB_ITEM ORDER BY ID"), "T001|A|1; T001|B|2");
    EXPECT_EQ(Stored("SELECT 动作, 描述 FROM LOG"), "录入|录入试用单: T001");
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
    if (!slip.IsNewBill()) {
      // Only a save that ran out of statements before the cut has had each of them tried.
      ASSERT_TRUE(cut.isEmpty()) << "saved through a cut at " << cut;
      break;
    }
    ASSERT_GT(shown.Count(), 0) << cut;
    ExpectKept(slip);
  }
  ExpectStored();
}

/// A desk whose process ends at one statement of a save, as at a power cut.
class DeskDying : public SavingTrouble {};
ON_BOTH_ENGINES(DeskDying);

TEST_P(DeskDying, AtAnyStatementOfASaveLeavesTheSlipWithItsLogOrNothing) {
  if (InChild()) {
    auto& slip = TypedSlip();
    DyingDesk::DieFromNow(HostDB->GetConnection());
    EXPECT_EQ(Save(slip), SaveResult::kDone);
    return;
  }
  for (int statement = 1;; ++statement) {
    ASSERT_LT(statement, 200) << "a save of many statements";
    const bool lived = DyingDesk::Lived(Location(), statement);
    if (Stored("SELECT COUNT(*) FROM TRIALB") == "0") {
      ASSERT_FALSE(lived);
      ExpectNoneStored();
      continue;
    }
    ExpectStored();
    if (lived) break;
    for (const char* table : {"TRIALB_ITEM", "TRIALB", "LOG"}) Run(Sql(QString("DELETE FROM ") + table));
  }
}

/// A PostgreSQL server of the test's own, which the PG* variables name while it lives, so that the test can stop and
/// start it as the factory's administrator would. PostgreSQL runs as its own user when the tests run as root.
class OwnServer {
 public:
  OwnServer() {
    if (getuid() == 0) {
      const passwd* owner = getpwnam("postgres");
      if (!owner || chown(QFile::encodeName(folder_.path()).constData(), owner->pw_uid, owner->pw_gid) != 0)
        throw Exception("Cannot give " + folder_.path() + " to the user postgres");
      as_owner_ = {"runuser", "-u", "postgres", "--"};
    }
    Run("initdb", {"-D", Data(), "-A", "trust", "-U", "postgres", "--no-sync", "-E", "UTF8", "--locale=C"});
    Start();
    for (const char* name : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGPASSWORD"})
      named_before_.emplace_back(name, qgetenv(name));
    qputenv("PGHOST", QFile::encodeName(folder_.path()));
    qputenv("PGPORT", "5432");
    qputenv("PGUSER", "postgres");
    qputenv("PGDATABASE", "postgres");
    qunsetenv("PGPASSWORD");
  }
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;
  ~OwnServer() {
    for (const auto& [name, value] : named_before_) value.isNull() ? qunsetenv(name) : qputenv(name, value);
    Succeeds("pg_ctl", {"-D", Data(), "-m", "immediate", "-w", "stop"});  // a failed test may have left it stopped
  }

  /// Each waits until it is done. A stop ends every connection, as a server that is shut down does.
  void Start() {
    Run("pg_ctl", {"-D", Data(), "-l", folder_.filePath("log"), "-w", "start", "-o",
                   "-p 5432 -k " + folder_.path() + " -c listen_addresses= -c fsync=off"});
  }
  void Stop() { Run("pg_ctl", {"-D", Data(), "-m", "fast", "-w", "stop"}); }

 private:
  QString Data() const { return folder_.filePath("data"); }

  void Run(const QString& program, const QStringList& arguments) const {
    if (QString output; !Succeeds(program, arguments, &output)) throw Exception(program + " failed: " + output);
  }

  bool Succeeds(const QString& program, const QStringList& arguments, QString* output = nullptr) const {
    QProcess bin_folder;
    bin_folder.start("pg_config", {"--bindir"});
    bin_folder.waitForFinished();
    const QString path = QString::fromLocal8Bit(bin_folder.readAllStandardOutput()).trimmed() + u'/' + program;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(as_owner_.isEmpty() ? path : as_owner_[0], as_owner_.mid(1) + QStringList(path) + arguments);
    const bool done =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    return done;
  }

  QTemporaryDir folder_;
  QStringList as_owner_;
  std::vector<std::pair<const char*, QByteArray>> named_before_;
};

/// First the server, then the test's database on it.
class ServerRestarted : private OwnServer, public SavingTrouble {
 protected:
  using OwnServer::Start;
  using OwnServer::Stop;
};
INSTANTIATE_TEST_SUITE_P(, ServerRestarted, testing::Values(Engine::kPostgres), testing::PrintToStringParamName());

TEST_P(ServerRestarted, WhileTheWindowWaitsAndAtAnyStatementOfASave) {
  auto& slip = TypedSlip();
  Stop();
  for (int attempt = 0; attempt < 2; ++attempt) {  // the second finds no server to connect to
    const AnyMessages shown;
    EXPECT_EQ(Save(slip), SaveResult::kRefused);
    EXPECT_GT(shown.Count(), 0);
  }
  Start();
  ExpectKept(slip);

  for (int statement = 1; slip.IsNewBill(); ++statement) {
    int count = 0;
    QString restarted_at;
    HostDB->GetConnection().SetStatementHook([&](const QString& text) {
      if (++count != statement) return;
      restarted_at = text;
      Stop();
      Start();
    });
    const AnyMessages shown;
    Save(slip);
    HostDB->GetConnection().SetStatementHook({});
    if (!slip.IsNewBill()) {
      // Only a save that ran out of statements before the restart has had each of them tried.
      ASSERT_TRUE(restarted_at.isEmpty()) << "saved through a restart at " << restarted_at;
      break;
    }
    ASSERT_FALSE(restarted_at.isEmpty()) << "the save ended before statement " << statement;
    ASSERT_GT(shown.Count(), 0) << restarted_at;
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
