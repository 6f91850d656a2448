// The functions and procedures that the module expects of its database.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

void DefineRoutines(Connection& database);

}  // namespace pelmora
