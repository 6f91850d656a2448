#include "designer/stage/partners.h"

#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kSwitchGroup = 2302;

/// Turns the steps of the selection into the events of a TDesignSelect.
class TSelectionManager : public SelectionMirror {
 public:
  explicit TSelectionManager(TDesignSelect& select) : select_(select) {}

  void SetPosition() override { select_.OnPositioned(&select_); }

 protected:
  void Changed(TSelectOperation operation) override {
    select_.OnChangeSelected(&select_, TSelectedComponents(Items()), operation);
  }

 private:
  TDesignSelect& select_;
};

}  // namespace

PELMORA_PUBLISH(TDesignPartner) { PROPERTY(DesignRegister); }

void TDesignPartner::SetDesignRegister(TDesignRegister* design_register) {
  if (register_) register_->RemovePartners(*this);
  register_ = design_register;
  if (register_) register_->AddPartners(*this);
}

PELMORA_PUBLISH(TDesignSelect) {
  EVENT(OnChangeSelected);
  EVENT(OnPositioned);
}

void TDesignSelect::SetDesigning(bool designing) {
  Inherited::SetDesigning(designing);
  // A new one for each design run, which starts with nothing selected.
  if (!designing || !DesignRegister()) return;
  manager_ = std::make_unique<TSelectionManager>(*this);
  DesignRegister()->AddNotifies(*manager_);
}

void TDesignSelect::MultipleSelect(const Selection& controls) {
  if (Designing() && std::ranges::any_of(controls, [this](TControl* each) { return CheckCanSelect(*each); }))
    DesignRegister()->Targets().Replace(controls);
}

PELMORA_PUBLISH(TDesignSwitch) {
  PROPERTY(DesignRegister);
  PROPERTY(DesignMessageFlg);
  PROPERTY(DesignMessage);
}

PELMORA_PUBLISH(TDesignSwich) {}

TDesignSwitch::TDesignSwitch() {
  SetGroupIndex(kSwitchGroup);
  SetAllowAllUp(true);
}

void TDesignSwitch::Switch(bool on) {
  if (Down() == on) return;
  SetDown(on);
  Click();
}

void TDesignSwitch::Click() {
  if (Down() && DesignMessageFlg()) ShowMessage(DesignMessage());
  if (DesignRegister()) DesignRegister()->SetDesigning(Down());
  Inherited::Click();
}

}  // namespace pelmora
