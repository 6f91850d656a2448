// The properties of a kind of document, kept in its attribute file, and the remarks that a new document starts with.

#include "controls/data/form_attributes.h"
#include "docbase/document_form.h"
#include "frame/binding/list_attributes.h"
#include "frame/windows/panel_popup.h"

namespace pelmora {

void TfdCustomBaseClass::aAttribleExecute() {
  if (panelAttrible->ControlCount() <= 1) return;
  const QString remarks = BeiZhu->Text();
  const std::pair marks(modified_, remarks_edited_);
  if (ShowPanelInPopup(*panelAttrible, this, "单据属性") == mrOk) return;
  ApplyFormAttributes();
  // The template, typed in or put back, has passed its text on to the document.
  BeiZhu->SetText(remarks);
  std::tie(modified_, remarks_edited_) = marks;
}

void TfdCustomBaseClass::SaveFormAttributes() { SaveControlsToFormAttr(*panelAttrible, *FormAttr); }
void TfdCustomBaseClass::ApplyFormAttributes() { FormAttr->LoadAttr(); }

void TfdCustomBaseClass::FormAttrSetAttrEvent(TObject*, TComponent* component, const QString& attribute,
                                              const QString& value, bool& handled) {
  handled = ApplyListAttribute(component, attribute, value);
}

void TfdCustomBaseClass::BeiZhuChange() {
  SetModified();
  remarks_edited_ |= chkattrBZ->Checked();
}

void TfdCustomBaseClass::meoattrBZChange() {
  if (chkattrBZ->Checked()) BeiZhu->SetText(meoattrBZ->Text());
}

void TfdCustomBaseClass::BeiZhuDataSave() {
  if (!remarks_edited_) return;
  meoattrBZ->SetText(BeiZhu->Text());
  remarks_edited_ = false;
  SaveFormAttributes();
}

}  // namespace pelmora
