// The figures that the database keeps in columns: what was issued, received, delivered and ordered.
//
// Every figure belongs to a number and a material. Triggers note each pair that a change touches as stale,
// and a recount adds those up afresh from the documents. A row of a figure's own table makes its pair stale
// only when some document could count towards it or its figures are not 0: a large save rewrites many rows
// that nothing has reached yet. PostgreSQL notes the rows of an insert or delete all at once; on SQLite our
// connections note what they insert into a table of an identity key once, when their batch ends. Another
// program's change is recounted as it goes; our connections hold the recount back until they read or
// commit, which keeps a large save linear.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

void CreateFigures(Connection& database);
void RecountInBatches(Connection& database);

}  // namespace pelmora
