// Turns an expression into operations.
//
// They run deepest level first, each level from left to right, and without branching: both sides of
// AND are always computed, and f(g(x)) + h(y) calls g, f and h in that order.
#pragma once

#include "script/compiler/grammar.h"
#include "script/records.h"

namespace pelmora {

class TParserScanner;

/// Compiles the text before the scanner's token. The last operation writes into `result`, if given.
OperationChain CompileExpression(TCompileContext& context, const TParserScanner& scanner, Variant* result = nullptr);

/// The same for the value of an assignment to the array item or member that is node `target` of `tree`.
OperationChain CompileAssignedValue(TCompileContext& context, const TParserScanner& scanner, ExpressionTree& tree,
                                    int target);

}  // namespace pelmora
