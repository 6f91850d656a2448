// A BOM over all its levels, as the database's procedures give it.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

/// Fills tmpBomAllItem in tree order, with the product on level 0, and answers the query that reads it.
/// A material that contains itself is listed once more and followed no further.
Sql ExplodeIntoWorkTable(Connection& database, const QString& bom);

/// After a component was replaced: brings the lines' descriptions and BOMDB_ALL_ITEM up to date.
void RefreshBom(Connection& database, const QString& product, const QString& version);

}  // namespace pelmora
