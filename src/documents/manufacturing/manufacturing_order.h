// The manufacturing order (制令单): one product to be made, and the materials that this takes.
//
// To make one from code: set cbxLYD's text, choose the product with cbxProductName->SetNewText, set edtSL and the
// dates, and CheckSaveBill. The lines come with the product, provided that there is a quantity by then: one that was
// set before, or the rest that the source has open. Otherwise call FillMaterialLines.
#pragma once

#include "documents/manufacturing/product_order.h"

namespace pelmora {

class TTabControl;

class TfdZZD : public TfdOrderBaseClass {
  PELMORA_CLASS(TfdZZD, TfdOrderBaseClass);

 public:
  /// From the tree of the source's analysis, or without one from the BOM.
  void FillMaterialLines() override;

  COMPONENT(TkvPopupCalendar, Date2);
  COMPONENT(TCheckBox, chkgrlLLD);

 protected:
  void Construct() override;
  void InitNewBill() override;
  void AfterLoadBill(const QString& number) override;
  SaveResult CheckBillData() override;
  bool AfterSaveBill() override;

  void StartProduct(const QString& product) override;
  bool IsReadyForLines() const override { return !edtSL->Text().isEmpty(); }
  void edtSLChange() override;

 private:
  QString OpenQuantityOf(const QString& product) const;
  /// Creates the order's requisition, or replaces the lines of the one that it has. False when that was not saved.
  bool MakeRequisition();
  void CopyLinesTo(TkvGrid& slip) const;

  void cbxLYLXSetNewText();
  void edtSLExit();
  void tblPageChange();

  COMPONENT(TkvGrid, Grid2);
  COMPONENT(TTabControl, tblPage);

  bool quantity_changed_ = false;
  /// What the source had open of the last product. Unlike a typed quantity, it gives way to the next product's.
  QString proposed_quantity_;
};

}  // namespace pelmora
