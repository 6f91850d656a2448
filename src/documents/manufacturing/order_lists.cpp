/*
 * Ties the two order lists to the forms that edit their documents, and publishes them under their
 * definitions; the rest is inherited.
 */
#include "documents/manufacturing/order_lists.h"

#include "documents/manufacturing/manufacturing_order.h"
#include "documents/manufacturing/multi_product_order.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfbSCB) { DEFINITION("order_list"); }
PELMORA_PUBLISH(TfbSC3B) { DEFINITION("multi_product_order_list"); }

const TClass* TfbSCB::DataFormClass() const { return &TfdZZD::Class(); }
const TClass* TfbSC3B::DataFormClass() const { return &TfdZZ3D::Class(); }

}  // namespace pelmora
