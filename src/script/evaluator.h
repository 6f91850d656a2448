// One source with its compiled form: a parser's expression, an entry of a user library, a computed variable.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/string_list.h"
#include "platform/ui/event.h"
#include "script/callbacks.h"
#include "script/expr_link.h"

namespace pelmora {

class TEvalObj;
class TScriptRegFuncs;
class TScriptUserLib;
class TVariable;
class TVarsList;
struct CompiledScript;
struct TParserOperation;
struct TParserStatement;

/// What holds an evaluator, and decides which names its source can see.
class ScriptScope {
 public:
  /// The components that a script names are looked up from this one's owner.
  virtual TComponent* GetHost() const = 0;
  /// While false nothing is compiled.
  virtual bool GetUpdateEnabled() const { return true; }
  virtual TVarsList* ProvideVarsList() { return nullptr; }
  /// Where unknown names are collected. Without it they are syntax errors.
  virtual TVarsList* ProvideUndefVars() { return nullptr; }
  virtual TScriptRegFuncs* ProvideRegFuncs() { return nullptr; }
  virtual TScriptUserLib* ProvideUserLib() { return nullptr; }
  /// Each refuses by raising.
  virtual void ApproveSource() {}
  virtual void ApproveRename(const TEvalObj& /*entry*/, const QString& /*name*/) {}

 protected:
  ~ScriptScope() = default;
};

using TErrorNotifyEvent = Event<void(TObject* sender, const std::exception& error)>;

class TEvalObj : public TObject, private LinkOwner {
 public:
  explicit TEvalObj(ScriptScope& scope, QString name = {});
  ~TEvalObj() override;

  const QString& Name() const { return name_; }
  void SetName(const QString& name);

  /// Editing these lines only discards the compiled form.
  TStringList& Source() { return source_; }
  const TStringList& Source() const { return source_; }
  /// Compiles at once. A source that fails raises, and the previous one stays.
  void SetSource(const QStringList& lines);
  /// The lines joined by blanks.
  QString GetSourceStr() const { return source_.Lines().join(u' '); }
  void SetSourceStr(const QString& text);

  /// Runs the source with `arguments` as %0, %1, ... and answers its RESULT, which starts as 0. Arguments that are
  /// not given keep their last values. Null while the scope allows no compiling.
  Variant F(ArgArray arguments = {});
  /// Compiles, and raises for a function that nobody answers.
  bool Check();

  bool Valid() const { return script_ != nullptr; }
  /// Compiles when needed, or when forced.
  void ValidateOperation(bool force = false);
  /// Discards the compiled form, and those of its users.
  void InvalidateOperation();
  /// The same, if it uses anything that `component` holds.
  void DisconnectFrom(const TComponent* component);
  void InvalidateValue();

  // These compile when needed.
  int GetArgCount();
  /// The source with its aliases expanded.
  const QStringList& GetExpr();
  std::vector<TVariable*> GetUsedVars();
  std::shared_ptr<CompiledScript> Compiled();

  /// The answer of OnFunction, if there is one.
  std::optional<Variant> AskCaller(const QString& function, ArgArray arguments);

  // The last error. Rows and columns count from 1, in the expanded source.
  bool CompileError() const { return compile_error_; }
  /// Stays true once a run has failed.
  bool RuntimeError() const { return runtime_error_; }
  int ErrorRow() const { return error_row_; }
  int ErrorCol() const { return error_col_; }
  const QString& ErrorMessage() const { return error_message_; }
  /// As an offset from 0, in bytes, in the lines joined by CR LF.
  int GetErrorPos() const;
  void SetErrorPosition(int row, int column);

  QString Descr;
  TExprLink Link{*this};
  TGetFunctionEvent OnFunction;
  // These inform; they do not stop an error.
  TNotifyEvent OnValidating;
  TNotifyEvent OnInvalidated;
  TErrorNotifyEvent OnCompileError;
  TErrorNotifyEvent OnRuntimeError;

 private:
  QString GetOwnerName() const override { return name_; }
  TComponent* GetHost() const override { return scope_.GetHost(); }
  void InvalidOperationNotify() override { InvalidateOperation(); }
  void InvalidValueNotify() override { InvalidateValue(); }

  void ParseSource();
  void ParseAliases();
  void SubstituteAlias(TEvalObj& alias);
  std::shared_ptr<CompiledScript> ParseExpression();
  void FreeExpression();
  void RecordCompileError(const std::exception& error);
  void RecordRuntimeError(const std::exception& error);
  void CheckOperList(std::vector<TParserStatement>& statements);
  void CheckOperation(TParserOperation& operation);

  ScriptScope& scope_;
  QString name_;
  TStringList source_;
  QStringList expanded_;
  std::shared_ptr<CompiledScript> script_;
  std::unique_ptr<TVarsList> data_vars_;
  std::unique_ptr<TVarsList> local_vars_;
  bool validating_ = false;
  bool invalidating_ = false;
  bool compile_error_ = false;
  bool runtime_error_ = false;
  int error_row_ = 0;
  int error_col_ = 0;
  QString error_message_;
};

}  // namespace pelmora
