// Runs the module's scripts (numbering rules, list scripts, print scripts, flow conditions) on one shared parser.
#pragma once

#include "frame/text/markers.h"
#include "script/script_parser.h"

namespace pelmora {

/// The script's RESULT. `on_variable` answers the names that it does not define, and `on_function` the
/// functions that the engine does not know. Every error reaches the caller.
Variant RegExCalc(const QString& script, const TGetVariableEvent& on_variable = {},
                  const TGetFunctionEvent& on_function = {});

/// The functions that the module adds for scripts, formulas and print formats: SQL, SELECTSQLTEXT, JBIG,
/// SUBSTR, STRINGOFCHAR, N2B, QTQX, REGR and S2SS, in any case. For any other name the result stays and
/// the answer is false.
bool CallProgramFunction(const QString& name, std::span<const Variant> arguments, Variant& result,
                         const VariableCallback& variables = {});

}  // namespace pelmora
