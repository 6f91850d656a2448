// The purchase request: a department asks for materials to be bought, from a supplier that may still be open.
#pragma once

#include "documents/purchasing/purchase_document.h"

namespace pelmora {

class TfdSGD : public TfdCBaseClass {
  PELMORA_CLASS(TfdSGD, TfdCBaseClass);

 protected:
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;
  SaveResult CheckBillData() override { return SaveResult::kDone; }
};

}  // namespace pelmora
