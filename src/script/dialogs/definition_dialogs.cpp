// The dialogs for the variables of a TScriptVars, with their expressions and data fields.
#include "platform/core/scope_guards.h"
#include "platform/db/data_set.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_view.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"
#include "script/dialogs/dialog_parts.h"
#include "script/dialogs/dialogs.h"
#include "script/errors.h"
#include "script/objects/component_lookup.h"
#include "script/text_utilities.h"
#include "script/variables.h"

namespace pelmora {
namespace {

using enum TVarValueType;

// A TStringList does the sorting, so `names` itself stays as it was.
QStringList Sorted(const QStringList& names) {
  TStringList list(names);
  list.Sort();
  return list.Lines();
}

/// Those of the owner first, then those of the data modules.
QStringList DataSourcePaths(TComponent* owner) {
  // The owner may be a data module itself. Taking it out before it goes to the front keeps its
  // sources from being listed twice. Without an owner just the data modules remain.
  std::vector<TComponent*> places = DataModules();
  std::erase(places, owner);
  if (owner) places.insert(places.begin(), owner);
  QStringList paths;
  for (const TComponent* place : places) {
    QStringList here;
    // Sorting goes place by place, so the owner's sources stay ahead of the others whatever their
    // names are.
    for (const TComponent* component : place->Components())
      if (dynamic_cast<const TDataSource*>(component)) here += ComponentPath(owner, component);
    paths += Sorted(here);
  }
  return paths;
}

// Empty without a source, and also for a source that has no data set yet.
QStringList FieldNames(const TDataSource* source) {
  if (!source || !source->DataSet()) return {};
  QStringList names;
  for (const Field& field : source->DataSet()->Data().Fields()) names += field.FieldName();
  return Sorted(names);
}

// Edits one variable of the copy. It is also the scope in which CheckEntry compiles the entered
// expression: variables come from the copy, so one added or renamed in this session can already be
// used, while functions and the user library come from the edited component. ProvideUndefVars
// stays null, so an unknown name is refused as a syntax error.
class TNewVarDlg1 : public TEntryDialog, private ScriptScope {
  PELMORA_CLASS(TNewVarDlg1, TEntryDialog);

 public:
  /// `variable` is one of `copy`; without it one is added.
  TNewVarDlg1(TVarsList& copy, TScriptVars& edited, TVariable* variable)
      : copy_(copy), edited_(edited), variable_(variable) {}

  void Run() {
    // Both boxes get their paths before ShowVariable chooses among them, since ChosenIn accepts
    // only a box with a selected item.
    for (TComboBox* sources : {DataSourceBox.get(), ResultSourceBox.get()})
      sources->Items().Assign(DataSourcePaths(edited_.Owner()));
    if (variable_) ShowVariable(*variable_);
    // CheckEntry has already passed when ShowModal answers mrOk. A new variable is created only
    // then, so leaving the dialog any other way adds nothing to the copy.
    if (ShowModal() == mrOk) Store(variable_ ? *variable_ : copy_.CreateVariable(NameEdit->Text()));
  }

 private:
  TComponent* GetHost() const override { return &edited_; }
  TVarsList* ProvideVarsList() override { return &copy_; }
  TScriptRegFuncs* ProvideRegFuncs() override { return edited_.RegFuncs(); }
  TScriptUserLib* ProvideUserLib() override { return edited_.UserLib(); }

  void ShowVariable(TVariable& variable) {
    NameEdit->SetText(variable.VarName());
    DescrEdit->SetText(variable.Descr);
    ValueEdit->SetText(ValueText(variable));
    ExpressionEdit->SetText(variable.GetExpression());
    ShowBinding(*DataSourceBox, *DataFieldBox, variable.DataSource(), variable.DataField());
    ShowBinding(*ResultSourceBox, *ResultFieldBox, variable.ResultSource(), variable.ResultField());
    SaveResultBox->SetChecked(variable.SaveResult());
    // Last, because the change handlers select a type too. Whatever they select while the controls
    // are filled gives way to the variable's own type.
    Select(variable.ValueType());
  }

