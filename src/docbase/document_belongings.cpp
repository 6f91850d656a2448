/*
 * Renumbers or deletes a document's rows in four dependent tables, whose differing column names
 * come from kBelongings. Both functions run the same loop over that table, so another dependent
 * table needs just one more entry. A move first clears the target number through DeleteBelongings.
 */
#include "docbase/document_belongings.h"

#include "frame/host_objects.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr struct {
  const char *table, *kind, *number;
} kBelongings[] = {{"BILL_ATTACH_B", "BILLNAME", "BILLNO"},
                   {"FLOWSTEPB", "DJKIND", "DH"},
                   {"BILLCHECKB", "DJKIND", "DH"},
                   {"BILLCHECKDATAB", "DJKIND", "DH"}};

}  // namespace

void MoveBelongings(const QString& kind, const QString& from_number, const QString& to_number) {
  // Another program may have deleted the document that had the new number, and left its rows.
  if (!SameText(from_number, to_number)) DeleteBelongings(kind, Sql::List({to_number}));
  for (const auto& each : kBelongings) {
    const QString update = QString("UPDATE %1 SET %3=? WHERE %2=? AND %3=?").arg(each.table, each.kind, each.number);
    HostDB->GetConnection().Execute({update, {to_number, kind, from_number}});
  }
}

void DeleteBelongings(const QString& kind, const Sql& numbers) {
  for (const auto& each : kBelongings) {
    const QString removal = QString("DELETE FROM %1 WHERE %2=? AND %3 IN (").arg(each.table, each.kind, each.number);
    HostDB->GetConnection().Execute(Sql(removal, {kind}) + numbers + ")");
  }
}

}  // namespace pelmora
