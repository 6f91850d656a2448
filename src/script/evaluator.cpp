/*
 * Compiles a source when it is first needed, runs or checks it, and discards the compiled form
 * when something it was built from changes. F and Check get the script from Compiled, where
 * ValidateOperation expands the aliases and parses the result. Links carry a discard on to the
 * evaluators that use this one. A script may be discarded while it runs, so F and Check hold a
 * shared pointer to it; its Evaluator is then null, which tells them that it no longer belongs to
 * this object.
 */
#include "script/evaluator.h"

#include <algorithm>

#include "platform/core/gbk.h"
#include "platform/core/scope_guards.h"
#include "script/compiler/compile_context.h"
#include "script/compiler/statement_compiler.h"
#include "script/errors.h"
#include "script/runtime/statements.h"
#include "script/text_utilities.h"
#include "script/user_library.h"
#include "script/variables.h"

namespace pelmora {
namespace {

/// Bound and computed variables take their current values. One that cannot is Null.
void RefreshUsedVars(const CompiledScript& script) {
  for (TVariable* variable : script.UsedVars) {
    // Validating a variable can run other code that discards this script, so this is asked again
    // for each one. It stands outside the try so that what it raises is not swallowed.
    script.RequireEvaluator();
    try {
      variable->Invalidate();
      variable->Validate();
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

TEvalObj::TEvalObj(ScriptScope& scope, QString name)
    : scope_(scope),
      name_(std::move(name)),
      data_vars_(std::make_unique<TVarsList>()),
      local_vars_(std::make_unique<TVarsList>()) {
  // Covers edits made through Source() as well as the assignments in SetSource.
  source_.SetOnChange([this] { InvalidateOperation(); });
}

// The scope must outlive the evaluator, because FreeExpression still asks it for the undefined
// variables. OnInvalidated is not raised here.
TEvalObj::~TEvalObj() {
  FreeExpression();
  Link.RemoveLinks();
}

void TEvalObj::SetName(const QString& name) {
  if (SameText(name, name_)) return;
  // The first name is given without asking; only a later change needs the scope's approval.
  if (!name_.isEmpty()) scope_.ApproveRename(*this, name);
  name_ = name;
  // Users were compiled against the old name, so their links to this entry end here.
  Link.RemoveExtLinks();
}

void TEvalObj::SetSource(const QStringList& lines) {
  const QStringList previous = source_.Lines();
  source_.Assign(lines);
  // While the scope allows no compiling, the new lines are taken over unchecked and ApproveSource
  // is not asked.
  if (!scope_.GetUpdateEnabled()) return;
  try {
    ValidateOperation();
    scope_.ApproveSource();
  } catch (const std::exception&) {
    source_.Assign(previous);
    try {
      ValidateOperation();
    } catch (const std::exception&) {
      // The caller is to hear what is wrong with the new source.
    }
    // The inner handler has ended by now, so this raises the error of the new source again, not
    // one from restoring the old.
    throw;
  }
}

void TEvalObj::SetSourceStr(const QString& text) { SetSource(SplitLines(text)); }

void TEvalObj::ValidateOperation(bool force) {
  // Compiling can lead back here through aliases: if A uses B and B uses A, compiling A asks B for
  // its text, and B asks A, which is still validating.
  if (validating_) throw EMathParserError(_msgCircularReference + ": " + name_);
  if (script_ && !force) return;
  const ScopedValue validating(validating_, true);
  if (script_) InvalidateOperation();
  // The script stays null in this case, which is why the callers test for it.
  if (!scope_.GetUpdateEnabled()) return;
  OnValidating(this);
  try {
    ParseSource();
  } catch (const std::exception& error) {
    RecordCompileError(error);
    throw;
  }
}

void TEvalObj::ParseSource() {
  expanded_ = SplitLines(source_.Text());
  ParseAliases();
  script_ = ParseExpression();
  // Reached only when nothing raised, so an earlier compile error stays on record until a
  // compilation succeeds.
  compile_error_ = false;
}

/// One pass is enough, since an alias comes with its own aliases expanded.
void TEvalObj::ParseAliases() {
  const TScriptUserLib* library = scope_.ProvideUserLib();
  for (int i = 0; library && i < library->Aliases.Count(); ++i)
    if (TEvalObj& alias = library->Aliases[i]; &alias != this) SubstituteAlias(alias);
}

/// The alias comes in as lines of its own, without brackets: with K for 1 + 2, K * 3 is 7.
void TEvalObj::SubstituteAlias(TEvalObj& alias) {
  // An alias that the source does not mention is neither compiled nor linked.
  auto hit = FindIdentInScript(expanded_, alias.Name());
  if (!hit) return;
  const QStringList text = alias.GetExpr();
  // An alias leaves its own name unexpanded, so finding it in the text means that the alias refers
  // to itself.
  if (FindIdentInScript(text, alias.Name())) throw EMathParserError(_msgCircularReference + ": " + alias.Name());
  // With this link, a change of the alias discards this evaluator's expanded copy too.
  Link.AddIntLinkTo(alias.Link);
  while (hit) {
    int row = hit->row;
    const QString line = expanded_.takeAt(row);
    if (hit->column > 0) expanded_.insert(row++, line.first(hit->column));
    for (const QString& alias_line : text) expanded_.insert(row++, alias_line);
    if (const QString after = line.sliced(hit->column + alias.Name().size()); !after.isEmpty())
      expanded_.insert(row, after);
    hit = FindIdentInScript(expanded_, alias.Name(), row);
  }
}

std::shared_ptr<CompiledScript> TEvalObj::ParseExpression() {
  auto script = std::make_shared<CompiledScript>();
  script->Evaluator = this;
  // The script shares ownership of the RESULT cell, so ResultValue stays valid for a running
  // script even after FreeExpression has cleared the local variables.
  script->ResultValue = script->VariableCells.emplace_back(local_vars_->CreateVariable("RESULT").SharedValue()).get();
  // Without lines the script is valid but has no statements, so F answers the 0 that it puts into
  // RESULT.
  if (expanded_.isEmpty()) return script;
  TCompileContext context{.Script = *script,
                          .Link = Link,
                          .DataVars = *data_vars_,
                          .LocalVars = *local_vars_,
                          .Vars = scope_.ProvideVarsList(),
                          .UndefVars = scope_.ProvideUndefVars(),
                          .RegFuncs = scope_.ProvideRegFuncs(),
                          .UserLib = scope_.ProvideUserLib()};
  script->Statements = ParseProcedure(expanded_, context);
  script->UsedVars.assign(context.UsedVars.begin(), context.UsedVars.end());
  // Gives GetUsedVars and the refreshing before a run an order by name, whatever order the context
  // held the variables in.
  std::ranges::sort(script->UsedVars,
                    [](const TVariable* a, const TVariable* b) { return CompareText(a->VarName(), b->VarName()) < 0; });
  return script;
}

void TEvalObj::FreeExpression() {
  Link.RemoveIntLinks();
  // Tells a run that still holds the script that it has been discarded. This must come before the
  // pointer is given up.
  if (script_) script_->Evaluator = nullptr;
  script_.reset();
  expanded_.clear();
  data_vars_->Clear();
  local_vars_->Clear();
  if (TVarsList* undefined = scope_.ProvideUndefVars()) undefined->Clear();
}

void TEvalObj::InvalidateOperation() {
  // Links can lead from the users back to this evaluator; the flag ends such a round.
  if (invalidating_) return;
  const ScopedValue invalidating(invalidating_, true);
  // Read before FreeExpression, which makes every evaluator invalid. An evaluator without a
  // compiled form has nothing to announce.
  const bool was_valid = Valid();
  FreeExpression();
  // Users hold a copy of an alias's text, and have checked a function's number of arguments.
  Link.RemoveExtLinks();
  if (was_valid) OnInvalidated(this);
}

void TEvalObj::DisconnectFrom(const TComponent* component) {
  if (component && Link.FindHostLink(component)) InvalidateOperation();
}

// The compiled form stays; only values are marked as out of date, here and along the links.
void TEvalObj::InvalidateValue() {
  data_vars_->InvalidateVariables();
  local_vars_->InvalidateVariables();
  Link.InvalidateLinks();
}

std::shared_ptr<CompiledScript> TEvalObj::Compiled() {
  ValidateOperation();
  return script_;
}

int TEvalObj::GetArgCount() {
  ValidateOperation();
  // Reached after a failed compilation when the scope has since stopped compiling. So -1 means a
  // known error, and 0 can also mean not compiled.
  if (compile_error_) return -1;
  return script_ ? int(script_->ArgCells.size()) : 0;
}

// The reference is to a member that FreeExpression empties, so a caller that goes on to change
// things needs a copy, as SubstituteAlias takes.
const QStringList& TEvalObj::GetExpr() {
  ValidateOperation();
  return expanded_;
}

std::vector<TVariable*> TEvalObj::GetUsedVars() {
  ValidateOperation();
  return script_ ? script_->UsedVars : std::vector<TVariable*>();
}

Variant TEvalObj::F(ArgArray arguments) {
  const std::shared_ptr<CompiledScript> script = Compiled();
  if (!script) return Variant::Null();
  RefreshUsedVars(*script);
  // Surplus arguments are dropped: with two cells and three arguments the third is ignored.
  std::copy_n(arguments.begin(), std::min(arguments.size(), script->ArgCells.size()), script->ArgCells.begin());
  *script->ResultValue = 0;
  try {
    CalcStatements(*script, script->Statements);
  } catch (const std::exception& error) {
    // The script may have discarded or even destroyed this evaluator. The local pointer is
    // therefore asked before any member is touched.
    if (script->Evaluator) RecordRuntimeError(error);
    throw;
  }
  return *script->ResultValue;
}

std::optional<Variant> TEvalObj::AskCaller(const QString& function, ArgArray arguments) {
  if (!OnFunction) return {};
  const TGetFunctionEvent handler = OnFunction;  // it may replace itself
  return handler(GetHost(), function, arguments);
}

// False only when the scope allows no compiling; every other failure raises.
bool TEvalObj::Check() {
  const std::shared_ptr<CompiledScript> script = Compiled();
  if (!script) return false;
  RefreshUsedVars(*script);
  try {
    CheckOperList(script->Statements);
  } catch (const std::exception& error) {
    if (script->Evaluator) RecordRuntimeError(error);
    throw;
  }
  return true;
}

void TEvalObj::CheckOperList(StatementChain& statements) {
  for (TParserStatement& statement : statements) {
    for (OperationChain* chain : {&statement.Expr1, &statement.Expr2})
      for (TParserOperation& operation : *chain)
        AtOperation(operation, [this](TParserOperation& checked) { CheckOperation(checked); });
    // The blocks are followed whatever their conditions would give, so an unanswered function is
    // also found in a branch that a run might skip.
    CheckOperList(statement.Block1);
    CheckOperList(statement.Block2);
  }
}

void TEvalObj::CheckOperation(TParserOperation& operation) {
  if (operation.Token == TToken::UserFunc) operation.UserFunc->Check();
  // Whether the caller answers can only be learned by asking, so OnFunction really is called
  // during a check.
  if (operation.Token == TToken::UndefFunc && !AskCaller(operation.Name, operation.ArgValues()))
    throw EUnknownFunction(_msgUnknownFunc + " " + operation.Name);
}

void TEvalObj::SetErrorPosition(int row, int column) {
  error_row_ = row;
  error_col_ = column;
}

void TEvalObj::RecordCompileError(const std::exception& error) {
  if (const auto* own = dynamic_cast<const EMathParserError*>(&error)) SetErrorPosition(own->Row, own->Col);
  error_message_ = pelmora::ErrorMessage(error);
  compile_error_ = true;
  // Clears the variables and links of the unfinished compilation before the handlers hear of the
  // error.
  FreeExpression();
  OnInvalidated(this);
  OnCompileError(this, error);
}

void TEvalObj::RecordRuntimeError(const std::exception& error) {
  error_message_ = pelmora::ErrorMessage(error);
  runtime_error_ = true;
  OnRuntimeError(this, error);
}

int TEvalObj::GetErrorPos() const {
  if (!compile_error_ && !runtime_error_) return 0;
  int position = std::max(error_col_ - 1, 0);
  // Each earlier line adds its GBK bytes and 2 for CR LF. For the lines AB and CD with an error at
  // row 2, column 2, that is 1 + 2 + 2 = 5, the offset of D.
  for (int row = 0; row < std::min(error_row_ - 1, source_.Count()); ++row) position += GbkLength(source_[row]) + 2;
  return position;
}

}  // namespace pelmora
