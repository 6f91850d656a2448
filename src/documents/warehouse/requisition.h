// The requisition: the shop floor draws what a manufacturing order or a sales order still needs.
#pragma once

#include "documents/warehouse/material_slip.h"

namespace pelmora {

/// Quantities are checked as they are entered, so those written with SetValueCell are not checked at all.
class TfdLLD : public TfdIssueBaseClass {
  PELMORA_CLASS(TfdLLD, TfdIssueBaseClass);

 protected:
  IssueStage Stage() const override { return IssueStage::kOpen; }
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;

 private:
  /// True, after a message, when the line draws more than its source has left.
  bool CheckOverIssue(int row) const;
  void SpeedButton1Click();

  /// The sales order that the lines were last filled from. Its product, not that of the box, limits the check.
  IssueSource filled_from_;
};

}  // namespace pelmora
