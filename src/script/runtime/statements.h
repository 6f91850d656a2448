// Runs compiled statements.
#pragma once

#include "script/records.h"

namespace pelmora {

void CalcStatements(CompiledScript& script, StatementChain& chain);

/// Runs `action` for an operation; when that raises, the evaluator learns the operation's position.
void AtOperation(TParserOperation& operation, const TMathProcedure& action);

}  // namespace pelmora