  // Shows one pair of source and field. It serves both the field that a variable reads and the one
  // that takes its result.
  void ShowBinding(TComboBox& sources, TComboBox& fields, const TDataSource* source, const QString& field) {
    sources.SetText(ComponentPath(edited_.Owner(), source));
    fields.Items().Assign(FieldNames(source));
    // A closed data set lists no fields; the variable must not lose its own for that.
    if (!field.isEmpty() && fields.Items().IndexOf(field) < 0) fields.Items().Add(field);
    fields.SetItemIndex(fields.Items().IndexOf(field));
  }

  // Null unless an item of the box is selected, so text that matches no path counts as no source.
  // The path is resolved from the same owner that ComponentPath started from.
  TDataSource* ChosenIn(const TComboBox& sources) const {
    if (sources.ItemIndex() < 0) return nullptr;
    return dynamic_cast<TDataSource*>(FindRTTComp(edited_.Owner(), sources.Text()));
  }

  // Runs while the dialog is still open, so whatever raises here keeps it open with the entry
  // intact.
  void CheckEntry() override {
    CheckName(NameEdit->Text());
    const TVariable* namesake = copy_.FindVariable(NameEdit->Text());
    // Finding the edited variable itself is fine: its name may stay as it is.
    if (namesake && namesake != variable_) throw EBadName(_msgDuplicateIdent);
    // A temporary evaluator compiles the text, because SetSourceStr raises on a source that fails.
    // The variable is not touched before Store.
    TEvalObj expression(*this);
    expression.SetSourceStr(ExpressionEdit->Text());
    // Only an existing variable can be part of a circle. While X is being added, the copy holds no
    // X, so an expression X + 1 already fails as an unknown name.
    if (variable_ && ValueTypeGroup->ItemIndex() == int(vvExpression)) variable_->RefuseCircle(expression);
  }

  // The old expression is cleared first and the new one set last, so it never stands beside
  // half-changed settings, and the new text meets the final name, sources and type.
  void Store(TVariable& variable) {
    variable.SetVarName(NameEdit->Text());
    variable.Descr = DescrEdit->Text();
    variable.SetExpression({});
    variable.SetDataSource(ChosenIn(*DataSourceBox));
    variable.SetDataField(DataFieldBox->Text());
    variable.SetResultSource(ChosenIn(*ResultSourceBox));
    variable.SetResultField(ResultFieldBox->Text());
    // The radio buttons must stand in the order of TVarValueType, since the index is cast to the
    // type here and back again in Select.
    variable.SetValueType(TVarValueType(ValueTypeGroup->ItemIndex()));
    // For the other types ValueEdit shows a computed result, which must not be stored as a value.
    if (variable.ValueType() == vvValue) variable.SetValue(TextToValue(ValueEdit->Text()));
    variable.SetSaveResult(SaveResultBox->Checked());
    variable.SetExpression(ExpressionEdit->Text());
  }

  void Select(TVarValueType type) { ValueTypeGroup->SetItemIndex(int(type)); }
  // Typing in a box also chooses the type that the box belongs to, so the user need not set the
  // radio button as well.
  void ValueChange() { Select(vvValue); }
  void ExpressionChange() { Select(vvExpression); }
  void DataFieldChange() { Select(vvDBField); }

  // Offers the fields of the new source. Without a source there is no field to read, so the type
  // falls back to a plain value.
  void DataSourceChange() {
    DataFieldBox->Items().Assign(FieldNames(ChosenIn(*DataSourceBox)));
    Select(ChosenIn(*DataSourceBox) ? vvDBField : vvValue);
  }

  // Leaves the type alone, since where a result is saved does not decide where the value comes
  // from.
  void ResultSourceChange() { ResultFieldBox->Items().Assign(FieldNames(ChosenIn(*ResultSourceBox))); }

