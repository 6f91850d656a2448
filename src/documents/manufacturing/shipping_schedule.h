// The schedule of production, inspection and shipping: each line plans the dates of one customer order.
#pragma once

#include "docbase/document_form.h"

namespace pelmora {

class TfdSCCHD : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdSCCHD, TfdCustomBaseClass);

 protected:
  void Construct() override;
  /// The list of foreign buyers belongs to the column, and is that of the customer entered last.
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;
};

}  // namespace pelmora
