// How the data of the host's other modules arrives: one CSV file for each table.
#pragma once

#include <vector>

#include "platform/db/connection.h"

namespace pelmora {

struct ImportCount {
  QString table;
  int added = 0;
  int updated = 0;
};

/// Loads every <TABLE>.csv of the folder in one transaction. The first row names the columns, and a row whose
/// key exists is updated. A failure names file, line and column, and writes nothing. Then CompleteFromMasterData.
std::vector<ImportCount> ImportFolder(Connection& database, const QString& folder);

/// The same for the text of one file, in the caller's transaction.
ImportCount ImportCsv(Connection& database, const QString& file_name, const QString& text);

/// Fills what BOMs, substitutes, order lines, purchase orders and the documents of production and of the warehouse
/// leave empty from the materials, suppliers and customers, as the forms do when a code is typed: names, units,
/// sources, supplier and customer details, costs, amounts and totals.
void CompleteFromMasterData(Connection& database);

}  // namespace pelmora
