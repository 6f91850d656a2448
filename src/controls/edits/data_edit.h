// The edit that is bound to a field and carries scripts for its form. Every drop-down stands on it.
#pragma once

#include "controls/data/data_aware.h"
#include "controls/edits/mask_edit.h"

namespace pelmora {

class TkvCustomEdit;

using TkvAfterTextScript = Event<void(TkvCustomEdit* control, DataSet* data_set)>;

class TkvCustomEdit : public TkvCustomMaskEdit, public DataAware {
  PELMORA_CLASS(TkvCustomEdit, TkvCustomMaskEdit);

 public:
  TkvCustomEdit() : DataAware(static_cast<TComponent&>(*this)) {}

  /// What the form fills the drop-down list from. Another script makes the list stale.
  const QString& InitScript() const { return init_script_; }
  void SetInitScript(const QString& script);
  /// Whether the list must be filled again; whoever fills it clears this.
  PLAIN_PROPERTY(bool, ListStale, false);
  /// For whoever fills the list: what it was last filled from.
  PLAIN_PROPERTY(QString, LastListScript);
  /// Asks the form for the list, unless it is fresh and `force` is off. Entering the edit does so.
  void InitScriptData(bool force = false);

  /// Run by the form after a new text was chosen.
  PLAIN_PROPERTY(QString, AfterSetTextScript);
  /// Kept for the form.
  PLAIN_PROPERTY(QString, AfterRowScript);
  /// Only digits and "." can be typed.
  PLAIN_PROPERTY(bool, Numeric, false);

  /// Raised by the form once AfterSetTextScript has filled its controls.
  TkvAfterTextScript OnAfterTextScript;

  void WndProc(TMessage& message) override;
  void KeyPress(QChar& key) override;
  void DoEnter() override;
  void PasteFromClipboard() override;

 protected:
  virtual void DoPaste() {}
  QString BoundText() const override { return Text(); }
  void SetBoundText(const QString& text) override { SetText(text); }
  void ClearValue() override { SetText({}); }

 private:
  QString init_script_;
};

class TkvEdit : public TkvCustomEdit {
  PELMORA_CLASS(TkvEdit, TkvCustomEdit);
};

}  // namespace pelmora
