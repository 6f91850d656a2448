// How the data of the host's other modules arrives: one CSV file for each table.
#pragma once

#include <vector>

#include "platform/db/connection.h"

namespace pelmora {

struct Reference;

/// A code in an imported row that must name a row of another table.
struct CodeUse {
  int line;
  const Reference* reference;
  QString code;
};

struct ImportCount {
  QString table;
  QString file;
  int added = 0;
  int updated = 0;
  std::vector<CodeUse> codes;
};

/// Loads every <TABLE>.csv of the folder in one transaction. The first row names the columns, and a row whose
/// key exists is updated; an empty password or rights cell keeps what the user has. The files are UTF-8 or GBK.
/// Numbers, fractions and dates must read as such, and the materials, suppliers, warehouses and customers that
/// rows name must exist or come with the same import. A failure names file, line and column, and writes nothing.
/// Then CompleteFromMasterData.
std::vector<ImportCount> ImportFolder(Connection& database, const QString& folder);

/// The same for the text of one file, in the caller's transaction.
ImportCount ImportCsv(Connection& database, const QString& file_name, const QString& text);

/// That the codes the files' rows name exist, once every file is in, so that the files may come in any order.
void CheckCodes(Connection& database, const std::vector<ImportCount>& files);

/// Fills what BOMs, substitutes, order lines, purchase orders and the documents of production and of the warehouse
/// leave empty from the materials, suppliers and customers, as the forms do when a code is typed: names, units,
/// sources, supplier and customer details, costs, amounts and totals.
void CompleteFromMasterData(Connection& database);

}  // namespace pelmora
