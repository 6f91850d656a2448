// The dialogs for the names and values of a parser's own variables.
#include "platform/ui/edit.h"
#include "platform/ui/list_view.h"
#include "platform/ui/publish.h"
#include "script/dialogs/dialog_parts.h"
#include "script/dialogs/dialogs.h"
#include "script/errors.h"
#include "script/text_utilities.h"
#include "script/variables.h"

namespace pelmora {
namespace {

// Edits the name and value of one variable directly in the list it is given, which is the copy
// held by TVarsEditDlg.
class TEditVarDlg : public TEntryDialog {
  PELMORA_CLASS(TEditVarDlg, TEntryDialog);

 public:
  /// Without a variable it adds one.
  TEditVarDlg(TVarsList& list, TVariable* variable) : list_(list), variable_(variable) {}

  void Run() {
    SetCaption(variable_ ? "Edit variable" : "Add variable");
    if (variable_) {
      Edit1->SetText(variable_->VarName());
      Edit2->SetText(ValueText(*variable_));
    }
    if (ShowModal() != mrOk) return;
    // Renaming comes first because SetVar finds its variable by name. When A becomes B with the
    // value 5, SetVar must already meet a B, or the value would miss the edited variable. For a
    // new variable SetVar is the only step.
    if (variable_) variable_->SetVarName(Edit1->Text());
    list_.SetVar(Edit1->Text(), TextToValue(Edit2->Text()));
  }

 private:
  void CheckEntry() override {
    CheckName(Edit1->Text());
    const TVariable* namesake = list_.FindVariable(Edit1->Text());
    // The variable may keep its own name; only another one with that name is refused.
    if (namesake && namesake != variable_) throw EBadName(_msgDuplicateIdent);
  }

  void Edit2KeyPress(TObject*, QChar& key) {
    // Digits, the point and control characters such as Backspace, which lie below the blank, pass.
    // Any other key, such as a letter, is replaced by a null character.
    if (!IsDigit(key) && key != u'.' && key >= u' ') key = QChar();
  }

  COMPONENT(TEdit, Edit1);
  COMPONENT(TEdit, Edit2);
  TVarsList& list_;
  TVariable* variable_;
};

PELMORA_PUBLISH(TEditVarDlg) {
  DEFINITION("script_value");
  HANDLER(Edit2KeyPress);
}

class TVarsEditDlg : public TForm {
  PELMORA_CLASS(TVarsEditDlg, TForm);

 public:
  // Filled by EditVariableValues before the dialog is shown, and read by it after OK.
  TVarsList VarsList;

 private:
  // Rows follow the order of the list, since EditClick and DeleteClick use the row number as its
  // index.
  void FillList() {
    QList<QStringList> rows;
    for (int i = 0; i < VarsList.Count(); ++i) rows += QStringList{VarsList[i].VarName(), ValueText(VarsList[i])};
    ShowRows(*ListBox1, rows);
  }

  void EditVar(TVariable* variable) {
    CreateOwned<TEditVarDlg>(VarsList, variable)->Run();
    FillList();
  }

  void AddClick() { EditVar(nullptr); }

  void EditClick() {
    if (ListBox1->ItemIndex() >= 0) EditVar(&VarsList[ListBox1->ItemIndex()]);
  }

  void DeleteClick() {
    // Also answers false when nothing is selected, so the index used below is valid.
    if (!ConfirmDeletingVariable(*ListBox1)) return;
    VarsList.DeleteVariable(VarsList[ListBox1->ItemIndex()].VarName());
    FillList();
  }

  COMPONENT(TListView, ListBox1);
};

PELMORA_PUBLISH(TVarsEditDlg) {
  DEFINITION("script_value_list");
  HANDLER(FillList);
  HANDLER(AddClick);
  HANDLER(EditClick);
  HANDLER(DeleteClick);
}

}  // namespace

// `variables` is never changed here. The edits reach the caller through `take`, whose argument
// lives only as long as the dialog.
void EditVariableValues(const TVarsList& variables, const TakeVariables& take) {
  const auto dialog = Prepare<TVarsEditDlg>();
  dialog->VarsList.Dedicate(variables);
  if (dialog->ShowModal() == mrOk) take(dialog->VarsList);
}

}  // namespace pelmora
