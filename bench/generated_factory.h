// A factory to plan for. The large one has 10,000 materials, and BOMs six levels deep with five lines each, two of
// them sub-assemblies: an order's tree has 316 rows.
#pragma once

#include <QString>

namespace pelmora {

class Connection;

struct FactoryShape {
  int materials = 10'000;
  int levels = 6;
  /// The made materials come first, level by level; all after them are bought.
  int made_per_level = 800;
  int orders = 200;
  /// Adds what the plain factory lacks, without changing any of its records: fractional usages, substitutes,
  /// reservations, supply and order lines partly delivered, orders of several lines, and manufacturing orders.
  bool is_varied = false;
};

/// Into a database that has its tables. Refuses one that has materials. The same shape gives the same factory.
void GenerateFactory(Connection& database, const FactoryShape& shape);

/// The large factory, installing the database if need be.
void GenerateFactory(const QString& location, int orders);

}  // namespace pelmora
