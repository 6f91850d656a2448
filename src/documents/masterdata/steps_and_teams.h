// The shop floor's process steps and production teams: for each a list and its record editor.
#pragma once

#include "reportbase/master_list.h"
#include "reportbase/record_editor.h"

namespace pelmora {

class TfAddSCGX : public TbasedataForm {
  PELMORA_CLASS(TfAddSCGX, TbasedataForm);
};

class TfSCGXBiao : public TbasebiaoForm {
  PELMORA_CLASS(TfSCGXBiao, TbasebiaoForm);
  const TClass* DataFormClass() const override { return &TfAddSCGX::Class(); }
};

class TfAddSCBZ : public TbasedataForm {
  PELMORA_CLASS(TfAddSCBZ, TbasedataForm);
};

class TfSCBZList : public TbasebiaoForm {
  PELMORA_CLASS(TfSCBZList, TbasebiaoForm);
  const TClass* DataFormClass() const override { return &TfAddSCBZ::Class(); }
};

}  // namespace pelmora
