// The program `pelmora`.
#include <iostream>

#include "host/commands/commands.h"
#include "platform/core/files.h"

namespace pelmora {
namespace {

int Run(int argc, char** argv) {
  const CommandLine line = CommandLine::Parse(QStringList(argv, argv + argc));
  SetHomeFolder(line.home);
  if (line.wants_help || line.command.isEmpty()) {
    std::cout << line.Help().toStdString();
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
