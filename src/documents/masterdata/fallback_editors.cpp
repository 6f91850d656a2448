/*
 * Provides plain editors for materials and suppliers, with their key uses and the change code that
 * each sets. The material editor also presets new records and insists on a kind.
 */
#include "documents/masterdata/fallback_editors.h"

#include "documents/masterdata/key_uses.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfAddSP) { DEFINITION("material_editor"); }
PELMORA_PUBLISH(TfAddGYS) { DEFINITION("supplier_editor"); }

void TfAddSP::InitForm() { ChangeCode = kMaterialsChanged; }

void TfAddSP::AfterFormShow() {
  // Values given by the opener win; without them a new material starts as a purchased raw
  // material.
  if (PresetValues.isEmpty()) PresetValues = "类型=原材料,物料来源=采购";
}

void TfAddSP::AfterDataChanged() {
  // Existing records are left out, as the presets would replace their stored values.
  if (IsNewRecord()) ApplyPresetValues();
}

/// Pickers and analyses choose materials by their kind, and would never show one that has none.
bool TfAddSP::CheckData(SaveKind kind) {
  if (!BoundTextOf(*cbxKind).isEmpty()) return Inherited::CheckData(kind);
  ShowInfoMessage("数据不完整,类型 没有录入");
  cbxKind->SetFocus();
  return false;
}

std::span<const KeyUse> TfAddSP::KeyUses() const { return kMaterialUses; }
std::span<const KeyUse> TfAddGYS::KeyUses() const { return kSupplierUses; }

void OfferFallbackEditors() {
  RegisterFormClass(TfAddSP::Class());
  RegisterFormClass(TfAddGYS::Class());
}

}  // namespace pelmora
