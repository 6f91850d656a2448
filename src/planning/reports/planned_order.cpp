/*
 * Offers the material classes as a checklist unless the form is refused, and answers the class
 * marker from it when the base class has no answer and nothing is printing.
 */
#include "planning/reports/planned_order.h"

#include "documents/materials/material_classes.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdJFDD) { DEFINITION("planned_order"); }

void TfdJFDD::Construct() {
  Inherited::Construct();
  if (!IsRefused()) FillMaterialClasses(*chklstFGLB, kMaterialScope);
}

bool TfdJFDD::GetVarValue(const QString& name, Variant& value, TObject* extra) {
  if (Inherited::GetVarValue(name, value, extra)) return true;
  return !IsPrinting() && AnswerClassMarker(name, kMaterialConditionMarker, value, *chklstFGLB, "成品");
}

}  // namespace pelmora
