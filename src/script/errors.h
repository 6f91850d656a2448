// The errors of the script engine.
#pragma once

#include "platform/core/exception.h"
#include "script/messages.h"

namespace pelmora {

/// Any error of the engine. Those of the compiler tell where it stopped.
class EMathParserError : public Exception {
 public:
  using Exception::Exception;

  int Row = 0;  ///< from 1
  int Col = 0;  ///< from 1, in bytes
};

class ESyntaxError : public EMathParserError {
  using EMathParserError::EMathParserError;
};

class EMissMatchingBracket : public EMathParserError {
  using EMathParserError::EMathParserError;
};

/// A name that is invalid or taken.
class EBadName : public EMathParserError {
  using EMathParserError::EMathParserError;
};

/// A wrong number of arguments.
class EFuncParamsError : public EMathParserError {
  using EMathParserError::EMathParserError;
};

class EParserInternalError : public EMathParserError {
  using EMathParserError::EMathParserError;
};

class EUnknownVariable : public EMathParserError {
  using EMathParserError::EMathParserError;
};

class EUnknownFunction : public EMathParserError {
  using EMathParserError::EMathParserError;
};

class EFuncNotFound : public EMathParserError {
  using EMathParserError::EMathParserError;
};

/// Carries BREAK to the innermost loop.
class EBreakCycle : public Exception {
  using Exception::Exception;
};

/// What a script raises itself.
class EScriptException : public Exception {
  using Exception::Exception;
};

/// A refused change of the class registry.
class EParserError : public Exception {
  using Exception::Exception;
};

}  // namespace pelmora
