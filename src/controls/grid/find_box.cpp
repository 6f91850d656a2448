/*
 * Asks for a search text and whether containing it is enough, in a small modal form. FindBox()
 * builds the form anew for each call, fills it from its arguments and reads them back only after
 * OK. Nothing is remembered here between calls; the caller's variables carry the last search over
 * to the next.
 */
#include "controls/grid/find_box.h"

#include "controls/library_texts.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

class TfrmFindBox : public TForm {
  PELMORA_CLASS(TfrmFindBox, TForm);

 public:
  COMPONENT(TLabel, lblHint);
  COMPONENT(TEdit, Edit1);
  COMPONENT(TCheckBox, chkContain);
  COMPONENT(TButton, BtnOK);
  COMPONENT(TButton, BtnCancel);

 protected:
  void Construct() override {
    TForm::Construct();
    // The texts are given in simplified Chinese, traditional Chinese and English, in that order.
    SetCaption(InLibraryLanguage("查找", "查找", "Find"));
    lblHint->SetCaption(InLibraryLanguage("输入要查找的字串", "輸入要查找的字串", "Enter key value"));
    chkContain->SetCaption(InLibraryLanguage("包含即可", "包含即可", "Contain"));
    BtnOK->SetCaption(InLibraryLanguage("确定", "確定", "OK"));
    BtnCancel->SetCaption(InLibraryLanguage("取消", "取消", "Cancel"));
  }
};

PELMORA_PUBLISH(TfrmFindBox) { DEFINITION("find_box"); }

}  // namespace

bool FindBox(QString& text, bool& contains) {
  const Owned<TfrmFindBox> box = CreateOwned<TfrmFindBox>();
  box->Edit1->SetText(text);
  box->chkContain->SetChecked(contains);
  // Any other way of closing leaves both arguments as they were, so TkvGrid::FindNext() goes on
  // with the earlier text.
  if (box->ShowModal() != mrOk) return false;
  text = box->Edit1->Text();
  contains = box->chkContain->Checked();
  return true;
}

}  // namespace pelmora
