// A small factory that makes electric fans, to try the program on. Its data are the files in resources/sample.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

/// Its documents are dated around today.
void AddSampleFactory(Connection& database);

/// Sets both requirement analyses in that home folder to net quantities and 至尾阶. Settings that exist stay.
void LaySampleSettings(const QString& home);

}  // namespace pelmora
