/*
 * Keeps variables in a vector ordered by CompareText and finds them by binary search. Insert and
 * Take pass a variable's ownership in and out as a unique_ptr, and renaming or moving a variable
 * is built on the two. Since just the pointers shift inside the vector, a TVariable reference
 * stays good until its variable is destroyed. TScriptVars holds one such list, refills it from a
 * file, and cuts the variables' expressions off from a function component or user library that is
 * replaced.
 */
#include "script/variables.h"

#include <algorithm>

#include "platform/core/gbk.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/error_boundary.h"
#include "platform/ui/publish.h"
#include "script/dialogs/dialogs.h"
#include "script/errors.h"
#include "script/function_registry.h"
#include "script/text_utilities.h"
#include "script/user_library.h"

namespace pelmora {

// Gives the first place whose name is not below `name`: among "a" and "c", "b" gets the place of
// "c", and "d" gets end(). It is right only while the vector is sorted.
TVarsList::Variables::const_iterator TVarsList::PlaceOf(const QString& name) const {
  return std::ranges::partition_point(variables_,
                                      [&](const auto& variable) { return CompareText(variable->VarName(), name) < 0; });
}

TVariable* TVarsList::FindVariable(const QString& name) const {
  const auto place = PlaceOf(name);
  return place != variables_.end() && SameText((*place)->VarName(), name) ? place->get() : nullptr;
}

// Does not look for duplicates, so callers make sure that the name is free.
TVariable& TVarsList::Insert(std::unique_ptr<TVariable> variable) {
  const auto place = PlaceOf(variable->VarName());
  return **variables_.insert(place, std::move(variable));
}

// Searches by address because Rename has already changed the name, which leaves the order broken
// at that spot. The variable must be in this list.
std::unique_ptr<TVariable> TVarsList::Take(const TVariable& variable) {
  const auto place = std::ranges::find(variables_, &variable, &std::unique_ptr<TVariable>::get);
  std::unique_ptr<TVariable> taken = std::move(*place);
  variables_.erase(place);
  return taken;
}

// The new name is set before Insert, which sorts by it. Take has finished by then, so the search
// runs over a vector that is in order again.
void TVarsList::Rename(TVariable& variable, const QString& name) {
  if (FindVariable(name)) throw EBadName(_msgDuplicateIdent);
  variable.name_ = name;
  Insert(Take(variable));
}

// An existing variable comes back as it is, and `description` is then ignored.
TVariable& TVarsList::CreateVariable(const QString& name, const QString& description) {
  if (TVariable* existing = FindVariable(name)) return *existing;
  TVariable& variable = Insert(std::make_unique<TVariable>(*this, name));
  variable.Descr = description;
  return variable;
}

void TVarsList::AddVariable(TVariable& variable) {
  if (variable.list_ == this) return;
  std::unique_ptr<TVariable> taken = variable.list_->Take(variable);
  const auto is_taken = [&](const QString& name) { return FindVariable(name) != nullptr; };
  // The name is tested against this list, which does not hold the variable yet.
  if (is_taken(variable.name_)) variable.name_ = FirstFreeName({}, variable.name_, "TVariable", is_taken);
  variable.list_ = this;
  Insert(std::move(taken));
  variable.Link.RemoveLinks();
  if (variable.eval_) variable.eval_->InvalidateOperation();
  variable.Invalidate();
}

void TVarsList::DeleteVariable(const QString& name) {
  if (const TVariable* variable = FindVariable(name)) Take(*variable);
}

void TVarsList::Clear() {
  // Out of the list first: those who hear of a variable's end may look at the list.
  while (!variables_.empty()) {
    const std::unique_ptr<TVariable> last = std::move(variables_.back());
    variables_.pop_back();
  }
}

Variant TVarsList::GetVar(const QString& name) const {
  TVariable* variable = FindVariable(name);
  return variable ? variable->GetValue() : Variant::Null();
}

TVariable& TVarsList::SetVar(const QString& name, const Variant& value) {
  // Checked before anything is made, so a refused name leaves no variable behind.
  if (!FindVariable(name)) RequireUsableName(name, " !");
  TVariable& variable = CreateVariable(name);
  variable.SetValue(value);
  return variable;
}

// Variables found in both lists are changed in place, so references to them stay good. When a name
// is refused midway, those already handled stay changed and `resume` still ends the update.
void TVarsList::SetVariables(const TVarsList& source) {
  BeginUpdate();
  const ScopeExit resume([this] { EndUpdate(); });
  for (const auto& given : source.variables_) {
    if (!FindVariable(given->VarName())) RequireUsableName(given->VarName());
    CreateVariable(given->VarName()).AssignDefinition(*given);
  }
  // Counts down because Take closes the gap: the indexes still to come do not shift.
  for (int i = Count() - 1; i >= 0; --i)
    if (!source.FindVariable(variables_[i]->VarName())) Take(*variables_[i]);
}

void TVarsList::Dedicate(const TVarsList& source) {
  // Set first, so that Host() already gives the source's host while definitions are copied.
  dedicated_to_ = source.Host();
  SetVariables(source);
}

void TVarsList::ValidateVariables() {
  // Goes by index and asks Count() anew each time, which holds even if the list changes during a
  // Validate.
  for (int i = 0; i < Count(); ++i) variables_[i]->Validate();
}

void TVarsList::InvalidateVariables() {
  for (const auto& variable : variables_) variable->Invalidate();
}

void TVarsList::EndUpdate() {
  // Held at 0, so a surplus EndUpdate cannot keep UpdateEnabled false.
  update_count_ = std::max(update_count_ - 1, 0);
  InvalidateVariables();
}

TComponent* TVarsList::Host() const { return dedicated_to_ ? dedicated_to_.get() : VarColl; }

PELMORA_PUBLISH(TScriptVars) {
  PROPERTY(IniFile);
  PROPERTY(UserLib);
  PROPERTY(RegFuncs);
}

void TScriptVars::SetRegFuncs(TScriptRegFuncs* functions) {
  if (functions != functions_) DisconnectFrom(std::exchange(functions_, functions).get());
}

void TScriptVars::SetUserLib(TScriptUserLib* library) {
  if (library != library_) DisconnectFrom(std::exchange(library_, library).get());
}

void TScriptVars::DisconnectFrom(const TComponent* component) {
  for (int i = 0; i < VarsList.Count(); ++i)
    if (TEvalObj* expression = VarsList[i].eval_.get()) expression->DisconnectFrom(component);
}

void TScriptVars::SetIniFile(const QString& name) {
  // The same name again reads nothing. During loading the reading is left to Loaded.
  if (std::exchange(ini_file_, name) != name && !IsLoading() && !IsDesigning()) ReadVariablesFrom(name);
}

void TScriptVars::Loaded() {
  if (!IsDesigning()) Guarded([this] { ReadVariablesFrom(ini_file_); });
}

void TScriptVars::EditVariables() {
  EditVariableDefinitions(*this, [this](const TVarsList& edited) { VarsList.SetVariables(edited); });
}

}  // namespace pelmora
