// Laying a Pelmora database, and opening one.
#pragma once

#include <memory>

#include "platform/db/connection.h"

namespace pelmora {

inline constexpr int kSchemaVersion = 2;

enum class WithSample { kNo, kYes };

/// Lays the schema and what an installation needs, wholly or not at all, making the file or the server's
/// database if need be. Refuses one that has any table.
void InstallDatabase(const QString& location, WithSample sample);

/// A connection with the routines and work tables. Refuses what is not a Pelmora database, or is a newer one.
std::unique_ptr<Connection> OpenDatabase(const QString& location);

}  // namespace pelmora
