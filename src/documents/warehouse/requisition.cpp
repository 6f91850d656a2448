/*
 * Fills a requisition with what its source still needs and keeps typed quantities within that. The
 * button replaces all lines with the open materials and remembers the sales order and product
 * used. The check reads that memory later, so both work on the same requirements.
 */
#include "documents/warehouse/requisition.h"

#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdLLD) {
  DEFINITION("requisition");
  HANDLER(SpeedButton1Click);
}

void TfdLLD::CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) {
  // A refused quantity is emptied and does not go on to the stock check.
  if (IsIdle() && grid.GetCells(col, 0) == "数量" && CheckOverIssue(row)) return grid.SetNewCells(col, row, {});
  Inherited::CellTextChanged(grid, col, row, text);
}

bool TfdLLD::CheckOverIssue(int row) const {
  IssueSource source = Source();
  if (!HostSettings->IsOn("LLCL") || source.IsEmpty()) return false;
  // If the order has changed since the last fill, the product is left empty and the whole order
  // counts.
  source.product = SameText(filled_from_.sales_order, source.sales_order) ? filled_from_.product : QString();
  const QString material = MaterialAt(row);
  const auto [needed, issued] = RequirementOf(material, source);
  const QString refusal =
      source.manufacturing_order.isEmpty() ? "数量不允许超领,原订单有余:" : "数量不允许超领,原制令单有余:";
  // With 100 needed, 70 issued and 20 of those from this slip as stored, 100 - 70 + 20 = 50 are
  // allowed. The 4 only sets the decimals shown in the message.
  return RefusesQuantity(QuantityInGrid({{"物料编号", material}}), needed - issued + CountedQuantity(material), refusal,
                         4);
}

void TfdLLD::SpeedButton1Click() {
  // Must come before Source(), which reads the boxes, so that an entry still being typed counts.
  CommitTyping();
  const IssueSource source = Source();
  if (source.IsEmpty()) return;
  const PooledQuery rests = HostDB->OpenSQL(MaterialsAt(Stage(), source) + " ORDER BY MIN(ID)");
  // Leaving before the reset keeps the existing lines when the query gives no result set.
  if (!rests->Active()) return;
  if (source.manufacturing_order.isEmpty()) filled_from_ = source;
  Grid1->Reset2();
  SetModified();
  for (; !rests->Eof(); rests->Next()) {
    const QString rest = FormatNumber(8, false, false, rests[rests->FieldCount() - 1].AsFloat(), false);
    if (rest.isEmpty()) continue;
    const int row = Grid1->GetMaxPos();
    Grid1->SetNewCell("物料编号", row, rests["物料编号"].AsString());
    Grid1->SetNewShownCell("数量", row, rest);
  }
}

}  // namespace pelmora
