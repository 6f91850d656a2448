// The program's window with the real module in it.
#pragma once

#include "host/window/host_window.h"
#include "platform/ui/action.h"
#include "platform/ui/application.h"
#include "support/desk.h"
#include "support/windows.h"

namespace pelmora {

class HostWindowTest : public testing::TestWithParam<Engine>, public Desk {
 protected:
  HostWindowTest() : Desk(GetParam(), Contents::kSample) {}
  ~HostWindowTest() override { Application().FreeForms(); }
  using TestDatabase::Run;

  /// Also again, for another user or other settings.
  THostWindow& Start() {
    Application().FreeForms();
    module_.emplace(TheHost());
    auto* window = Application().CreateForm<THostWindow>(TheHost(), *module_, "test");
    window->Show();
    window->Greet();
    return *window;
  }

  /// The module's own window, which owns the parts that the host shows.
  TComponent& MainForm() const { return *module_->Info().action_list->Owner(); }
  TAction& Action(const QString& name) const { return Find<TAction>(MainForm(), name); }

  std::optional<LoadedModule> module_;
};

}  // namespace pelmora
