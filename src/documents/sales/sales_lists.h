// The lists of the documents that are made for customers.
#pragma once

#include "reportbase/document_list.h"

namespace pelmora {

class TCDBInplaceGridComboBox;

/// Searches by customer and product, among the customers that the user may see.
class TfbXBaseClass : public TfbillbiaoBaseClass {
  PELMORA_CLASS(TfbXBaseClass, TfbillbiaoBaseClass);

 protected:
  void Construct() override;
  Sql GetRightsFilter() override;

 private:
  COMPONENT(TCDBInplaceGridComboBox, cKH);
  COMPONENT(TCDBInplaceGridComboBox, cPM);
};

/// Production notices.
class TfbSCTZB : public TfbXBaseClass {
  PELMORA_CLASS(TfbSCTZB, TfbXBaseClass);

 protected:
  void Construct() override;
  const TClass* DataFormClass() const override;

 private:
  COMPONENT(TCDBInplaceGridComboBox, cbxHT);
};

}  // namespace pelmora
