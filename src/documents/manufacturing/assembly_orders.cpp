/*
 * Fills assembly and dismantling orders from the chosen BOM; dismantling adds a loss quantity to
 * each line.
 */
#include "documents/manufacturing/assembly_orders.h"

#include "frame/data/queries.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdZZ2D) { DEFINITION("assembly_order"); }
PELMORA_PUBLISH(TfdZZ4D) { DEFINITION("dismantling_order"); }

void TfdZZ2D::StartProduct(const QString& product) {
  ChooseDefaultBom(product);
  // Overwrites the quantity at each product change; the order's line with the lowest ID comes
  // first.
  edtSL->SetText(GetSQLValue(
      {"SELECT 数量 FROM XSDDB_ITEM WHERE 订单号=? AND 产品编号=? ORDER BY ID", {cbxLYD->Text(), product}}));
}

void TfdZZ4D::FillMaterialLines() {
  ShowNeeds(ExplodeChosenBom(), [this](int row, const MaterialNeed& need) {
    SetFigure("损耗量", row, need.usage * need.loss_rate * Batches());
  });
}

}  // namespace pelmora
