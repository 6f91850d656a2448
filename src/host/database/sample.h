// A small factory that makes electric fans, to try the program on. Its data are the files in resources/sample.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

/// Its documents are dated around today.
void AddSampleFactory(Connection& database);

}  // namespace pelmora
