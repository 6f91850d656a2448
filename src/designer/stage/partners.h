// The components by which a form follows and steers its design register.
#pragma once

#include "designer/stage/design_register.h"

namespace pelmora {

/// Is told when design mode starts and ends.
class TDesignPartner : public TComponent {
  PELMORA_CLASS(TDesignPartner, TComponent);

 public:
  TDesignRegister* DesignRegister() const { return register_; }
  void SetDesignRegister(TDesignRegister* design_register);
  bool Designing() const { return designing_; }
  virtual void SetDesigning(bool designing) { designing_ = designing; }
  bool CheckCanSelect(TControl& control) const { return register_ && register_->CheckCanSelect(control); }

 private:
  Weak<TDesignRegister> register_;
  bool designing_ = false;
};

/// Reports each step by which the selection changes, and selects from code.
class TDesignSelect : public TDesignPartner {
  PELMORA_CLASS(TDesignSelect, TDesignPartner);

 public:
  void SetDesigning(bool designing) override;
  // Both only while designing.
  void Select(TControl& control) { MultipleSelect({&control}); }
  /// Selects all of them if at least one may be selected.
  void MultipleSelect(const Selection& controls);

  Event<void(TObject* sender, const TSelectedComponents& targets, TSelectOperation operation)> OnChangeSelected;
  /// A gesture has ended, which may have moved or resized the selection.
  TNotifyEvent OnPositioned;

 private:
  std::unique_ptr<SelectionMirror> manager_;
};

/// A button that is down while design mode is on.
class TDesignSwitch : public TSpeedButton {
  PELMORA_CLASS(TDesignSwitch, TSpeedButton);

 public:
  TDesignSwitch();

  PLAIN_PROPERTY(Weak<TDesignRegister>, DesignRegister);
  /// Whether DesignMessage is shown when design mode starts.
  PLAIN_PROPERTY(bool, DesignMessageFlg, false);
  PLAIN_PROPERTY(QString, DesignMessage, "Now, Starting Design");

  void DesignOn() { Switch(true); }
  void DesignOff() { Switch(false); }
  void Click() override;

 private:
  void Switch(bool on);
};

/// The same button under a second name; it adds nothing.
class TDesignSwich : public TDesignSwitch {
  PELMORA_CLASS(TDesignSwich, TDesignSwitch);
};

}  // namespace pelmora
