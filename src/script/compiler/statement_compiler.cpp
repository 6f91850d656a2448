#include "script/compiler/statement_compiler.h"

#include "script/compiler/compile_context.h"
#include "script/compiler/expression_compiler.h"
#include "script/compiler/scanner.h"
#include "script/errors.h"
#include "script/stack_room.h"

namespace pelmora {
namespace {

using enum TSTToken;
using enum TStatementToken;

/// What is allowed in the statement list being read.
struct ListRules {
  bool is_list = true;  // otherwise exactly one statement
  TSTToken end_token = tid_NoToken;
  bool in_loop = false;
  bool else_may_follow = false;
  bool in_block = false;
};

class StatementCompiler {
 public:
  StatementCompiler(TParserScanner& scanner, TCompileContext& context) : scanner_(scanner), context_(context) {}

  StatementChain CompileSource() {
    scanner_.NextToken();
    if (Token() != tid_EOF) return CompileStatements({});
    StatementChain chain;
    chain.push_back({.Expr1 = CompileExpression(context_, scanner_, context_.Script.ResultValue)});
    return chain;
  }

 private:
  TSTToken Token() const { return scanner_.TokenID(); }
  bool HasText() const { return !scanner_.TextBetween().isEmpty(); }

  [[noreturn]] void Fail(const QString& message, bool with_token = false) const {
    const QString statement = scanner_.LastStatement(with_token);
    throw ESyntaxError(statement.isEmpty() ? message : message + ". Statement: " + statement);
  }

  [[noreturn]] void FailUnexpected(bool with_token) const {
    Fail(_msgUnexpectedToken + ": " + scanner_.GetTokenText(), with_token);
  }

  [[noreturn]] void FailTarget() const { throw ESyntaxError(_msgIdentExpected + ": " + scanner_.TextBetween()); }

  /// Text before a keyword is a statement that lacks its ";".
  void RequireNoText() const {
    if (HasText()) Fail(_msgSemiExpected);
  }

  void BeginStatement() {
    RequireNoText();
    scanner_.MarkStatement();
  }

  void Expect(TSTToken token, QLatin1String message) {
    scanner_.NextToken();
    if (Token() != token) Fail(message);
  }

  void RequireStatementEnd(bool else_may_follow) const {
    if (Token() != tid_EOF && Token() != tid_SEMICOL && !(Token() == tid_ELSE && else_may_follow))
      Fail(_msgSemiExpected);
  }

  OperationChain RequiredExpression(QLatin1String message_when_empty, Variant* result = nullptr) {
    if (!HasText()) Fail(message_when_empty);
    return CompileExpression(context_, scanner_, result);
  }

  StatementChain CompileStatements(ListRules rules) {
    EnsureStackRoom();
    rules.in_block = rules.end_token == tid_END;
    StatementChain chain;
    while (!EndsList(rules)) {
      if (Token() == tid_BEGIN) {
        OpenBlock(rules);
      } else if (Token() != tid_SEMICOL || HasText()) {
        CompileStatement(rules, chain);
      }
      scanner_.MarkStatement();
      if (!rules.is_list) break;
      scanner_.NextToken();
    }
    return chain;
  }

  void OpenBlock(ListRules& rules) const {
    RequireNoText();
    if (rules.in_block || rules.end_token != tid_NoToken) Fail(_msgUnexpectedBegin);
    rules.in_block = true;
    rules.else_may_follow = false;
  }

  /// Whether the token closes the list; raises when it closes something that is not open.
  bool EndsList(const ListRules& rules) {
    switch (Token()) {
      case tid_END: CloseList(rules.in_block, _msgEndWOBegin); break;
      case tid_UNTIL: CloseList(rules.end_token == tid_UNTIL, _msgUntilNotExpected); break;
      case tid_FINALLY: CloseList(rules.end_token == tid_FINALLY, _msgFinallyNotExpected); return true;
      case tid_EXCEPT: CloseList(rules.end_token == tid_FINALLY, _msgExceptNotExpected); return true;
      case tid_EOF: RequireNothingOpen(rules); return true;
      default: return false;
    }
    scanner_.NextToken();
    return true;
  }

  void CloseList(bool is_open, QLatin1String message) {
    BeginStatement();
    if (!is_open) Fail(message, true);
  }

  void RequireNothingOpen(const ListRules& rules) const {
    if (rules.in_block) Fail(_msgBeginWOEnd);
    if (rules.end_token == tid_UNTIL) Fail(_msgUntilExpected);
    if (rules.end_token == tid_FINALLY) Fail(_msgFinallyExpected);
    if (HasText()) Fail(_msgUnexpectedEOF);
  }

  void CompileStatement(const ListRules& rules, StatementChain& chain) {
    if (Token() == tid_ELSE) {
      scanner_.MarkStatement();
      if (!rules.else_may_follow) FailUnexpected(true);
      if (!HasText()) return;
    }
    TParserStatement& statement = chain.emplace_back();
    switch (Token()) {
      case tid_SEMICOL:
      case tid_ELSE: statement.Expr1 = CompileExpression(context_, scanner_); return;
      case tid_EQ: return CompileAssignment(rules, statement);
      case tid_IF: return CompileIf(rules, statement);
      case tid_FOR: return CompileFor(rules, statement);
      case tid_WHILE: return CompileWhile(rules, statement);
      case tid_REPEAT: return CompileRepeat(rules, statement);
      case tid_TRY: return CompileTry(rules, statement);
      case tid_BREAK: return CompileBreak(rules, statement);
      default: FailUnexpected(false);
    }
  }

