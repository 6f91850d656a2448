// What SQLite lacks for the host's dialect. Views and triggers do without these, since other programs lack them too.
#pragma once

struct sqlite3;

namespace pelmora {

/// Adds host_like, host_number, host_date and host_sort_key, and has CURRENT_DATE read our clock.
void AddSqliteFunctions(sqlite3* database);

}  // namespace pelmora
