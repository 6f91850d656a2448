/*
 * Ties the evaluator to a component that supplies its variables, function registry and user
 * library. The evaluator gets these through the ScriptScope overrides, so attaching another one or
 * adding a new variable name invalidates what was compiled. F fills in the undefined names through
 * OnVariable before it starts the script, and DoCheck asks for the same names without running it.
 */
#include "script/script_parser.h"

#include "platform/core/scope_guards.h"
#include "platform/ui/error_boundary.h"
#include "platform/ui/publish.h"
#include "script/dialogs/dialogs.h"
#include "script/errors.h"
#include "script/function_registry.h"
#include "script/records.h"
#include "script/user_library.h"
#include "script/variables.h"

namespace pelmora {

PELMORA_PUBLISH(TCustomParser) {
  PART(Expression);
  PROPERTY(RegFuncs);
  PROPERTY(UserLib);
  PROPERTY(UserVars);
  // The four events are members of the evaluator, so each is published through a function that
  // fetches it from there.
  publisher.EventProperty(
      "OnValidating", +[](Self& o) -> EventBase& { return o.eval_.OnValidating; });
  publisher.EventProperty(
      "OnInvalidated", +[](Self& o) -> EventBase& { return o.eval_.OnInvalidated; });
  publisher.EventProperty(
      "OnCompileError", +[](Self& o) -> EventBase& { return o.eval_.OnCompileError; });
  publisher.EventProperty(
      "OnRuntimeError", +[](Self& o) -> EventBase& { return o.eval_.OnRuntimeError; });
}

PELMORA_PUBLISH(TScriptParser) {}

// eval_ is declared last, so it is built after the lists that it asks this object for and
// destroyed before them.
TCustomParser::TCustomParser() : own_vars_(CreateOwned<TScriptVars>()), undefined_(std::make_unique<TVarsList>()) {}

TCustomParser::~TCustomParser() = default;

Variant TCustomParser::F(ArgArray arguments) {
  // Sharing ownership keeps the script alive when a callback discards it during the run.
  const std::shared_ptr<CompiledScript> script = eval_.Compiled();
  if (!script) return Variant::Null();
  if (script->Running) throw EMathParserError("The script is already running");
  // The mark also covers the questions below, so an OnVariable handler that calls F on this parser
  // gets an error. The guard takes it back when an exception leaves.
  const ScopedValue running(script->Running, true);
  const TGetVariableEvent ask = OnVariable;  // it may replace itself
  for (int i = 0; ask && i < undefined_->Count(); ++i) {
    const Variant value = ask(this, QString((*undefined_)[i].VarName()));
    // The handler may have changed the source, so this comes before the value is stored in the
    // list.
    script->RequireEvaluator();
    (*undefined_)[i].SetValue(value);
  }
  return eval_.F(arguments);
}

template <class T>
void TCustomParser::Attach(Weak<T>& reference, T* component) {
  // Setting the same component again keeps the compiled script.
  if (component == reference) return;
  reference = component;
  eval_.InvalidateOperation();
}

void TCustomParser::SetRegFuncs(TScriptRegFuncs* functions) { Attach(functions_, functions); }
void TCustomParser::SetUserLib(TScriptUserLib* library) { Attach(library_, library); }
void TCustomParser::SetUserVars(TScriptVars* variables) { Attach(user_vars_, variables); }

TVarsList& TCustomParser::Variables() { return user_vars_ ? user_vars_->VarsList : own_vars_->VarsList; }

void TCustomParser::SetVariables(const TVarsList& variables) {
  // A new variable takes over a name that was undefined so far.
  for (int i = 0; i < variables.Count(); ++i)
    if (!VariableExists(variables[i].VarName())) eval_.InvalidateOperation();
  Variables().SetVariables(variables);
}

Variant TCustomParser::GetVariable(const QString& name) { return Variables().GetVar(name); }

TVariable& TCustomParser::SetVariable(const QString& name, const Variant& value) {
  // Only a new name invalidates: setting x to 1 for the first time does, setting it to 2
  // afterwards does not.
  if (!VariableExists(name)) eval_.InvalidateOperation();
  return Variables().SetVar(name, value);
}

bool TCustomParser::VariableExists(const QString& name) { return Variables().FindVariable(name) != nullptr; }
void TCustomParser::ClearVariable(const QString& name) { Variables().DeleteVariable(name); }
void TCustomParser::ClearVariables() { Variables().Clear(); }

void TCustomParser::EditVariables() {
  const auto take = [this](const TVarsList& edited) { SetVariables(edited); };
  user_vars_ ? EditVariableDefinitions(*user_vars_, take) : EditVariableValues(Variables(), take);
}

void TCustomParser::DoCheck() {
  // This has to come first, as the loop goes through the names that compiling left undefined.
  eval_.ValidateOperation();
  for (int i = 0; i < undefined_->Count(); ++i) {
    const QString name = (*undefined_)[i].VarName();
    if (!OnVariable) throw EUnknownVariable(_msgUnknownVar + " " + name);
    // The answer is dropped; a handler rejects a name by raising.
    OnVariable(this, name);
  }
  eval_.Check();
}

bool TCustomParser::Check(bool quiet) {
  if (!quiet) return Guarded([this] { DoCheck(); });
  try {
    DoCheck();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

Variant TCustomParser::CallFunction(const QString& name, ArgArray arguments) {
  if (!library_) throw EFuncNotFound(_msgFuncNotFound + ": " + name);
  return library_->CallFunction(name, arguments);
}

}  // namespace pelmora
