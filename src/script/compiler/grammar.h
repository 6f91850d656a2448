// The expression grammar: reads an expression text into a tree.
//
// Loosest first: OR, XOR, AND, =, <>, <, <=, >, >=, SHL, SHR, +, -, *, then DIV, MOD and /
// together, NOT, ~, ^. Each is a level of its own, so 7 * 7 DIV 2 is 7 * (7 DIV 2). "-", DIV, MOD
// and / group to the left, the others to the right; ^ does not chain. A negation cannot be a right
// operand (a * -b), but a negative number can (a * -5). Stored scripts rely on all of this.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/core/variant.h"
#include "script/records.h"

namespace pelmora {

struct TCompileContext;

/// One sub-expression.
struct TExprNode {
  enum class Form { kIdentifier, kObjectRef, kDataField, kConstant, kOperation };

  Form form = Form::kOperation;
  TToken Token = TToken::variab;
  QString Name = {};   // identifier, component path, function, member, or the text of an array
  QString Field = {};  // of a data field
  Variant Value = {};  // of a constant
  int MemberIndex = -1;
  std::vector<int> Children = {};  // positions in the tree, in operand order
};

/// A tree in one flat list, so that its depth costs no stack.
using ExpressionTree = std::vector<TExprNode>;

/// Adds the expression to the tree and returns its root. Raises when it is malformed.
int ParseExpressionText(const TCompileContext& context, const QString& text, ExpressionTree& tree);

/// Adds an assignment target that is an array item or a member, as the operation that writes it.
/// Its last operand, the value, is still to come.
std::optional<int> PrepareTargetNode(const TCompileContext& context, const QString& text, ExpressionTree& tree);

}  // namespace pelmora
