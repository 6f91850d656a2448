// The commands that prepare a database. None needs a display.
#pragma once

#include "host/commands/command_line.h"

namespace pelmora {

/// Runs init, import or user and says what it did. Failures raise.
void RunCommand(const CommandLine& line);

}  // namespace pelmora
