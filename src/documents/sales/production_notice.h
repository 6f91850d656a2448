// The production notice: a customer's products that are to be made.
#pragma once

#include "documents/sales/sales_document.h"

namespace pelmora {

class TfdSCTZD : public TfdXBaseClass {
  PELMORA_CLASS(TfdSCTZD, TfdXBaseClass);

 protected:
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;
};

}  // namespace pelmora
