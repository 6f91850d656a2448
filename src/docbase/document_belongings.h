// What other tables keep under a document's kind and number: its attachments and its approvals. Numbers are used
// again, so these must follow the document, in the transaction that renumbers or deletes it. A failure raises.
#pragma once

#include "platform/core/sql.h"

namespace pelmora {

void MoveBelongings(const QString& kind, const QString& from_number, const QString& to_number);
/// `numbers` is a list of values or a query.
void DeleteBelongings(const QString& kind, const Sql& numbers);

}  // namespace pelmora
