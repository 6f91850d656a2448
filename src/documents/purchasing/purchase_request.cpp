#include "documents/purchasing/purchase_request.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdSGD) { DEFINITION("purchase_request"); }

// Unlike on an order, a new material also replaces the date that its line had.
void TfdSGD::CellTextChanged(TkvGrid& grid, int col, int row, const QString&) {
  if (grid.IsKeyCol(col)) FillDeliveryDate(row);
}

}  // namespace pelmora
