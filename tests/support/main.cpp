#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <optional>

#include "platform/core/files.h"
#include "platform/ui/application.h"
#include "support/modals.h"

namespace pelmora {
namespace {

/// The smallest screen that planners have.
constexpr char kScreen[] =
    R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96}]})";

/// Without a display, unless QT_QPA_PLATFORM names one.
std::unique_ptr<TApplication> StartApplication(int& argc, char** argv) {
  QTemporaryFile screen;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform == "offscreen") && screen.open()) {
    screen.write(kScreen);
    screen.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toUtf8());
  }
  auto application = std::make_unique<TApplication>(argc, argv);
  qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? "offscreen" : platform);  // for the programs that tests start
  return application;
}

/// Drops the remarks that Qt makes about having no display.
void LogMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (!text.startsWith("This plugin does not support") && !text.contains("XDG_RUNTIME_DIR"))
    fprintf(stderr, "%s\n", qUtf8Printable(text));
}

/// Leaves no window, no scripted answer and no file in the program's folder to the next test.
class TidyWindows : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    SetHomeFolder(home_.emplace().path());
    StartScriptedModals();
  }

  void OnTestEnd(const testing::TestInfo&) override {
    Application().FreeForms();
    Application().ProcessMessages();
    Application().OnException = nullptr;
    CheckAllModalsCame();
  }

  std::optional<QTemporaryDir> home_;
};

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  qInstallMessageHandler(pelmora::LogMessage);
  const auto application = pelmora::StartApplication(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<pelmora::TidyWindows>().release());
  return RUN_ALL_TESTS();
}
