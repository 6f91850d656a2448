#include "documents/warehouse/replenishment.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdBLD) { DEFINITION("replenishment"); }

void TfdBLD::Construct() {
  // Before the base, which applies the user's own column layout over this.
  for (const char* header : {"品名规格", "单位"}) {
    if (TCDColumn* column = Grid1->ColumnByHeader(header)) column->SetReadOnly(false);
  }
  Inherited::Construct();
}

SaveResult TfdBLD::CheckBillData() {
  if (Inherited::CheckBillData() != SaveResult::kDone) return SaveResult::kRefused;
  if (cBM->Text().isEmpty()) return Refuse("数据不完整,请录入领料部门");
  if (cRY->Text().isEmpty()) return Refuse("数据不完整,请领料人");
  return SaveResult::kDone;
}

}  // namespace pelmora
