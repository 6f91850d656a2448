// The receipt: finished products of manufacturing orders or sales orders are taken into stock.
#pragma once

#include "documents/warehouse/warehouse_document.h"

namespace pelmora {

class TfdJCD : public TfdCKBaseClass {
  PELMORA_CLASS(TfdJCD, TfdCKBaseClass);

 protected:
  void Construct() override;
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;

 private:
  /// True, after a message, when the line's manufacturing order has less of its product left to deliver.
  bool CheckOverReceipt(int row) const;
  /// Writes the open lines of a sales order over the rows from `row` on.
  void FillFromSalesOrder(const QString& order, int row);

  void Grid1EndEdit(TObject* sender, TControl* editor, int col, int row, const QString& text);
  void N5Click();

  COMPONENT(TCheckBox, chkattrAutoDD);
};

}  // namespace pelmora
