/*
 * Copies an operation's operands into values of their own, and stops a run whose script has lost
 * its evaluator.
 */
#include "script/records.h"

#include "script/errors.h"

namespace pelmora {

std::vector<Variant> TParserOperation::ArgValues() const {
  std::vector<Variant> values;
  values.reserve(Args.size());
  for (const Variant* argument : Args) values.push_back(*argument);
  return values;
}

TEvalObj& CompiledScript::RequireEvaluator() const {
  if (!Evaluator) throw EMathParserError("The script was changed while it was running");
  return *Evaluator;
}

}  // namespace pelmora
