// The module's main window: an action for every document, list and report, and the diagram of their flow.
#pragma once

#include "frame/main/plugin_form.h"

namespace pelmora {

class TfdMainForm : public TfdBasePluninForm {
  PELMORA_CLASS(TfdMainForm, TfdBasePluninForm);

 protected:
  void Construct() override;

 private:
  void ShareWithOtherModules();
  void QueueProductionReminder();
  QList<int> FormTagsOf(int action_tag) const;

  void OpenFormOfAction(TObject* sender);
  void aNewZZDExecute();
  void bSCBiaoExecute();
  /// The action is hidden, and opens nothing.
  void aNewMRPDExecute() {}
  void palMainResize();
  void RzToolButton65KeyDown(TObject* sender, int& key, TShiftState shift);

  COMPONENT(TControl, rbtnZZD);
  COMPONENT(TControl, RzLine7);
  COMPONENT(TPanel, palLeft);
};

/// Made by Attach.
extern Weak<TfdMainForm> ModuleMainForm;

}  // namespace pelmora
