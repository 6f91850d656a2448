// The properties of a kind of document, kept in its attribute file, and the remarks that a new document starts with.

#include "controls/data/form_attributes.h"
#include "docbase/document_form.h"
#include "frame/binding/lists.h"
#include "frame/windows/panel_popup.h"
#include "platform/core/text.h"
#include "platform/ui/list_box.h"

namespace pelmora {

void TfdCustomBaseClass::aAttribleExecute() {
  if (panelAttrible->ControlCount() <= 1) return;
  if (ShowPanelInPopup(*panelAttrible, this, "单据属性") != mrOk) ApplyFormAttributes();
}

void TfdCustomBaseClass::SaveFormAttributes() { SaveControlsToFormAttr(*panelAttrible, *FormAttr); }
void TfdCustomBaseClass::ApplyFormAttributes() { FormAttr->LoadAttr(); }

void TfdCustomBaseClass::FormAttrSetAttrEvent(TObject*, TComponent* component, const QString& attribute,
                                              const QString& value, bool& handled) {
  if (auto* list = dynamic_cast<TCheckListBox*>(component)) {
    SetCheckListFromText(*list, value, ",");
    handled = true;
    return;
  }
  const QString kColumnValues = "colslist";
  auto* grid = dynamic_cast<TkvGrid*>(component);
  const QString header = attribute.startsWith(kColumnValues) ? Trim(attribute.sliced(kColumnValues.size())) : QString();
  handled = grid && !header.isEmpty() && grid->FindColumn(header) >= 0;
  if (!handled) return;
  const QStringList items = SplitCommaText(value).mid(0, grid->RowCount() - 1);
  for (int i = 0; i < items.size(); ++i) grid->SetNewCell(header, i + 1, items[i]);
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
