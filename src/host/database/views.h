// The views: documents with their lines, and stock, supply and reservations, computed whenever they are read.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

void CreateViews(Connection& database);

/// The condition that the document head with this alias is neither closed nor sealed.
QString IsOpenDocument(const QString& head);

}  // namespace pelmora
