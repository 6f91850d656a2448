// The workshops and departments that draw, return and receive materials: their editor and their list.
#pragma once

#include "reportbase/master_list.h"
#include "reportbase/record_editor.h"

namespace pelmora {

class TfAddBM : public TbasedataForm {
  PELMORA_CLASS(TfAddBM, TbasedataForm);

 protected:
  std::span<const KeyUse> KeyUses() const override;
};

class TfBMBiao : public TbasebiaoForm {
  PELMORA_CLASS(TfBMBiao, TbasebiaoForm);

 protected:
  const TClass* DataFormClass() const override { return &TfAddBM::Class(); }
};

}  // namespace pelmora
