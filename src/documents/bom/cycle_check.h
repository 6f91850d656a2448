// Finds the BOMs whose components lead back to a material above them.
#pragma once

#include <QStringList>
#include <vector>

namespace pelmora {

class tdDBPool;

struct BomCycle {
  QString bom;
  /// From the BOM's product down to the material that comes again, which is the last.
  QStringList path;
};

/// The first cycle of each BOM that has one, in the order of the products. A component is followed into the BOM that
/// its line names, or else the one without a version, and into its default BOM, which is what explosions take.
std::vector<BomCycle> FindBomCycles(tdDBPool& database);

}  // namespace pelmora
