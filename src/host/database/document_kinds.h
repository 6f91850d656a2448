// The kinds of documents, as the database knows them: by form class, rights tag and numbering rule.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

struct DocumentKind {
  QString form_class, name, table, key, category;
  int rights_tag;
};

/// Adds or corrects its row in DJ_NAME_TABLEB. A tag of 0 leaves the stored one.
void RegisterDocumentKind(Connection& database, const DocumentKind& kind);

/// Registers every kind of the module, each with a numbering rule.
void InstallDocumentKinds(Connection& database);

}  // namespace pelmora
