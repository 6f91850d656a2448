// What runs when a script uses a member of an object, or runs another script.
//
// A member is looked for among the published properties, then in the class registry, then among the components of
// a form or data module.
#pragma once

#include "script/builtins/builtins.h"

namespace pelmora {

/// CreateObject, ExecObjMethod, SetObjProp and ExecScript, working for `registry`.
BuiltIns RunTimeFunctions(TScriptRegFuncs& registry);

}  // namespace pelmora
