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

  /// At once, with no chance to tidy up, as a power cut would.
  void Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(pid_t(process_.processId()), SIGKILL);
    process_.waitForFinished(-1);
  }

  /// Whether the test passed in the child.
  bool Passed(int milliseconds = 120000) {
    return process_.waitForFinished(milliseconds) && process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == 0;
  }
  /// What the child wrote to its standard output.
  QString Output() { return QString::fromUtf8(process_.readAllStandardOutput()); }

 private:
  QProcess process_;
};

}  // namespace pelmora
