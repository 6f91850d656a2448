// 计划订单: products and quantities that planning intends to make, mostly picked from the open sales orders.
#pragma once

#include "docbase/document_form.h"
#include "platform/ui/list_box.h"

namespace pelmora {

class TfdJFDD : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdJFDD, TfdCustomBaseClass);

 public:
  bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr) override;

  COMPONENT(TCheckListBox, chklstFGLB);

 protected:
  void Construct() override;
};

}  // namespace pelmora
