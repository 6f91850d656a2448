/*
 * Fills a line's name and unit from SPMCB when its key column changes; 计量单位 there becomes 单位 in
 * the grid.
 */
#include "documents/sales/production_notice.h"

#include "frame/host_objects.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdSCTZD) { DEFINITION("production_notice"); }

void TfdSCTZD::CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) {
  if (!grid.IsKeyCol(col)) return;
  const PooledQuery product = HostDB->OpenSQL("SELECT 品名规格, 计量单位 FROM SPMCB WHERE 物料编号=?", {text});
  // Without an open result the line keeps its texts.
  if (!product->Active()) return;
  grid.SetValueCells("品名规格", row, product["品名规格"].AsString());
  grid.SetValueCells("单位", row, product["计量单位"].AsString());
}

}  // namespace pelmora
