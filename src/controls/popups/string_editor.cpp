#include "controls/popups/string_editor.h"

#include "platform/ui/edit.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfrmkvStringEditor) { DEFINITION("long_text_editor"); }

bool TkvStringProperty::Handles(const QString& property) {
  static const QStringList properties = {"Script",         "InitDataScript", "AfterSaveScript",
                                         "AfterSetScript", "TagStr1",        "TagStr2"};
  return properties.contains(property, Qt::CaseInsensitive);
}

bool TkvStringProperty::Edit(TObject& object, const QString& property) {
  const auto editor = CreateOwned<TfrmkvStringEditor>();
  editor->Memo1->SetText(GetPropertyText(object, property));
  if (editor->ShowModal() != mrOk) return false;
  SetPropertyText(object, property, editor->Memo1->Text());
  return true;
}

}  // namespace pelmora
