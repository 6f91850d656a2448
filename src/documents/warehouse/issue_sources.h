// What material is issued for: a manufacturing order, or else a sales order and perhaps one of its products.
// The database keeps how much of each requirement has been issued. A material on several lines counts as one.
#pragma once

#include "platform/core/sql.h"

namespace pelmora {

/// The requirements that a kind of slip works on.
enum class IssueStage {
  kOpen,      ///< not issued in full
  kBegun,     ///< something has been issued
  kComplete,  ///< issued in full
};

struct IssueSource {
  QString manufacturing_order;
  QString sales_order;
  QString product = {};

  bool IsEmpty() const { return manufacturing_order.isEmpty() && sales_order.isEmpty(); }
};

// Those that are neither closed nor sealed and have a requirement at that stage, the newest first.
Sql ManufacturingOrdersAt(IssueStage stage);
Sql SalesOrdersAt(IssueStage stage);
Sql ProductsAt(IssueStage stage, const QString& sales_order);

/// One row for each material, without an ORDER BY. At kOpen the last column is what remains to be issued.
Sql MaterialsAt(IssueStage stage, const IssueSource& source);

struct Requirement {
  long double needed = 0;
  long double issued = 0;
};

/// Of a sales order: what its trees issue of the material, and what has been issued of it on any level.
Requirement RequirementOf(const QString& material, const IssueSource& source);

}  // namespace pelmora
