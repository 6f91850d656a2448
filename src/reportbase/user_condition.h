// Conditions that users write. They may ask anything, but must stay inside their brackets: the rights filter stands
// behind them.
#pragma once

#include "platform/core/sql.h"

namespace pelmora {

/// The text in brackets; nothing for a blank one. Raises unless, as the database will read it, it is one expression
/// whose brackets and apostrophes pair up, without a comment, a ";" or a "?".
Sql BracketedCondition(const QString& text);

}  // namespace pelmora
