// The print formats that the program carries, derived from its forms when it was built (":/formats").
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

/// Gives each document kind that has no format at all its default row "标准格式" in PRINTS: a new database every
/// kind, an older one those that came after it.
void LayPrintFormatRows(Connection& database);

/// Lays the files of reports and record editors that the folder lacks; those in it may have been designed anew.
void LayMissingFormatFiles(const QString& cfg_folder);

}  // namespace pelmora
