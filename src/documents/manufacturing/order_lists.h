// The lists of manufacturing orders (制令单明细表).
#pragma once

#include "reportbase/document_list.h"

namespace pelmora {

/// Of the orders for one product.
class TfbSCB : public TfbillbiaoBaseClass {
  PELMORA_CLASS(TfbSCB, TfbillbiaoBaseClass);

 protected:
  const TClass* DataFormClass() const override;
};

/// Of the orders for several products, a row for each product.
class TfbSC3B : public TfbillbiaoBaseClass {
  PELMORA_CLASS(TfbSC3B, TfbillbiaoBaseClass);

 protected:
  const TClass* DataFormClass() const override;
};

}  // namespace pelmora
