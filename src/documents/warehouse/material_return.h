// The return: the shop floor gives material back, at most what was issued for its source.
#pragma once

#include "documents/warehouse/material_slip.h"

namespace pelmora {

class TfdTLD : public TfdSlipBaseClass {
  PELMORA_CLASS(TfdTLD, TfdSlipBaseClass);

 protected:
  IssueStage Stage() const override { return IssueStage::kBegun; }
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;
  SaveResult CheckBillData() override;

 private:
  /// True, after a message, when the line returns more than was issued.
  bool CheckOverReturn(int row) const;
  void Grid1LoadData();
};

}  // namespace pelmora
