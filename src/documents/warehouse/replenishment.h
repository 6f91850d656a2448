// The replenishment: the shop floor draws more of a material whose requirement was issued in full.
#pragma once

#include "documents/warehouse/material_slip.h"

namespace pelmora {

class TfdBLD : public TfdIssueBaseClass {
  PELMORA_CLASS(TfdBLD, TfdIssueBaseClass);

 protected:
  void Construct() override;
  IssueStage Stage() const override { return IssueStage::kComplete; }
  SaveResult CheckBillData() override;
};

}  // namespace pelmora