  /// One statement or a block, after THEN, ELSE or DO.
  StatementChain CompileBranch(bool in_loop, bool else_may_follow) {
    scanner_.NextToken();
    StatementChain branch =
        CompileStatements({.is_list = Token() == tid_BEGIN, .in_loop = in_loop, .else_may_follow = else_may_follow});
    RequireStatementEnd(else_may_follow);
    scanner_.MarkStatement();
    return branch;
  }

  StatementChain CompileSection(TSTToken end_token, bool in_loop) {
    scanner_.NextToken();
    return CompileStatements({.end_token = end_token, .in_loop = in_loop});
  }

  bool TakeTarget(TParserStatement& statement) {
    const auto target = context_.ResolveTarget(scanner_.TextBetween());
    if (!target) return false;
    statement.Variable = target->cell;
    statement.VarObj = target->variable;
    return true;
  }

  void CompileAssignment(const ListRules& rules, TParserStatement& statement) {
    ExpressionTree tree;
    std::optional<int> item;
    if (!TakeTarget(statement) && !(item = PrepareTargetNode(context_, scanner_.TextBetween(), tree))) FailTarget();
    scanner_.NextToken();
    RequireStatementEnd(rules.else_may_follow);
    if (!HasText()) Fail(_msgInvalidAssignment);
    if (!item) {
      statement.Expr1 = CompileExpression(context_, scanner_, statement.Variable);
      return;
    }
    statement.Expr1 = CompileAssignedValue(context_, scanner_, tree, *item);
    statement.VarObj = ArrayHolder(tree, *item);
  }

  /// The variable whose array an item target writes into, at any depth: a[0][1] := 5 changes a, and
  /// whatever is computed from a must hear of it.
  TVariable* ArrayHolder(const ExpressionTree& tree, int item) {
    int node = tree[item].Children.front();
    while (tree[node].form == TExprNode::Form::kOperation && tree[node].Token == TToken::GetArrayItem)
      node = tree[node].Children.front();
    if (tree[node].form != TExprNode::Form::kIdentifier) return nullptr;
    const auto target = context_.ResolveTarget(tree[node].Name);
    return target ? target->variable : nullptr;
  }

  void CompileIf(const ListRules& rules, TParserStatement& statement) {
    BeginStatement();
    statement.Kind = stIfThen;
    Expect(tid_THEN, _msgThenExpected);
    statement.Expr1 = RequiredExpression(_msgInvalidCondition);
    statement.Block1 = CompileBranch(rules.in_loop, true);
    if (Token() == tid_ELSE) statement.Block2 = CompileBranch(rules.in_loop, rules.else_may_follow);
  }

  void CompileFor(const ListRules& rules, TParserStatement& statement) {
    BeginStatement();
    Expect(tid_EQ, _msgEQExpected);
    if (!TakeTarget(statement)) FailTarget();
    scanner_.NextToken();
    if (Token() != tid_TO && Token() != tid_DOWNTO) Fail(_msgTOExpected);
    statement.Kind = Token() == tid_TO ? stForUp : stForDown;
    statement.Expr1 = RequiredExpression(_msgInvalidForCycle, statement.Variable);
    Expect(tid_DO, _msgDOExpected);
    statement.Expr2 = RequiredExpression(_msgInvalidForCycle);
    statement.Block1 = CompileBranch(true, rules.else_may_follow);
  }

  void CompileWhile(const ListRules& rules, TParserStatement& statement) {
    BeginStatement();
    statement.Kind = stWhile;
    Expect(tid_DO, _msgDOExpected);
    statement.Expr1 = RequiredExpression(_msgInvalidCondition);
    statement.Block1 = CompileBranch(true, rules.else_may_follow);
  }

  void CompileRepeat(const ListRules& rules, TParserStatement& statement) {
    BeginStatement();
    statement.Kind = stRepeat;
    statement.Block1 = CompileSection(tid_UNTIL, true);
    RequireStatementEnd(rules.else_may_follow);
    statement.Expr1 = RequiredExpression(_msgInvalidCondition);
  }

  void CompileTry(const ListRules& rules, TParserStatement& statement) {
    BeginStatement();
    statement.Block1 = CompileSection(tid_FINALLY, rules.in_loop);
    statement.Kind = Token() == tid_EXCEPT ? stTryExcept : stTryFinally;
    statement.Block2 = CompileSection(tid_END, rules.in_loop);
    RequireStatementEnd(rules.else_may_follow);
  }

  void CompileBreak(const ListRules& rules, TParserStatement& statement) {
    BeginStatement();
    if (!rules.in_loop) Fail(_msgBreakNotInCycle, true);
    statement.Kind = stBreak;
    scanner_.NextToken();
    RequireStatementEnd(rules.else_may_follow);
  }

  TParserScanner& scanner_;
  TCompileContext& context_;
};

}  // namespace

StatementChain ParseProcedure(const QStringList& lines, TCompileContext& context) {
  TParserScanner scanner(lines);
  try {
    return StatementCompiler(scanner, context).CompileSource();
  } catch (EMathParserError& error) {
    error.Row = scanner.Row() + 1;
    error.Col = scanner.TokenPos() + 1;
    throw;
  }
}

}  // namespace pelmora
