// The tool window that checks all BOMs for cycles, which its users call 死锁.
#pragma once

#include "platform/ui/edit.h"
#include "platform/ui/form.h"

namespace pelmora {

class TfrmDctBom : public TForm {
  PELMORA_CLASS(TfrmDctBom, TForm);

 public:
  COMPONENT(TMemo, meoLine);
  COMPONENT(TControl, stsProgress);
  COMPONENT(TControl, stsLastCycle);

 private:
  void btnStartClick();
  void btnExitClick() { Close(); }
  void FormClose(TObject*, TCloseAction& action) { action = caFree; }
};

}  // namespace pelmora
