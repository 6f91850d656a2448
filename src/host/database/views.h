// The views: documents with their lines, and stock, supply and reservations, computed whenever they are read.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

/// Lays every view that the database lacks: all of them in a new one, and in one made by an earlier version
/// those that came later.
void LayMissingViews(Connection& database);

/// The condition that the document head with this alias is neither closed nor sealed.
QString IsOpenDocument(const QString& head);

}  // namespace pelmora
