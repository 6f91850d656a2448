// The program `pelmora`.
#include <iostream>

#include "host/commands/commands.h"
#include "host/window/host_window.h"
#include "host/window/sign_in.h"
#include "platform/core/files.h"
#include "platform/ui/application.h"

namespace pelmora {
namespace {

bool IsAnySet(std::initializer_list<const char*> variables) {
  return std::ranges::any_of(variables, [](const char* name) { return !qEnvironmentVariableIsEmpty(name); });
}

int SignInAndWork(const CommandLine& line) {
  Host host(line.OpenOrMakeDatabase());
  const std::optional<QString> user = AskWhoSignsIn(host.Database(), line.user.value_or(QString()));
  if (!user) return EXIT_SUCCESS;
  host.SignIn(*user);

  const LoadedModule module(host);
  const Owned<THostWindow> window = CreateOwned<THostWindow>(host, module, PrintableLocation(line.DatabaseLocation()));
  RunLater([&] { window->Greet(); });
  return Application().Run();
}

int RunWindow(const CommandLine& line, int& argc, char** argv) {
  if (!IsAnySet({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})) throw Exception("没有可用的显示,无法打开窗口");
  // Started from a menu, nobody sees the standard error stream.
  const bool came_from_desktop = IsAnySet({"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN", "GIO_LAUNCHED_DESKTOP_FILE"});
  TApplication application(argc, argv);
  application.SetTitle("Pelmora");
  try {
    return SignInAndWork(line);
  } catch (const std::exception& error) {
    if (came_from_desktop) application.ShowException(error);
    throw;
  }
}

int Run(int argc, char** argv) {
  const CommandLine line = CommandLine::Parse(QStringList(argv, argv + argc));
  SetHomeFolder(line.home);
  if (line.wants_help) {
    std::cout << line.Help().toStdString();
  } else if (line.command.isEmpty()) {
    return RunWindow(line, argc, argv);
  } else {
    RunCommand(line);
  }
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  try {
    return pelmora::Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "pelmora: " << pelmora::ErrorMessage(error).simplified().toStdString() << '\n';
    return EXIT_FAILURE;
  }
}
