// The running test started again in child processes, on this test's database, as other desks would work on it.
//
//     if (InChild()) return SaveForever();
//     ChildTest child(Location());
//     child.Kill();
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include "platform/core/files.h"
#include "support/database.h"

namespace pelmora {

class ChildTest {
 public:
  /// Started with these further variables in its environment.
  explicit ChildTest(const QString& database, const QProcessEnvironment& extra = {}) {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kParentDatabase, database);
    environment.insert(extra);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())});
    if (!process_.waitForStarted()) throw Exception("Cannot start " + process_.program());
  }
  ChildTest(const ChildTest&) = delete;
  ChildTest& operator=(const ChildTest&) = delete;
  ~ChildTest() { Kill(); }

  /// Holds the child where it is until it is resumed or killed: what it told before is then what it did last.
  void Pause() {
    if (!Signal(SIGSTOP)) return;
    // The signal takes hold when the child is next scheduled, which on a busy machine may be a while.
    while (QByteArray("RSD").contains(State())) QThread::yieldCurrentThread();
  }
  void Resume() { Signal(SIGCONT); }

  /// At once, with no chance to tidy up, as a power cut would.
  void Kill() {
    if (Signal(SIGKILL)) process_.waitForFinished(-1);
  }

  /// Whether the test passed in the child.
  bool Passed(int milliseconds = 120000) {
    return process_.waitForFinished(milliseconds) && process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == 0;
  }
  /// Whether a signal ended it, once it has ended.
  bool WasKilled() const {
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::CrashExit;
  }
  /// What the child wrote to its standard output.
  QString Output() { return QString::fromUtf8(process_.readAllStandardOutput()); }

 private:
  /// Sends nothing, and answers false, once the child has ended: the signal would go to every process of the test's
  /// group, the test's own among them.
  bool Signal(int signal) {
    if (process_.state() == QProcess::NotRunning) return false;
    ::kill(pid_t(process_.processId()), signal);
    return true;
  }
  /// What the system says of the child's main thread: R running, S or D waiting, T stopped, Z ended; 0 once gone.
  char State() const {
    QFile stat(QString("/proc/%1/stat").arg(process_.processId()));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();  // "PID (NAME) STATE …", where the name may hold anything
    const qsizetype name_end = line.lastIndexOf(')');
    return name_end >= 0 && name_end + 2 < line.size() ? line[name_end + 2] : 0;
  }

  QProcess process_;
};

/// A child desk that dies at one statement, as at a power cut; the test has it die at each statement in turn.
///
///     DyingDesk::DieFromNow(HostDB->GetConnection());   // in the child, before its work
///     DyingDesk::Lived(Location(), statement);          // in the test
class DyingDesk {
 public:
  /// Its statement of the number that the test asked for, counted from now, ends the process.
  static void DieFromNow(Connection& connection) {
    connection.SetStatementHook([count = 0, dying_at = qEnvironmentVariableIntValue(kDyingAt)](const QString&) mutable {
      if (++count == dying_at) raise(SIGKILL);
    });
  }
  /// Whether the child, asked to die at its `statement`-th statement, lived and passed. A child that did neither
  /// fails the test: its save went wrong of itself, which a later statement's trial would otherwise hide.
  static bool Lived(const QString& database, int statement) {
    QProcessEnvironment dying;
    dying.insert(kDyingAt, QString::number(statement));
    ChildTest desk(database, dying);
    if (desk.Passed()) return true;
    EXPECT_TRUE(desk.WasKilled()) << "the desk that was to die at statement " << statement << " failed of itself";
    return false;
  }

 private:
  static constexpr char kDyingAt[] = "PELMORA_DYING_AT";
};

/// What a child desk tells the test through a file: its first byte says whether the desk's last statement was sent
/// in a transaction, such as a save's; the lines after it are what the desk chose to tell.
///
///     DeskNotes notes(path);                      // in the child
///     notes.Follow(HostDB->GetConnection());
///     DeskNotes::WasBusy(path);                   // in the test, after it killed the child
class DeskNotes {
 public:
  explicit DeskNotes(const QString& path) : file_(path) {
    if (!path.isEmpty() && !file_.open(QIODevice::WriteOnly)) throw Exception("Cannot write " + path);
    Put(0, "I");
  }

  /// From now on, before each statement of the connection.
  void Follow(Connection& connection) {
    connection.SetStatementHook([this, &connection](const QString&) { SetBusy(connection.InTransaction()); });
  }
  void Tell(const QString& line) { Put(file_.size(), line.toUtf8() + '\n'); }

  /// Read by the test.
  static bool WasBusy(const QString& path) { return Read(path).startsWith('S'); }
  static QStringList Told(const QString& path) {
    return QString::fromUtf8(Read(path).mid(1)).split(u'\n', Qt::SkipEmptyParts);
  }

 private:
  /// Empty until the desk has begun.
  static QByteArray Read(const QString& path) { return QFile::exists(path) ? ReadFile(path) : QByteArray(); }
  void SetBusy(bool busy) {
    if (std::exchange(busy_, busy) != busy) Put(0, busy ? "S" : "I");
  }
  void Put(qint64 at, const QByteArray& bytes) {
    if (!file_.isOpen()) return;
    file_.seek(at);
    file_.write(bytes);
    file_.flush();  // the test reads it from the system's cache, also after a kill
  }

  QFile file_;
  bool busy_ = false;
};

}  // namespace pelmora
