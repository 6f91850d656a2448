// A large factory to plan for: 10,000 materials, and BOMs six levels deep with five lines each, two of them
// sub-assemblies. An order's tree has 316 rows.
#pragma once

#include <QString>

namespace pelmora {

/// Installs the database if need be. Refuses one that has materials. The same number of orders gives the same factory.
void GenerateFactory(const QString& location, int orders);

}  // namespace pelmora
