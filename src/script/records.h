// What a source is compiled into: statements whose expressions are flat lists of operations.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/variant.h"

namespace pelmora {

class TEvalObj;
class TVariable;
struct CompiledScript;
struct TParserOperation;

/// The kind of an operation.
enum class TToken {
  variab,  ///< an expression that is a single operand
  minus,
  sum,
  diff,
  prod,
  divis,
  modulo,
  IntDiv,
  integerpower,
  realpower,
  square,
  third,
  fourth,
  lf_lt,
  lf_le,
  lf_gt,
  lf_ge,
  lf_eq,
  lf_neq,
  lf_xor,
  lf_or,
  lf_and,
  lf_not,
  bit_not,
  bit_shl,
  bit_shr,
  BldFunc,    ///< a registered function
  UserFunc,   ///< a function of the user library
  UndefFunc,  ///< a function for the caller's OnFunction
  ObjMethod,  ///< a method call or a property read
  SetObjProp,
  ObjConstr,
  GetArrayItem,
  SetArrayItem,
};

/// Reads the operands of an operation and writes its result.
using TMathProcedure = std::function<void(TParserOperation&)>;

/// One step of an expression. It points straight at variables and cells, so a handler can write into
/// its arguments, and one that writes no result leaves the previous one standing.
struct TParserOperation {
  Variant& Arg1() const { return *Args[0]; }
  Variant& Arg2() const { return *Args[1]; }
  Variant& Arg3() const { return *Args[2]; }
  int ArgCount() const { return int(Args.size()); }
  /// Copies of the operands.
  std::vector<Variant> ArgValues() const;

  TToken Token = TToken::variab;
  TMathProcedure Proc;
  std::vector<Variant*> Args;
  Variant* ResultVar = nullptr;
  Variant* ObjArg = nullptr;  ///< the object of a member
  /// The literal arguments of a call, put back before each call: INC(1) is 2 every time.
  std::vector<std::pair<Variant*, Variant>> Literals;
  QString Name;  ///< of the function or member, or the text of the array
  int MemberIndex = -1;
  TEvalObj* UserFunc = nullptr;
  CompiledScript* Owner = nullptr;
  int Row = 0, Col = 0;  ///< from 0: the token that follows the expression
};

/// In running order; the last operation delivers the value.
using OperationChain = std::vector<TParserOperation>;

enum class TStatementToken {
  stEQ,  ///< an assignment, or an expression on its own
  stIfThen,
  stForUp,
  stForDown,
  stWhile,
  stRepeat,
  stBreak,
  stTryFinally,
  stTryExcept,
};

struct TParserStatement;
using StatementChain = std::vector<TParserStatement>;

struct TParserStatement {
  TStatementToken Kind = TStatementToken::stEQ;
  Variant* Variable = nullptr;  ///< what is assigned or counted
  TVariable* VarObj = nullptr;  ///< who hears of that
  OperationChain Expr1;         ///< value, condition, or start of FOR
  OperationChain Expr2;         ///< end of FOR
  StatementChain Block1;        ///< THEN branch, loop body or TRY section
  StatementChain Block2;        ///< ELSE branch, FINALLY or EXCEPT section
};

/// One compiled source. A run holds on to it, so that a callback which discards it (by changing the
/// source or deleting a variable) ends the run with an error and not with a crash.
struct CompiledScript {
  Variant* NewCell(Variant value) { return &Cells.emplace_back(std::move(value)); }
  /// Raises once the script has been discarded.
  TEvalObj& RequireEvaluator() const;

  TEvalObj* Evaluator = nullptr;  ///< null once discarded
  StatementChain Statements;
  std::deque<Variant> Cells;     ///< constants and results
  std::deque<Variant> ArgCells;  ///< %0, %1, ...
  std::vector<std::shared_ptr<Variant>> VariableCells;
  std::vector<TVariable*> UsedVars;  ///< those it reads, by name
  Variant* ResultValue = nullptr;
  bool Running = false;
};

}  // namespace pelmora
