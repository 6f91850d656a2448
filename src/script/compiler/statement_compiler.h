// Compiles a whole source: one expression, whose value becomes RESULT, or a list of statements.
#pragma once

#include <QStringList>

#include "script/records.h"

namespace pelmora {

struct TCompileContext;

/// Stops at the first error, and gives an EMathParserError the row and column of the token it stood at.
StatementChain ParseProcedure(const QStringList& lines, TCompileContext& context);

}  // namespace pelmora
