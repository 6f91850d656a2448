/*
 * Fills the head of an order for several products from its source. The type in cbxLYLX decides
 * which numbers cbxLYD offers, and a number chosen there brings mark, remark and customer from the
 * sales order.
 */
#include "documents/manufacturing/multi_product_order.h"

#include "documents/materials/material_classes.h"
#include "frame/host_objects.h"
#include "platform/ui/list_box.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdZZ3D) {
  DEFINITION("multi_product_order");
  HANDLER(cbxLYLXSetNewText);
  HANDLER(cbxLYDSetNewText);
}

void TfdZZ3D::Construct() {
  Inherited::Construct();
  if (!IsRefused()) FillMaterialClasses(*chklstFGLB, kMaterialScope);
}

void TfdZZ3D::InitNewBill() {
  Inherited::InitNewBill();
  cbxLYLX->SetNewText("订单");
}

bool TfdZZ3D::GetVarValue(const QString& name, Variant& value, TObject* extra) {
  // The inherited answer comes first. While printing, the ticked classes are not consulted.
  return Inherited::GetVarValue(name, value, extra) ||
         (!IsPrinting() && AnswerClassMarker(name, kMaterialConditionMarker, value, *chklstFGLB, "成品"));
}

void TfdZZ3D::cbxLYLXSetNewText() {
  if (cbxLYLX->Text() == "订单") {
    // Grouping lists an order with three unmade lines once.
    cbxLYD->SetInitScript("SELECT 订单号 FROM XSDDZZ_VIEW WHERE ISNULL(未制造数,0)>0 [单据有效AND] GROUP BY 订单号");
  } else if (cbxLYLX->Text() == "制令单") {
    cbxLYD->SetInitScript("SELECT 制令单号 FROM SCKD3B [单据有效WHERE] GROUP BY 制令单号");
  }
}

void TfdZZ3D::cbxLYDSetNewText(TObject*, const QString& order) {
  // While a bill loads, the stored head must not be overwritten from the sales order.
  if (!IsIdle() || order.isEmpty()) return;
  const PooledQuery head = HostDB->OpenSQL("SELECT 正唛,附注,客户 FROM XSDDB WHERE 订单号=?", {order});
  if (!head->Active()) return;
  eMark->SetText(head["正唛"].AsString());
  BeiZhu->SetText(head["附注"].AsString());
  edtKH->SetText(head["客户"].AsString());
}

}  // namespace pelmora
