/*
 * Checks a return slip while it is typed and when it is saved. A changed quantity is compared with
 * what the source was issued, and the cell is emptied if the slip's total is too high. Saving also
 * needs a department and a person, once the base has agreed.
 */
#include "documents/warehouse/material_return.h"

#include "platform/ui/modal.h"
#include "platform/ui/publish.h"
#include "reportbase/pickers.h"

namespace pelmora {

PELMORA_PUBLISH(TfdTLD) {
  DEFINITION("material_return");
  HANDLER(Grid1LoadData);
}

SaveResult TfdTLD::CheckBillData() {
  if (Inherited::CheckBillData() != SaveResult::kDone) return SaveResult::kRefused;
  if (!cBM->Text().isEmpty() && !cRY->Text().isEmpty()) return SaveResult::kDone;
  ShowMessage(cBM->Text().isEmpty() ? "数据不完整,请录入退料部门" : "数据不完整,请录入退料人");
  return SaveResult::kRefused;
}

void TfdTLD::CellTextChanged(TkvGrid& grid, int col, int row, const QString&) {
  if (IsIdle() && grid.GetCells(col, 0) == "数量" && CheckOverReturn(row)) grid.SetNewCells(col, row, {});
}

bool TfdTLD::CheckOverReturn(int row) const {
  const IssueSource source{cbxZLD->Text(), cbxDD->Text()};  // all products of a sales order count
  if (source.IsEmpty()) return false;
  const QString material = MaterialAt(row);
  // What this slip returned when it was stored has already lowered the issued figure, so it is
  // added back. With 30 issued and a stored return of 5, the figures give 25 + 5 = 30.
  const long double allowed = RequirementOf(material, source).issued + CountedQuantity(material);
  const QString refusal =
      source.manufacturing_order.isEmpty() ? "数量不允许超退,原订单只领用了:" : "数量不允许超退,原制令单只领用了:";
  return RefusesQuantity(QuantityInGrid({{"物料编号", material}}), allowed, refusal);
}

void TfdTLD::Grid1LoadData() { SelectMaterialOrGoods(*Grid1, {.kind = MaterialChoice::kPurchased}); }

}  // namespace pelmora
