// The dialogs that edit options. Each bound control on their pages edits the CONFIG row of its field name.
#pragma once

#include "platform/ui/form.h"

namespace pelmora {

class TPageControl;

class TfSyssetBaseClass : public TForm {
  PELMORA_CLASS(TfSyssetBaseClass, TForm);

 private:
  void FormShow();
  void BitBtn1Click();
  /// For the edits of derived forms: Enter moves on.
  void ReturnKeyDown(TObject* sender, int& key, TShiftState shift);

  COMPONENT(TPageControl, PageControl1);
};

class TfPMCSet : public TfSyssetBaseClass {
  PELMORA_CLASS(TfPMCSet, TfSyssetBaseClass);
};

}  // namespace pelmora
