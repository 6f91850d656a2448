// The reservation: materials are set aside for a plan or an order until it expires or is closed.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "docbase/document_form.h"

namespace pelmora {

class TfdZLD : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdZLD, TfdCustomBaseClass);

 public:
  COMPONENT(TCDBComboBox, cbxLYLX);
  COMPONENT(TCDBComboBox, cbxLYD);
  /// When it expires.
  COMPONENT(TCDBDateTimePicker, Date2);
  /// 状态, without the words of auditing and closing that the column also takes.
  COMPONENT(TCDBComboBox, cCG);

 protected:
  void InitNewBill() override;
  void AfterLoadBill(const QString& number) override;
};

}  // namespace pelmora
