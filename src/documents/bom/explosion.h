// Turns products into the materials that they need, over several levels of BOMs.
//
//     BomSource source(*HostDB, PickPhantomReplacement);
//     BomExplodeLists rows = {{.Material = "P", .Quantity = "10", .NeedDate = "2025-03-03"}};
//     ExplodeBomForOrder(rows, 2, source);
//
// What is purchased is not exploded. A product follows the BOM that its row names, or else its default one;
// a component always follows its default one. Only `depth`, the number of levels, ends the walk of a BOM
// that contains itself; below 1 nothing happens. A text that is no quantity or no date raises.
#pragma once

#include <vector>

#include "documents/bom/bom_source.h"
#include "frame/text/fraction.h"

namespace pelmora {

/// "1,250.5", "1/3", or empty for 0. Anything else raises EConvertError.
tdFraction ParseFraction(QString text);

/// Up to eight decimals, and empty for 0.
QString QuantityText(const tdFraction& quantity);

/// Quantities are a `QuantityText` in a new row and an exact text, perhaps "a/b", once something was added
/// to them: read them with ParseFraction.
struct BomRow {
  QString Material;
  QString UnitUsage = "1";
  QString Quantity;  ///< before loss
  QString BomNo;
  QString NeedDate;  ///< "yyyy-mm-dd": the parent's, less the material's lead time
  QString LossQty;
  QString UnitLoss;     ///< the BOM line's own loss; not of ExplodeBomForZLMrp
  int Level = 0;        ///< of ExplodeBomForPlan: the depth that is left at this row
  bool IsMade = false;  ///< of ExplodeBomForZLMrp: made in house, or exploded
};

/// The caller's products on the way in, the result on the way out.
using BomExplodeLists = std::vector<BomRow>;

/// Leaves the materials that were not exploded, each once, with the quantities of all its uses and the
/// earliest date. UnitUsage is for one product, the loss is usage × loss × the parent's quantity, and a
/// component's BomNo is the BOM in which it was first met.
void ExplodeBomForOrder(BomExplodeLists& lists, int depth, BomSource& source);

/// A row of a product's tree.
struct BomNode {
  const QString& material;
  const QString& bom;   ///< that it is exploded with
  const BomLine* line;  ///< null for the product
  int level;            ///< 0 for the product
  int lead_days;
  int code;  ///< the source's number for `material` (BomSource::CodeNumber)
};

/// Visits the product and then, depth first, every line of its tree, without calculating anything. Below a node
/// for which `visit` answers false, it does not go.
void WalkBomTree(const QString& product, const QString& bom, int depth, BomSource& source,
                 const std::function<bool(const BomNode&)>& visit);

/// From one product, whose Level becomes `depth`, to its whole tree, depth first, with a row for every BOM
/// line. UnitUsage is for one of the parent, the loss is loss × the parent's quantity, and BomNo is the BOM
/// that the row was exploded with.
void ExplodeBomForPlan(BomExplodeLists& lists, int depth, BomSource& source);

/// Adds up as ExplodeBomForOrder does, but keeps the products and the sub-assemblies, and fills in no BomNo.
void ExplodeBomForZLMrp(BomExplodeLists& lists, int depth, BomSource& source);

}  // namespace pelmora
