/*
 * Gives the warehouse slips their ticked material classes, a shared quantity check and a fallback
 * for the pick window. The classes are loaded at construction and read again whenever a marker or
 * the grid's selection window asks, so a changed tick takes effect at the next request.
 */
#include "documents/warehouse/warehouse_document.h"

#include "documents/materials/material_classes.h"
#include "frame/data/sql_filters.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "frame/windows/record_editors.h"
#include "platform/ui/list_box.h"
#include "platform/ui/publish.h"
#include "reportbase/pickers.h"

namespace pelmora {

PELMORA_PUBLISH(TfdCKBaseClass) {
  DEFINITION("warehouse_document");
  HANDLER(cCKItemClick);
  HANDLER(Grid1LoadData);
}

void TfdCKBaseClass::Construct() {
  Inherited::Construct();
  if (!IsRefused()) FillMaterialClasses(*chklstWLLB, kMaterialScope);
}

bool TfdCKBaseClass::GetVarValue(const QString& name, Variant& value, TObject* extra) {
  if (Inherited::GetVarValue(name, value, extra)) return true;
  // Only the start of the name is compared, so a marker may carry more text after it.
  if (!name.startsWith(kMaterialConditionMarker)) return false;
  value = Variant(MaterialClassClause());
  return true;
}

Sql TfdCKBaseClass::MaterialClassClause() { return BuildCheckedCategoryFilter(*chklstWLLB, Label2->Hint(), " WHERE"); }

bool TfdCKBaseClass::RefusesQuantity(long double total, long double allowed, const QString& refusal,
                                     int allowed_decimals) {
  // A total of 0 passes even if the allowed quantity is negative, so a line can still be cleared
  // when its source is overdrawn. A total equal to the limit passes too: for 10 allowed, 10 is
  // accepted and 12 is refused.
  if (total == 0 || !Exceeds(total, allowed)) return false;
  ShowInfoMessage(refusal + FormatNumber(allowed_decimals, false, true, allowed, false) +
                  ",本单总计:" + FormatNumber(8, false, false, total, false));
  return true;
}

void TfdCKBaseClass::BillNotify(int code) {
  Inherited::BillNotify(code);
  if (code != kWarehousesChanged) return;
  ForgetList(*cCK);
  cCK->InitScriptData();
}

void TfdCKBaseClass::PrepareAttDataSQL(QString& text) {
  // A query that the slip has set itself is left alone.
  if (text.isEmpty()) text = Grid1->Columns()[Grid1->GetKeyCol()]->InitDataScript();
}

void TfdCKBaseClass::cCKItemClick() { ShowDataEditFormByName("TfAddCK"); }
void TfdCKBaseClass::Grid1LoadData() { SelectCodeAndName(*Grid1, BuildCheckedCategoryFilter(*chklstWLLB, {})); }

}  // namespace pelmora
