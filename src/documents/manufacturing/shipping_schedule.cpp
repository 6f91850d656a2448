/*
 * Fills the schedule's pick lists: customers when the form is built, foreign buyers again whenever
 * a customer cell changes.
 */
#include "documents/manufacturing/shipping_schedule.h"

#include "frame/binding/item_lists.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdSCCHD) { DEFINITION("shipping_schedule"); }

void TfdSCCHD::Construct() {
  Inherited::Construct();
  if (IsRefused()) return;
  SetCaption("生产出货排程");
  LoadColumnItemsByName("SELECT 客户名,客户代码 FROM XSKHB", 2, *Grid1, "客户");
}

void TfdSCCHD::CellTextChanged(TkvGrid& grid, int col, int, const QString& text) {
  // Edits in other columns must not reload the buyers, since their text is no customer.
  if (col != grid.FindColumn("客户")) return;
  LoadColumnItemsByName({"SELECT 客人名称,客人编号 FROM XSGWB WHERE 所属客户=?", {text}}, 2, grid, "国外客人");
}

}  // namespace pelmora
