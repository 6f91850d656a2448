// The dialog in which a designer edits a script or another long text property.
#pragma once

#include "platform/ui/form.h"

namespace pelmora {

class TMemo;

class TfrmkvStringEditor : public TForm {
  PELMORA_CLASS(TfrmkvStringEditor, TForm);

 public:
  COMPONENT(TMemo, Memo1);
};

/// For a property inspector: the grid's properties that get this dialog.
class TkvStringProperty {
 public:
  static bool Handles(const QString& property);
  /// False, changing nothing, when the user cancels.
  static bool Edit(TObject& object, const QString& property);
};

}  // namespace pelmora
