// The materials that an order for one product needs, from its BOM or from the tree of an analysis.
#pragma once

#include <limits>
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

/// A row of a stored requirement tree that is issued, with its usage for one of the tree's product.
struct IssuedTreeRow {
  int id = 0;
  MaterialNeed need;
};
using IssuedTree = std::vector<IssuedTreeRow>;

/// The depth of a tree as the analysis stored it.
inline constexpr int kEveryLevel = std::numeric_limits<int>::max();

/// What is to be issued of each tree that an analysis of `order` stored, for `product` or, when it is empty, for
/// every product, down to `depth`: a sub-assembly that the analysis takes from stock or makes by an order of its own
/// is issued whole, any other one by its parts, never both.
std::vector<IssuedTree> IssuedTrees(tdDBPool& database, const QString& order, const QString& product, int depth);
/// Those of every order, with all their levels.
std::vector<IssuedTree> EveryIssuedTree(tdDBPool& database);

/// Those of the first tree that an analysis of `order` stored for the product. Nothing when there is no such tree.
std::optional<MaterialNeeds> NeedsByAnalysis(tdDBPool& database, const QString& order, const QString& product,
                                             int depth);

}  // namespace pelmora
