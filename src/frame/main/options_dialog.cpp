/*
 * Loads the options on the pages of PageControl1 when the dialog is shown and saves them on
 * BitBtn1; TfPMCSet adds only its own definition.
 */
#include "frame/main/options_dialog.h"

#include "frame/binding/options.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfSyssetBaseClass) {
  DEFINITION("options_base");
  HANDLER(FormShow);
  HANDLER(BitBtn1Click);
  HANDLER(ReturnKeyDown);
}

void TfSyssetBaseClass::FormShow() { LoadConfigOptions(*PageControl1); }

void TfSyssetBaseClass::BitBtn1Click() {
  // If saving throws, the guard sets the result to mrNone and the dialog stays open; Dismiss lifts
  // that once everything is saved.
  ScopeExit stay_open([this] { SetModalResult(mrNone); });
  SaveConfigOptions(*PageControl1);
  stay_open.Dismiss();
}

void TfSyssetBaseClass::ReturnKeyDown(TObject* sender, int& key, TShiftState) {
  if (key == Qt::Key_Return) SelectNext(dynamic_cast<TWinControl*>(sender));
}

PELMORA_PUBLISH(TfPMCSet) { DEFINITION("options_dialog"); }

}  // namespace pelmora
