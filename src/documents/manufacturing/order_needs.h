// The materials that an order for one product needs, from its BOM or from the tree of an analysis.
#pragma once

#include <optional>
#include <vector>

#include "documents/bom/explosion.h"

namespace pelmora {

/// For one of the product. An order's quantities are all calculated from these, so that they are the same
/// when it is filled, when its quantity changes and when it is loaded again.
struct MaterialNeed {
  QString material;
  long double usage = 0;
  long double loss_rate = 0;  ///< loss for one of the usage
  QString bom;
};
using MaterialNeeds = std::vector<MaterialNeed>;

/// What ExplodeBomForOrder leaves of the product's row, whose quantities play no part.
MaterialNeeds NeedsByBom(BomRow product, int depth, BomSource& source);

/// What is to be issued of the first tree that an analysis of `order` stored for the product, down to `depth`: a
/// sub-assembly that the analysis takes from stock or makes by an order of its own is issued whole, any other one by
/// its parts, never both. Nothing when there is no such tree.
std::optional<MaterialNeeds> NeedsByAnalysis(tdDBPool& database, const QString& order, const QString& product,
                                             int depth);

}  // namespace pelmora
