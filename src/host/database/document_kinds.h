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

/// Registers each kind of the module that the database lacks, and gives each kind that has no numbering rule
/// its standard one. What is there stays as the users set it.
void LayMissingDocumentKinds(Connection& database);

}  // namespace pelmora
