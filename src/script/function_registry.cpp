/*
 * Owns the functions that scripts can call, in a map keyed by upper-case name. Additions by name
 * go through AddNewFuncObject, which refuses a taken name, and on to AddFuncObj, which stores the
 * object and sets its owner. Removal takes the entry out, clears the owner and drops the links, so
 * that callers compile again. Each group of built-in functions has one bit in switched_off_, and
 * flipping it adds or removes the rows of that group.
 */
#include "script/function_registry.h"

#include "platform/ui/error_boundary.h"
#include "platform/ui/publish.h"
#include "script/builtins/builtins.h"
#include "script/errors.h"
#include "script/event_function.h"
#include "script/objects/object_calls.h"
#include "script/objects/script_classes.h"
#include "script/text_utilities.h"

namespace pelmora {
namespace {

void RequireValidName(const QString& name) {
  if (!IsValidName(name)) throw EBadName(_msgInvalidIdent + ": " + name);
}

}  // namespace

PELMORA_PUBLISH(TScriptRegFuncs) {
  PROPERTY(DateFuncs);
  // The setter is SetExpLogFuncs, which does not follow the published name, so both accessors are
  // given by hand.
  publisher.Property(
      "ExpLogarithmFuncs", +[](Self& o) { return o.ExpLogarithmFuncs(); },
      [](Self& o, const bool& on) { o.SetExpLogFuncs(on); });
  PROPERTY(TrigonomFuncs);
  PROPERTY(DBFuncs);
  publisher.Property(
      "VariantAndStringFuncs", +[](Self& o) { return o.VariantAndStringFuncs(); },
      [](Self& o, const bool& on) { o.SetStringFuncs(on); });
  PROPERTY(ConvertFuncs);
  PROPERTY(FileFuncs);
  PROPERTY(SystemFuncs);
  PROPERTY(RegClasses);
}

TScriptRegFuncs::TScriptRegFuncs() {
  for (const BuiltIns& table : {CoreFunctions(), RunTimeFunctions(*this)})
    for (const BuiltIn& row : table) AddNewFuncObject(row.name, row.function, row.description, row.category);
  // All bits start at zero, which means every group counts as on. SetRegFuncType would therefore
  // return without adding anything, so the rows are added directly. The core functions are already
  // in the map, and rows that give way yield to them.
  for (size_t group = 0; group < switched_off_.size(); ++group) AddBuildInFuncs(FunctionGroup(group));
}

TScriptRegFuncs::~TScriptRegFuncs() { ClearAllFunctions(); }

TFuncObj* TScriptRegFuncs::FindFunction(const QString& name) const {
  const auto found = functions_.find(UpperCase(name));
  return found == functions_.end() ? nullptr : found->second.get();
}

std::vector<TFuncObj*> TScriptRegFuncs::FuncList() const {
  std::vector<TFuncObj*> list;
  for (const auto& [key, function] : functions_) list.push_back(function.get());
  return list;
}

TFuncObj& TScriptRegFuncs::AddFunction(const QString& name, ScriptFunction function, const QString& description,
                                       TFuncCategory category) {
  RequireValidName(name);
  return AddNewFuncObject(name, std::move(function), description, category);
}

void TScriptRegFuncs::AddStdFunction(const QString& name, ScriptFunction function, const QString& description,
                                     TFuncCategory category) {
  // Checked outside Guarded, so that this EBadName reaches the caller. A taken name or unsuitable
  // parameter types raise inside it.
  RequireValidName(name);
  Guarded([&] { AddNewFuncObject(name, std::move(function), description, category); });
}

TFuncObj& TScriptRegFuncs::CreateEventFuncObj(TComponent* owner, const QString& name, const QString& description,
                                              TFuncCategory category) {
  // Added without code first: a taken name raises before any component exists. The component's
  // constructor then installs a handler that returns 0.
  TFuncObj& function = AddNewFuncObject(name, {}, description, category);
  auto* component = Create<TScriptEventFunc>(owner, function);
  // Only the components of `owner` can make a candidate taken; without an owner the first
  // candidate is free.
  component->SetName(FirstFreeName(Name(), name, component->ClassName(),
                                   [&](const QString& candidate) { return owner && owner->FindComponent(candidate); }));
  return function;
}

TFuncObj& TScriptRegFuncs::AddFuncObj(std::unique_ptr<TFuncObj> function) {
  const auto is_taken = [&](const QString& name) { return FindFunction(name) != nullptr; };
  // Renamed while owner_ is still null, so that SetFuncName does not call Rekey for an entry that
  // is not in the map yet.
  if (is_taken(function->FuncName()))
    function->SetFuncName(FirstFreeName({}, function->FuncName(), "TFuncObj", is_taken));
  function->owner_ = this;
  const QString key = UpperCase(function->FuncName());
  return *(functions_[key] = std::move(function));
}

// A function of another registry is left alone and gives null. Otherwise the caller receives
// ownership, and dropping the result destroys the function.
std::unique_ptr<TFuncObj> TScriptRegFuncs::RemoveFuncObj(TFuncObj& function) {
  if (function.owner_ != this) return nullptr;
  // Taken out of the map before the links are dropped, so that a caller told to compile again no
  // longer finds the function here.
  std::unique_ptr<TFuncObj> removed = std::move(functions_.extract(UpperCase(function.FuncName())).mapped());
  removed->owner_ = nullptr;
  removed->Link.RemoveLinks();
  return removed;
}

void TScriptRegFuncs::ClearFunction(const QString& name) {
  if (TFuncObj* function = FindFunction(name)) RemoveFuncObj(*function);
}

void TScriptRegFuncs::ClearAllFunctions() {
  while (!functions_.empty()) RemoveFuncObj(*functions_.begin()->second);
}

void TScriptRegFuncs::SetRegClasses(TScriptRegClasses* classes) {
  if (classes == classes_) return;
  classes_ = classes;
  // Whether a member is a constructor was decided by the old registry.
  for (const char* name : {"ExecObjMethod", "CreateObject"})
    if (TFuncObj* function = FindFunction(name)) function->Link.RemoveLinks();
}

void TScriptRegFuncs::SetRegFuncType(FunctionGroup group, bool on) {
  // Switching on a group that is already on would otherwise raise EBadName for the names it added
  // before.
  if (on == HasGroup(group)) return;
  switched_off_[size_t(group)] = !on;
  on ? AddBuildInFuncs(group) : RemoveBuildInFuncs(group);
}

// A row marked gives_way is skipped when its name is taken; for any other row a taken name raises
// EBadName.
void TScriptRegFuncs::AddBuildInFuncs(FunctionGroup group) {
  for (const BuiltIn& row : FunctionsOf(group))
    if (!row.gives_way || !FindFunction(row.name))
      AddNewFuncObject(row.name, row.function, row.description, row.category);
}

void TScriptRegFuncs::RemoveBuildInFuncs(FunctionGroup group) {
  for (const BuiltIn& row : FunctionsOf(group)) ClearFunction(row.name);
}

void TScriptRegFuncs::RequireFreeName(const QString& name) const {
  if (FindFunction(name)) throw EBadName(_msgDuplicateIdent + ". Registered function: " + name);
}

TFuncObj& TScriptRegFuncs::AddNewFuncObject(const QString& name, ScriptFunction function, const QString& description,
                                            TFuncCategory category) {
  // Without this check AddFuncObj would settle a clash by renaming the new function instead of
  // refusing it.
  RequireFreeName(name);
  TFuncObj& added = AddFuncObj(std::make_unique<TFuncObj>(name, std::move(function)));
  added.Descr = description;
  added.Category = category;
  return added;
}

void TScriptRegFuncs::Rekey(const QString& old_name, const QString& new_name) {
  // Raises before the entry is extracted, so the map stays whole on a refusal.
  RequireFreeName(new_name);
  // SetFuncName calls this before it changes name_, so the entry is still under the old key.
  // Moving the map node keeps the TFuncObj at its address, and pointers to it stay valid.
  auto entry = functions_.extract(UpperCase(old_name));
  entry.key() = UpperCase(new_name);
  functions_.insert(std::move(entry));
}

}  // namespace pelmora
