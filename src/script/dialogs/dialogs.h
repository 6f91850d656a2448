// The dialogs in which a developer edits variables and user libraries.
#pragma once

#include <functional>

namespace pelmora {

class TScriptUserLib;
class TScriptVars;
class TVarsList;

/// Gets the edited copy when the user leaves with OK.
using TakeVariables = std::function<void(const TVarsList& edited)>;

/// Names and values only.
void EditVariableValues(const TVarsList& variables, const TakeVariables& take);
/// Also expressions and data fields.
void EditVariableDefinitions(TScriptVars& variables, const TakeVariables& take);
/// Each change is made in the library at once.
void EditUserLibrary(TScriptUserLib& library);

}  // namespace pelmora
