/*
 * Fills an unseen document form through its named controls and saves it through the form's own
 * checks. Start must come first, since it creates the form that the other methods work on; later
 * calls reuse that form for the next document. Controls are found by name and type at run time,
 * and one that is not found raises.
 */
#include "planning/analysis/draft_document.h"

#include "controls/edits/combo_box.h"
#include "frame/data/queries.h"
#include "frame/text/conversions.h"
#include "frame/windows/openers.h"
#include "platform/core/number_text.h"
#include "platform/ui/class_registry.h"

namespace pelmora {

const TClass& DocumentClass(const QString& class_name) {
  if (const TClass* found = FindClass(class_name)) return *found;
  throw Exception("无法加载此功能模块" + class_name);
}

bool DraftDocument::Start() {
  if (!form_) {
    // Not through OpenHiddenBill, which waives the right to the kind of document.
    form_.reset(&dynamic_cast<TfdCustomBaseClass&>(*CreateFormWithTag(DocumentClass(class_name_), 0)));
    form_->EnsureShown();
  } else if (!form_->IsRefused()) {
    form_->NewBill(NewBillPurpose::kEntry);
  }
  return !form_->IsRefused();
}

template <class Control>
Control& DraftDocument::Named(const QString& name) const {
  if (auto* control = form_->FindComponent<Control>(name)) return *control;
  throw Exception(class_name_ + " 没有控件 " + name);
}

void DraftDocument::Set(const QString& control, const QString& text) { Named<TkvCustomEdit>(control).SetText(text); }

bool DraftDocument::Enter(const QString& control, const QString& text) {
  auto& box = Named<TkvCustomComboBox>(control);
  box.SetNewText(text);
  // A non-empty text that leaves the box empty was turned down; an empty text is accepted if the
  // box ends up empty.
  return box.Text().isEmpty() == text.isEmpty();
}

void DraftDocument::SetDate(const QString& control, TDateTime date) {
  Named<TkvCustomPopupCalendar>(control).SetDateTime(date);
}

void DraftDocument::SetSource(const QString& order) {
  Set("cbxLYLX", "订单");
  Set("cbxLYD", order);
}

void DraftDocument::NumberAfter(const QString& stem, int& sequence) {
  const TCDBBillInfo2& kind = *form_->FILEINFO;
  QString number;
  // With stem "S", `sequence` 0 and "S-01" already stored, this settles on "S-02" and leaves
  // `sequence` at 2.
  do {
    number = stem + u'-' + PadLeftChar(IntToStr(++sequence), 2, u'0');
  } while (CheckRecordExists(kind.TableName(), kind.KeyFieldName(), number) == RecordCheck::kExists);
  form_->DanJiHao->SetText(number);
}

QString DraftDocument::Save() {
  form_->SetModified();
  return form_->CheckSaveBill(SaveMode::kAtOnce) == SaveResult::kDone ? form_->StoredNumber() : QString();
}

}  // namespace pelmora
