#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "platform/core/files.h"
#include "platform/report/printers.h"
#include "platform/ui/application.h"
#include "platform/ui/inspection.h"
#include "support/modals.h"

namespace pelmora {
namespace {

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
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  pelmora::HideSystemPrinters();
  testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<pelmora::TidyWindows>().release());
  return RUN_ALL_TESTS();
}
