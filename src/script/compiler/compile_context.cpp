/*
 * Settles what a name in a script stands for and hands the compiler raw pointers to the cells that
 * hold the values. The grammar first puts its questions through the const methods, which create no
 * variables and add no links. The chain builder then calls the others, which may create variables,
 * link the evaluator to what it uses and store shared values in the script. These rely on the
 * earlier answers: OperandPointer and UseUserFunction do not check again that the name was
 * accepted.
 */
#include "script/compiler/compile_context.h"

#include <algorithm>

#include "platform/core/number_text.h"
#include "script/errors.h"
#include "script/evaluator.h"
#include "script/function_registry.h"
#include "script/objects/component_lookup.h"
#include "script/objects/script_classes.h"
#include "script/text_utilities.h"
#include "script/user_library.h"
#include "script/variables.h"

namespace pelmora {
namespace {

// Argument numbers run from 0 to 65535. ArgCell grows its list up to the number it is given, so
// without the bound "%2000000000" would ask for two billion cells.
constexpr int kMostArguments = 65'536;

/// The number of "%2".
std::optional<int> ArgumentIndex(QStringView text) {
  if (!text.startsWith(u'%') || !std::all_of(text.begin() + 1, text.end(), IsDigit)) return {};
  const auto index = TryStrToInt(text.sliced(1));
  return index && *index < kMostArguments ? index : std::nullopt;
}

Variant* ArgCell(CompiledScript& script, int index) {
  // In a new script the first use of "%2" makes cells 0 to 2, all zero. Operations keep the
  // returned pointers, so ArgCells must leave its elements in place when it grows.
  if (index >= int(script.ArgCells.size())) script.ArgCells.resize(index + 1, 0);
  return &script.ArgCells[index];
}

Variant* CellOf(CompiledScript& script, TVariable& variable) {
  // The script keeps its own share of the value, so the raw pointer stays good for as long as this
  // entry does.
  script.VariableCells.push_back(variable.SharedValue());
  return script.VariableCells.back().get();
}

TVariable* Find(const TVarsList* list, const QString& name) { return list ? list->FindVariable(name) : nullptr; }

TVariable& CreateZero(TVarsList& list, const QString& name) {
  TVariable& variable = list.CreateVariable(name);
  variable.SetValue(0);
  return variable;
}

/// The component from which the names of components are looked up.
TComponent* NamingOwner(const TExprLink& link) {
  const TComponent* host = link.Owner.GetHost();
  return host ? host->Owner() : nullptr;
}

const TScriptRegClasses* ClassesOf(const TScriptRegFuncs* functions) {
  return functions ? functions->RegClasses() : nullptr;
}

}  // namespace

bool TCompileContext::IsIdentifier(QStringView text) const {
  if (!IsValidName(text)) return ArgumentIndex(text).has_value();
  // With UndefVars a new name is accepted without being looked for, because OperandPointer creates
  // it later; a name with a reserved word must still exist already.
  if (UndefVars && !HasReservedWord(text)) return true;
  const QString name = text.toString();
  return Find(Vars, name) || Find(&LocalVars, name);
}

bool TCompileContext::IsDataField(const QString& path, const QString& field) const {
  return FindDBField(NamingOwner(Link), path, field) != nullptr;
}

// The registry wins over the user library when both know the name. An unknown name passes only
// with UndefVars, and then with any number of arguments.
std::optional<TCompileContext::Callee> TCompileContext::FindCallee(const QString& name) const {
  if (const TFuncObj* function = RegFuncs ? RegFuncs->FindFunction(name) : nullptr)
    return Callee{TToken::BldFunc, function->ArgCnt()};
  if (TEvalObj* function = UserLib ? UserLib->Functions.Find(name) : nullptr)
    return Callee{TToken::UserFunc, function->GetArgCount()};
  if (UndefVars && IsValidName(name)) return Callee{TToken::UndefFunc, -1};
  return {};
}

TCompileContext::Member TCompileContext::FindMember(const QString& name) const {
  const TScriptRegClasses* classes = ClassesOf(RegFuncs);
  // An unknown member is no error here: it becomes a method call with index -1.
  const int index = classes ? classes->IndexOfMember(name) : -1;
  const bool constructs = index >= 0 && classes->AllMembers()[index]->IsConstructor();
  return {constructs ? TToken::ObjConstr : TToken::ObjMethod, index};
}

Variant* TCompileContext::OperandPointer(const QString& identifier) {
  if (const auto index = ArgumentIndex(identifier)) return ArgCell(Script, *index);
  TVariable* variable = Find(Vars, identifier);
  if (variable) {
    Link.AddIntLinkTo(variable->Link);
  } else if (TVariable* local = Find(&LocalVars, identifier)) {
    return CellOf(Script, *local);
  } else {
    variable = Find(UndefVars, identifier);
    // UndefVars cannot be null here for a name that IsIdentifier accepted: without that list it
    // accepts only arguments and names found in Vars or LocalVars, which are handled above.
    if (!variable) variable = &CreateZero(*UndefVars, identifier);
    Link.AddTargetLinkTo(variable->Link);
  }
  UsedVars.insert(variable);
  return CellOf(Script, *variable);
}

// The hidden variables are named as they are written, so that [DS].AB is not [DSA].B.

Variant* TCompileContext::ObjectRefVariable(const QString& path) {
  const QString name = u'[' + path + u']';
  TVariable* variable = DataVars.FindVariable(name);
  if (!variable) {
    const int handle = HandleOfReference(NamingOwner(Link), path, ClassesOf(RegFuncs));
    variable = &DataVars.CreateVariable(name);
    variable->SetValue(handle);
  }
  Link.AddIntLinkTo(variable->Link);
  return CellOf(Script, *variable);
}

Variant* TCompileContext::DataFieldVariable(const QString& path, const QString& field) {
  const QString name = u'[' + path + "]." + field;
  TVariable* variable = DataVars.FindVariable(name);
  if (!variable) {
    // The lookup comes before the variable is created, so that if it throws, no variable without a
    // source stays in DataVars for a later compilation to reuse.
    TDataSource& source = GetDataSourceComp(NamingOwner(Link), path);
    variable = &DataVars.CreateVariable(name);
    variable->SetDataSource(&source);
    variable->SetDataField(field);
    variable->SetValueType(TVarValueType::vvDBField);
  }
  Link.AddIntLinkTo(variable->Link);
  return CellOf(Script, *variable);
}

std::optional<TCompileContext::Target> TCompileContext::ResolveTarget(const QString& text) {
  if (const auto index = ArgumentIndex(text)) return Target{ArgCell(Script, *index), nullptr};
  TVariable* variable = nullptr;
  for (const TVarsList* list : {Vars, &LocalVars, UndefVars})
    if (!variable) variable = Find(list, text);
  if (!variable && !IsUsableName(text)) return {};
  if (!variable) variable = &CreateZero(LocalVars, text);
  Link.AddTargetLinkTo(variable->Link);
  return Target{CellOf(Script, *variable), variable};
}

const TFuncObj& TCompileContext::UseFunction(const QString& name) {
  TFuncObj* function = RegFuncs ? RegFuncs->FindFunction(name) : nullptr;
  // Object operations come here too, under names such as ExecObjMethod, so a method call does not
  // compile unless that function is registered.
  if (!function) throw EFuncNotFound(_msgFuncNotFound + ": " + name);
  Link.AddIntLinkTo(function->Link);
  return *function;
}

TEvalObj& TCompileContext::UseUserFunction(const QString& name) {
  TEvalObj& function = *UserLib->Functions.Find(name);
  Link.AddIntLinkTo(function.Link);
  return function;
}

}  // namespace pelmora
