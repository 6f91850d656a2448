// The base of the documents that are made out to a supplier.
#pragma once

#include "documents/materials/partner_document.h"

namespace pelmora {

class TfdCBaseClass : public TfdPartnerBaseClass {
  PELMORA_CLASS(TfdCBaseClass, TfdPartnerBaseClass);

 public:
  /// SetNewText fills in the supplier's details. On a new document a supplier on trial needs an administrator's
  /// password, and without it the box ends up empty.
  COMPONENT(TkvComboBox, cGYS);

 protected:
  void Construct() override;
  const TradeSide& Side() const override;
  TkvComboBox& PartnerBox() const override { return *cGYS; }
  Sql PartnerScope() const override;
  QString GetPartnerName() override { return eCZMan->Text(); }
  void BillNotify(int code) override;

  /// A supplier was set; `supplier` is its record.
  virtual void SupplierChanged(DataSet& /*supplier*/, const QString& /*name*/) {}
  /// Gives a line the delivery date of the one above, and the first one today's if the user has asked for that.
  void FillDeliveryDate(int row);

 private:
  QString ReadSupplierGrade(const QString& name);

  void cGYSSetNewText(TObject* sender, const QString& name);
  void cGYSItemClick(TObject* sender, int& button);
  void cGYSDblClick();
  void cGYSLoadData();

  COMPONENT(TCDBEdit, eCZMan);
  /// Each kind puts it on a page of its attribute panel.
  COMPONENT(TCheckBox, chkAutoJHDate);
};

}  // namespace pelmora
