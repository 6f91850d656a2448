#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "platform/core/files.h"
#include "platform/report/printers.h"
#include "platform/ui/application.h"
#include "platform/ui/inspection.h"
#include "support/modals.h"

namespace pelmora {
namespace {

/// Leaves no window, no scripted answer, no file in the program's folder and no other working folder to the next test.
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
    // A lost connection takes the program into its folder, which is this test's and goes with it; so may a script.
    QDir::setCurrent(working_folder_);
  }

  std::optional<QTemporaryDir> home_;
  const QString working_folder_ = QDir::currentPath();
};

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  pelmora::HideSystemPrinters();
  testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<pelmora::TidyWindows>().release());
  return RUN_ALL_TESTS();
}
