/*
 * Runs a compiled script by walking its tree of statements. CalcStatements passes each statement
 * to the function for its kind, which evaluates expressions through CalcExpression and calls
 * CalcStatements again for nested blocks. BREAK travels as an EBreakCycle exception up to the
 * nearest RunBody. AtOperation makes sure before an operation that the script has not been
 * discarded.
 */
#include "script/runtime/statements.h"

#include <cmath>

#include "script/errors.h"
#include "script/evaluator.h"
#include "script/objects/script_errors.h"
#include "script/stack_room.h"
#include "script/variable.h"

namespace pelmora {
namespace {

using Statement = TParserStatement;

// The chain must not be empty. The reference leads to the result cell itself, so a later run of
// the chain can change what it shows.
const Variant& CalcExpression(OperationChain& chain) {
  for (TParserOperation& operation : chain) {
    for (const auto& [cell, literal] : operation.Literals) *cell = literal;
    AtOperation(operation, operation.Proc);
  }
  return *chain.back().ResultVar;
}

// The check comes first: a callback may have deleted the variable, and VarObj must not be touched
// then.
void AnnounceAssignment(CompiledScript& script, const Statement& statement) {
  script.RequireEvaluator();
  if (statement.VarObj) statement.VarObj->ValueChanged();
}

void _Equation(CompiledScript& script, Statement& statement) {
  CalcExpression(statement.Expr1);
  AnnounceAssignment(script, statement);
}

void _IfThenElse(CompiledScript& script, Statement& statement) {
  CalcStatements(script, CalcExpression(statement.Expr1).ToBool() ? statement.Block1 : statement.Block2);
}

/// One pass of a loop; false after BREAK.
bool RunBody(CompiledScript& script, Statement& loop) {
  try {
    CalcStatements(script, loop.Block1);
    return true;
  } catch (const EBreakCycle&) {
    return false;
  }
}

/// Halves go to the even neighbour, and adding 0 turns -0 into 0.
double LoopBound(OperationChain& bound) { return std::nearbyint(CalcExpression(bound).ToDouble()) + 0.0; }

// Both bounds are calculated once, before the first pass, but the body can change the counter. FOR
// 1 to 3 leaves 4 in it, BREAK leaves the current value, and a loop that never runs leaves the
// start. Listeners hear of the variable once, after the loop.
void _ForCycle(CompiledScript& script, Statement& loop, int step) {
  const double start = LoopBound(loop.Expr1);
  const Variant end = LoopBound(loop.Expr2);
  const auto is_past_end = [&](const Variant& count) {
    return step > 0 ? CompareVariants(count, end) > 0 : CompareVariants(count, end) < 0;
  };
  Variant& count = *loop.Variable;
  for (count = start; !is_past_end(count) && RunBody(script, loop);) count = count + step;
  AnnounceAssignment(script, loop);
}

void _WhileCycle(CompiledScript& script, Statement& loop) {
  while (CalcExpression(loop.Expr1).ToBool())
    if (!RunBody(script, loop)) return;
}

// The condition is calculated after the body, and not at all after BREAK.
void _RepeatCycle(CompiledScript& script, Statement& loop) {
  while (RunBody(script, loop))
    if (CalcExpression(loop.Expr1).ToBool()) return;
}

void _TryFinallyBlock(CompiledScript& script, Statement& statement) {
  try {
    CalcStatements(script, statement.Block1);
  } catch (const std::exception&) {
    // An error raised in this section replaces the one being handled, as the rethrow is then not
    // reached.
    CalcStatements(script, statement.Block2);
    throw;
  }
  CalcStatements(script, statement.Block2);
}

void _TryExceptBlock(CompiledScript& script, Statement& statement) {
  try {
    CalcStatements(script, statement.Block1);
  } catch (const EBreakCycle&) {
    // BREAK is control flow; the next clause would swallow it as an error.
    throw;
  } catch (const std::exception& error) {
    // A discarded script has to stop here, or even an empty EXCEPT section would hide its end.
    script.RequireEvaluator();
    const HandledError handled(error);
    CalcStatements(script, statement.Block2);
  }
}

}  // namespace

void AtOperation(TParserOperation& operation, const TMathProcedure& action) {
  operation.Owner->RequireEvaluator();
  try {
    action(operation);
  } catch (const std::exception&) {
    // The evaluator is read again because the action may have discarded the script. Positions are
    // stored from 0 and reported from 1.
    if (TEvalObj* evaluator = operation.Owner->Evaluator)
      evaluator->SetErrorPosition(operation.Row + 1, operation.Col + 1);
    throw;
  }
}

void CalcStatements(CompiledScript& script, StatementChain& chain) {
  using enum TStatementToken;
  EnsureStackRoom();
  for (Statement& statement : chain) {
    switch (statement.Kind) {
      case stEQ: _Equation(script, statement); break;
      case stIfThen: _IfThenElse(script, statement); break;
      case stForUp: _ForCycle(script, statement, 1); break;
      case stForDown: _ForCycle(script, statement, -1); break;
      case stWhile: _WhileCycle(script, statement); break;
      case stRepeat: _RepeatCycle(script, statement); break;
      case stTryFinally: _TryFinallyBlock(script, statement); break;
      case stTryExcept: _TryExceptBlock(script, statement); break;
      case stBreak: throw EBreakCycle("BREAK cycle encountered!");
    }
  }
}

}  // namespace pelmora
