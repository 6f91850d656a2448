// The front of the script engine.
//
//     auto* parser = Create<TScriptParser>(owner);
//     parser->SetRegFuncs(Create<TScriptRegFuncs>(owner));
//     parser->OnVariable = [](TObject*, const QString& name) -> Variant { ... };
//     parser->Expression().SetText("用量+损耗量");
//     const Variant total = parser->F();
#pragma once

#include <initializer_list>
#include <memory>

#include "platform/ui/component.h"
#include "script/callbacks.h"
#include "script/evaluator.h"

namespace pelmora {

class TScriptVars;

class TCustomParser : public TComponent, private ScriptScope {
  PELMORA_CLASS(TCustomParser, TComponent);

 public:
  TCustomParser();
  ~TCustomParser() override;

  /// Editing these lines compiles nothing; the next F does.
  TStringList& Expression() { return eval_.Source(); }
  /// These compile at once. A source that fails raises, and the previous one stays.
  void SetExpression(const QStringList& lines) { eval_.SetSource(lines); }
  void SetExpr(const QString& text) { eval_.SetSourceStr(text); }
  QString GetExpr() const { return eval_.GetSourceStr(); }

  /// Runs the script with `arguments` as %0, %1, ... and answers its RESULT. Errors pass to the caller.
  /// A callback that needs to evaluate something else must use another parser.
  Variant F(ArgArray arguments = {});
  Variant F(std::initializer_list<Variant> arguments) { return F(ArgArray(arguments.begin(), arguments.size())); }

  /// Asked at every F, before the script runs, for each name that no variable list defines, in the order of the
  /// names. Without it they are 0.
  TGetVariableEvent OnVariable;
  /// Asked when the script calls a function that is not registered. Without it the call is 0.
  void SetOnFunction(TGetFunctionEvent handler) { eval_.OnFunction = std::move(handler); }

  TScriptRegFuncs* RegFuncs() const { return functions_; }
  void SetRegFuncs(TScriptRegFuncs* functions);
  TScriptUserLib* UserLib() const { return library_; }
  void SetUserLib(TScriptUserLib* library);
  /// When set, its variables stand in for the parser's own.
  TScriptVars* UserVars() const { return user_vars_; }
  void SetUserVars(TScriptVars* variables);

  TVarsList& Variables();
  /// Makes the variables equal to the given ones.
  void SetVariables(const TVarsList& variables);
  /// Null for an unknown name.
  Variant GetVariable(const QString& name);
  /// Makes the variable when it is new; raises EBadName when it cannot be called so.
  TVariable& SetVariable(const QString& name, const Variant& value);
  bool VariableExists(const QString& name);
  void ClearVariable(const QString& name);
  void ClearVariables();
  /// Lets the user edit them in a dialog.
  void EditVariables();
  /// The names that OnVariable is asked for.
  TVarsList& GetUndefVars() { return *undefined_; }

  /// Compiles, and raises for a variable or function that nobody answers.
  void DoCheck();
  /// The same as an answer; the error is shown unless `quiet`.
  bool Check(bool quiet);
  /// Calls a function of the user library.
  Variant CallFunction(const QString& name, ArgArray arguments);

  /// Has the events around compiling, the number of arguments and the variables in use.
  TEvalObj& EvalObj() { return eval_; }

  // The last error.
  bool GetParserError() const { return eval_.CompileError() || eval_.RuntimeError(); }
  const QString& GetErrorMessage() const { return eval_.ErrorMessage(); }
  int GetErrorRow() const { return eval_.ErrorRow(); }
  int GetErrorCol() const { return eval_.ErrorCol(); }
  int GetErrorPos() const { return eval_.GetErrorPos(); }

 private:
  TComponent* GetHost() const override { return const_cast<TCustomParser*>(this); }
  bool GetUpdateEnabled() const override { return !IsLoading(); }
  TVarsList* ProvideVarsList() override { return &Variables(); }
  TVarsList* ProvideUndefVars() override { return undefined_.get(); }
  TScriptRegFuncs* ProvideRegFuncs() override { return functions_; }
  TScriptUserLib* ProvideUserLib() override { return library_; }

  template <class T>
  void Attach(Weak<T>& reference, T* component);

  Weak<TScriptRegFuncs> functions_;
  Weak<TScriptUserLib> library_;
  Weak<TScriptVars> user_vars_;
  Owned<TScriptVars> own_vars_;
  std::unique_ptr<TVarsList> undefined_;
  TEvalObj eval_{*this};
};

class TScriptParser : public TCustomParser {
  PELMORA_CLASS(TScriptParser, TCustomParser);
};

}  // namespace pelmora
