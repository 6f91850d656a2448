/*
 * Keeps the value of a variable current. A change marks the variable invalid and spreads through
 * Link to whatever is computed from it; Validate then computes the value and writes it into the
 * result field. The value lives in own_value_ or, while the variable is linked, in the caller's
 * cell that cell_ points to. An expression is compiled by eval_, with the variable as its scope,
 * and must pass RefuseCircle before the value may come from it. While the list holds back updates,
 * changes only mark the variable, and a later Validate catches up.
 */
#include "script/variable.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/db/field.h"
#include "script/errors.h"
#include "script/variables.h"

namespace pelmora {
namespace {

using enum TVarValueType;

/// The variables that are reached through evaluators only.
QStringList NeighbourVariables(const TExprLink& start, const std::vector<TExprLink*>& (TExprLink::*next)() const) {
  QStringList names;
  std::unordered_set<const TExprLink*> seen;
  std::vector<const TExprLink*> reached = {&start};
  // Goes by index, as the list grows while it is walked. The walk passes through evaluators and
  // stops at variables: if A calls a function that reads B, A yields B but not what B uses.
  for (size_t i = 0; i < reached.size(); ++i) {
    for (const TExprLink* link : (reached[i]->*next)()) {
      if (!seen.insert(link).second) continue;
      if (dynamic_cast<const TVariable*>(&link->Owner))
        names += link->Owner.GetOwnerName();
      else
        reached.push_back(link);
    }
  }
  return names;
}

}  // namespace

void TVariable::RefuseCircle(const TEvalObj& expression) {
  // Also through computed variables that have not been computed yet, and so are not linked to their
  // expressions: reading the variables from a file or renaming one leaves them so.
  std::unordered_map<const TExprLink*, const TExprLink*> came_from = {{&expression.Link, nullptr}};
  std::vector<const TExprLink*> reached = {&expression.Link};
  for (size_t i = 0; i < reached.size(); ++i) {
    const TExprLink* link = reached[i];
    if (link == &Link) {
      QStringList names;
      // Walks back to the expression and names the variables on the way. If A is computed from B
      // and B from A, the message ends in A -> B -> A.
      for (; link; link = came_from[link])
        if (const auto* variable = dynamic_cast<const TVariable*>(&link->Owner)) names.prepend(variable->name_);
      throw EMathParserError(_msgCircularReference + ": " + name_ + " -> " + names.join(" -> "));
    }
    // A copy, since the link of an uncomputed expression may be added to it.
    std::vector<TExprLink*> next = link->IntLinks();
    if (auto* variable = dynamic_cast<TVariable*>(&link->Owner);
        variable && variable->value_type_ == vvExpression && !variable->Linked()) {
      try {
        // Compiling fills the expression's links. A variable linked to an outside cell is left
        // out, because its value does not come from its expression.
        variable->EvalObj().ValidateOperation();
      } catch (const std::exception&) {
        // One that does not compile uses nothing.
      }
      next.push_back(&variable->eval_->Link);
    }
    for (const TExprLink* used : next)
      if (came_from.try_emplace(used, link).second) reached.push_back(used);
  }
}

void TVariable::ApproveSource() {
  // For other value types a circle does no harm yet; SetValueType checks when the expression comes
  // into use.
  if (value_type_ == vvExpression) RefuseCircle(*eval_);
}

// Done here while eval_ still exists; Link is declared before it and so outlives it.
TVariable::~TVariable() { Link.RemoveLinks(); }

void TVariable::SetVarName(const QString& name) {
  if (SameText(name, name_)) return;
  // Comes first because it can raise, and then the expression and the links stay as they were.
  list_->Rename(*this, name);
  if (eval_) eval_->SetName(name);
  Link.RemoveExtLinks();
}

Variant TVariable::GetValue() {
  Validate();
  return cell_ ? *cell_ : Variant::Null();
}

void TVariable::SetValue(const Variant& value) {
  if (cell_) *cell_ = value;
  ValueChanged();
}

void TVariable::ValueChanged() {
  stored_ = false;
  // Everything dependent is marked before anything is computed; otherwise one variable could be
  // computed from another's old value.
  Link.InvalidateLinks();
  Link.ValidateLinks();
  StoreResult();
}

std::shared_ptr<Variant> TVariable::SharedValue() const {
  // The pointer leads to cell_ but keeps own_value_ alive, so an outside cell must be kept alive
  // by its owner. With a null cell the script gets a Null of its own, and what it writes there
  // does not reach the variable.
  return cell_ ? std::shared_ptr<Variant>(own_value_, cell_) : std::make_shared<Variant>(Variant::Null());
}

void TVariable::Validate() {
  if (validating_ || !GetUpdateEnabled()) return;
  if (!valid_) {
    const ScopedValue validating(validating_, true);
    // When computing raises, valid_ stays false, so the next Validate tries again.
    ScopeExit failed([this] { *own_value_ = Variant::Null(); });
    if (!Linked()) CalcValue();
    failed.Dismiss();
    // Set before the links are validated: those that ask for the value now get the new one,
    // because validating_ makes the nested call return at once.
    valid_ = true;
    Link.ValidateLinks();
  }
  // Also for a value that was valid already, since the result field may have changed in the
  // meantime.
  StoreResult();
}

// A plain value has nothing to compute and keeps what is in own_value_.
void TVariable::CalcValue() {
  if (value_type_ == vvDBField) {
    const Field* field = data_link_.GetField();
    *own_value_ = field ? field->Value() : Variant::Null();
  } else if (value_type_ == vvExpression) {
    EvalObj().ValidateOperation();
    // Made only after compiling has succeeded. From here on a change in what the expression uses
    // reaches this variable.
    Link.AddIntLinkTo(eval_->Link);
    const Variant arguments[] = {0};
    *own_value_ = eval_->F(arguments);
  } else if (value_type_ == vvOnEvent) {
    *own_value_ = on_calc_value_ ? on_calc_value_(*this) : Variant::Null();
  }
}

void TVariable::Invalidate() {
  // Notices that the computing itself sets off must not spread through the links.
  if (validating_) return;
  valid_ = stored_ = false;
  Link.InvalidateLinks();
}

void TVariable::StoreResult() {
  if (!save_result_ || !valid_ || Linked() || stored_ || storing_) return;
  // Writing may call back into Validate, which must not write again.
  const ScopedValue storing(storing_, true);
  result_link_.Write(Variant(*own_value_));
  // Set after the write, because a notice from result_link_ clears it.
  stored_ = true;
}

void TVariable::DefinitionChanged() {
  Invalidate();
  Validate();
}

void TVariable::DataChange() {
  if (value_type_ == vvDBField) DefinitionChanged();
}

void TVariable::SetValueType(TVarValueType type) {
  if (type == vvExpression && value_type_ != type) {
    try {
      EvalObj().ValidateOperation();
    } catch (const std::exception&) {
      // Computing the value tells what is wrong with the expression.
    }
    // Checked before anything changes, so a refused type leaves the variable as it was. Compiling
    // above has filled the links that the check follows.
    RefuseCircle(*eval_);
  }
  RemoveLink();
  if (std::exchange(value_type_, type) != type) DefinitionChanged();
}

QString TVariable::GetExpression() const { return ExpressionLines().join(u' '); }
QStringList TVariable::ExpressionLines() const { return eval_ ? eval_->Source().Lines() : QStringList(); }

void TVariable::SetExpression(const QString& text) {
  EvalObj().SetSourceStr(text);
  if (value_type_ == vvExpression) DefinitionChanged();
}

void TVariable::SetOnCalcValue(TCalcVarEvent handler) {
  on_calc_value_ = std::move(handler);
  DefinitionChanged();
}

void TVariable::SetSaveResult(bool save) {
  // Validate also stores a value that is already current.
  if (std::exchange(save_result_, save) != save && save) Validate();
}

Variant* TVariable::LinkTo(Variant* outside) {
  Variant* previous = std::exchange(cell_, outside);
  // Compiled scripts hold the address of the old cell, so they have to be linked anew.
  Link.RemoveLinks();
  DefinitionChanged();
  return previous;
}

void TVariable::RemoveLink() {
  if (Linked()) LinkTo(own_value_.get());
}

void TVariable::AssignDefinition(const TVariable& source) {
  Descr = source.Descr;
  value_type_ = source.value_type_;
  SetDataSource(source.DataSource());
  SetDataField(source.DataField());
  SetResultSource(source.ResultSource());
  SetResultField(source.ResultField());
  // An unchanged expression is left alone and need not be compiled again.
  if (ExpressionLines() != source.ExpressionLines()) EvalObj().SetSource(source.ExpressionLines());
  *own_value_ = *source.own_value_;
  save_result_ = source.save_result_;
  on_calc_value_ = source.on_calc_value_;
  // Two variables may share an outside cell, but an unlinked source gives its value only, never
  // its own cell.
  Variant* cell = source.Linked() ? source.cell_ : own_value_.get();
  if (std::exchange(cell_, cell) != cell) Link.RemoveLinks();
  Invalidate();
}

QStringList TVariable::GetUsedVarsList() {
  // The link to the expression is made when the value is computed, so before that the list would
  // be empty.
  Validate();
  return NeighbourVariables(Link, &TExprLink::IntLinks);
}

QStringList TVariable::GetUsedByList() {
  Validate();
  return NeighbourVariables(Link, &TExprLink::ExtLinks);
}

TEvalObj& TVariable::EvalObj() {
  if (!eval_) eval_ = std::make_unique<TEvalObj>(static_cast<ScriptScope&>(*this), name_);
  return *eval_;
}

void TVariable::InvalidOperationNotify() {
  // The next CalcValue makes the link again.
  Link.RemoveIntLinks();
  Invalidate();
}

TComponent* TVariable::GetHost() const { return list_->Host(); }
bool TVariable::GetUpdateEnabled() const { return list_->UpdateEnabled(); }
TScriptRegFuncs* TVariable::ProvideRegFuncs() { return list_->VarColl ? list_->VarColl->RegFuncs() : nullptr; }
TScriptUserLib* TVariable::ProvideUserLib() { return list_->VarColl ? list_->VarColl->UserLib() : nullptr; }

}  // namespace pelmora
