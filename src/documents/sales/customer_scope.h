// Which customers, and whose documents, the user may see. Each condition is empty when it limits nothing.
#pragma once

#include "platform/core/sql.h"

namespace pelmora {

/// On the rows of XSKHB.
Sql VisibleCustomerCondition();
/// " AND " and a condition on a document's 客户.
Sql VisibleCustomerFilter();

}  // namespace pelmora