  COMPONENT(TEdit, NameEdit);
  COMPONENT(TEdit, DescrEdit);
  COMPONENT(TRadioGroup, ValueTypeGroup);
  COMPONENT(TEdit, ValueEdit);
  COMPONENT(TComboBox, DataSourceBox);
  COMPONENT(TComboBox, DataFieldBox);
  COMPONENT(TEdit, ExpressionEdit);
  COMPONENT(TCheckBox, SaveResultBox);
  COMPONENT(TComboBox, ResultSourceBox);
  COMPONENT(TComboBox, ResultFieldBox);
  TVarsList& copy_;
  TScriptVars& edited_;
  // Null while a variable is being added.
  TVariable* variable_;
};

PELMORA_PUBLISH(TNewVarDlg1) {
  DEFINITION("script_definition");
  HANDLER(ValueChange);
  HANDLER(ExpressionChange);
  HANDLER(DataFieldChange);
  HANDLER(DataSourceChange);
  HANDLER(ResultSourceChange);
}

// Works on a copy of the variables in a TScriptVars of its own. Additions, edits and deletions
// stay there until EditVariableDefinitions hands the copy over.
class TExtVarsEditDlg1 : public TForm {
  PELMORA_CLASS(TExtVarsEditDlg1, TForm);

 public:
  explicit TExtVarsEditDlg1(TScriptVars& edited) : edited_(edited) {
    // The functions and the user library go in before the variables, so that they are in place
    // when the expressions arrive.
    own_vars_->SetRegFuncs(edited.RegFuncs());
    own_vars_->SetUserLib(edited.UserLib());
    GetVarsList().Dedicate(edited.VarsList);
  }

  TVarsList& GetVarsList() { return own_vars_->VarsList; }

 private:
  // The row number serves as the index into the list. That holds because FillList adds the rows in
  // list order, so neither may be sorted alone.
  TVariable& Selected() {
    if (ListBox1->ItemIndex() < 0) throw EMathParserError(_msgNoSelection);
    return GetVarsList()[ListBox1->ItemIndex()];
  }

  void FillList() {
    QList<QStringList> rows;
    for (int i = 0; i < GetVarsList().Count(); ++i) {
      TVariable& variable = GetVarsList()[i];
      rows += QStringList{variable.VarName(), variable.Descr, ValueText(variable)};
    }
    ShowRows(*ListBox1, rows);
  }

  void EditVariable(TVariable* variable) {
    // The guard refills the list even when Run raises, for instance from Store, so the rows show
    // what the copy then holds.
    const ScopeExit refill([this] { FillList(); });
    CreateOwned<TNewVarDlg1>(GetVarsList(), edited_, variable)->Run();
  }

  void AddClick() { EditVariable(nullptr); }
  void EditClick() { EditVariable(&Selected()); }

  void DeleteClick() {
    if (!ConfirmDeletingVariable(*ListBox1)) return;
    const QString name = Selected().VarName();
    // The links are looked up in the live list, by name. A variable that exists in the copy alone
    // has no counterpart there and is deleted without this check.
    if (const TVariable* live = edited_.VarsList.FindVariable(name); live && live->Link.HasExtLinks()) {
      MessageDlg("Variable is referenced by another expression, so you can't delete it!", mtError, {mbOK});
      return;
    }
    GetVarsList().DeleteVariable(name);
    FillList();
  }

  COMPONENT(TListView, ListBox1);
  TScriptVars& edited_;
  const Owned<TScriptVars> own_vars_ = CreateOwned<TScriptVars>();
};

PELMORA_PUBLISH(TExtVarsEditDlg1) {
  DEFINITION("script_definition_list");
  HANDLER(FillList);
  HANDLER(AddClick);
  HANDLER(EditClick);
  HANDLER(DeleteClick);
}

}  // namespace

// The list belongs to the dialog, which is destroyed on return, so `take` must copy what it wants
// to keep. Without OK it is not called.
void EditVariableDefinitions(TScriptVars& variables, const TakeVariables& take) {
  const auto dialog = Prepare<TExtVarsEditDlg1>(variables);
  if (dialog->ShowModal() == mrOk) take(dialog->GetVarsList());
}

}  // namespace pelmora
