// The engine's message texts. Whoever raises one appends the details.
#pragma once

#include <QLatin1String>

namespace pelmora {

// A QLatin1String only refers to its literal, so these constants own no storage. It reads each
// byte as one character, so the texts must stay within Latin-1.
inline constexpr QLatin1String _msgMissingBrackets("Missing brackets in expression");
// Ends in its own colon, as do the texts for an unknown variable and an unknown function. The
// others do not, so whoever raises one of those adds the separator along with the details.
inline constexpr QLatin1String _msgParseError("Syntax error in expression:");
inline constexpr QLatin1String _msgInternalError("Internal error");
inline constexpr QLatin1String _msgMismatchArgs("Arguments mismatching");
inline constexpr QLatin1String _msgReferenceError("This item is referenced by another!");
// AddIntLinkTo raises this with the name of the item that was about to be used. If A uses B and B
// then tries to use A, the text is "Circular reference: A".
inline constexpr QLatin1String _msgCircularReference("Circular reference");
// Raised as EBadName both when a function is added by name and when one is renamed. A clash on Foo
// reads "Duplicated identifier. Registered function: Foo".
inline constexpr QLatin1String _msgDuplicateIdent("Duplicated identifier");
// AddFunction and AddStdFunction raise this before they create anything, with the refused name
// after a colon.
inline constexpr QLatin1String _msgInvalidIdent("Invalid identifier name");
inline constexpr QLatin1String _msgUnknownVar("Expression uses unknown variable:");
inline constexpr QLatin1String _msgUnknownFunc("Expression uses unknown function:");
inline constexpr QLatin1String _msgFuncNotFound("Specified function does not exist");
inline constexpr QLatin1String _msgNoSelection("No selected item");
inline constexpr QLatin1String _msgWrongDataSource("Wrong DataSource component");
inline constexpr QLatin1String _msgWrongComponent("Wrong component");
// SetRTFunction raises this when typeVoid or typeArray stands among two or more parameter types.
// The constructor of TFuncObj goes through the same check, so it can come before the function
// belongs to a registry.
inline constexpr QLatin1String _msgInvalidParamTypes("Invalid parameter types in registered function");
// Only a result of typeArray leads to this; typeVoid, the default, is accepted.
inline constexpr QLatin1String _msgInvalidResultType("Invalid result type in registered function");
inline constexpr QLatin1String _msgInvalidObjMethod("Invalid object method");
inline constexpr QLatin1String _msgInvalidOLEMethod("Invalid OLE object method or property");
inline constexpr QLatin1String _msgInvalidObjRef("Invalid object reference");
inline constexpr QLatin1String _msgIsNotArray("Returned result is not a variant array");
inline constexpr QLatin1String _msgIsNotArrayDim("Returned variant array has dimensions that do not match required");
inline constexpr QLatin1String _msgVarArrayOutOfBounds("Index in variant array is out of bounds");
inline constexpr QLatin1String _msgPropertyIsNotReadable("The object property is not readable");
inline constexpr QLatin1String _msgPropertyIsNotWriteable("The object property is not writeable");
inline constexpr QLatin1String _msgIsNotConstructor("The object method is not constructor");
inline constexpr QLatin1String _msgIdentExpected("Valid identifier expected");
inline constexpr QLatin1String _msgSemiExpected("Semicolon expected");
inline constexpr QLatin1String _msgThenExpected("THEN expected in statement");
inline constexpr QLatin1String _msgUnexpectedBegin("BEGIN not expected");
inline constexpr QLatin1String _msgBeginWOEnd("END expected");
inline constexpr QLatin1String _msgEndWOBegin("END without BEGIN");
inline constexpr QLatin1String _msgUntilNotExpected("UNTIL not expected");
inline constexpr QLatin1String _msgUntilExpected("UNTIL expected");
inline constexpr QLatin1String _msgExceptNotExpected("EXCEPT not expected");
inline constexpr QLatin1String _msgFinallyNotExpected("FINALLY not expected");
inline constexpr QLatin1String _msgFinallyExpected("FINALLY or EXCEPT expected");
inline constexpr QLatin1String _msgEQExpected("Equation - \":=\", expected in statement");
inline constexpr QLatin1String _msgTOExpected("TO expected in statement");
inline constexpr QLatin1String _msgDOExpected("DO expected in statement");
inline constexpr QLatin1String _msgBreakNotInCycle("BREAK not within cycle");
inline constexpr QLatin1String _msgInvalidAssignment("Invalid assignment");
inline constexpr QLatin1String _msgInvalidCondition("Invalid condition");
inline constexpr QLatin1String _msgInvalidForCycle("Invalid FOR cycle");
inline constexpr QLatin1String _msgUnexpectedToken("Unexpected token");
inline constexpr QLatin1String _msgUnexpectedEOF("Unexpected EOF");
inline constexpr QLatin1String _msgEndlessString("The string exceeds the end of the script");

}  // namespace pelmora
