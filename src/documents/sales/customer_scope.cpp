/*
 * Turns the user's scope limits into SQL; the filter for documents applies just the 制单 limit,
 * tested on the customer's row, not the document's.
 */
#include "documents/sales/customer_scope.h"

#include "frame/data/sql_filters.h"

namespace pelmora {
namespace {

Sql EnteredByVisibleUser() { return BuildScopeFilter("1UR", "制单"); }

}  // namespace

Sql VisibleCustomerCondition() { return Sql::Join({EnteredByVisibleUser(), BuildScopeFilter("1B", "徽")}, " AND "); }

Sql VisibleCustomerFilter() {
  return EnteredByVisibleUser().Enclosed(" AND 客户 IN (SELECT 客户名 FROM XSKHB WHERE ", ")");
}

}  // namespace pelmora
