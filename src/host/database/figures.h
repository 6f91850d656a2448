// The figures that the database keeps in columns: what was issued, received, delivered and ordered.
//
// Every figure belongs to a number and a material. Triggers note each pair that a change touches as stale,
// and a recount adds those up afresh from the documents. Another program's change is recounted row by row;
// our connections hold the recount back until they read or commit, which keeps a large save linear.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

void CreateFigures(Connection& database);
void RecountInBatches(Connection& database);

}  // namespace pelmora
