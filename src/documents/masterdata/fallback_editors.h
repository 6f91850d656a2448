// The editors of materials and suppliers. Those tables belong to other modules, but the pickers refuse to open without
// an editor for them, so these plain ones serve a host that has none.
#pragma once

#include "reportbase/record_editor.h"

namespace pelmora {

class TfAddSP : public TbasedataForm {
  PELMORA_CLASS(TfAddSP, TbasedataForm);

 protected:
  void InitForm() override;
  void AfterFormShow() override;
  void AfterDataChanged() override;
  bool CheckData(SaveKind kind) override;
  std::span<const KeyUse> KeyUses() const override;

 private:
  COMPONENT(TWinControl, cbxKind);
};

class TfAddGYS : public TbasedataForm {
  PELMORA_CLASS(TfAddGYS, TbasedataForm);

 protected:
  void InitForm() override { ChangeCode = kSuppliersChanged; }
  std::span<const KeyUse> KeyUses() const override;
};

/// Puts each into the host's class list, unless that has one of the name.
void OfferFallbackEditors();

}  // namespace pelmora
