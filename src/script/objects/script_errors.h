// Errors as objects that scripts can make, raise and look at.
#pragma once

#include <exception>
#include <memory>

#include "platform/core/scope_guards.h"
#include "platform/ui/object.h"

namespace pelmora {

class ErrorObject : public TObject {
 public:
  /// The classes that scripts know as Exception and EScriptException.
  static const TClass& ExceptionClass();
  static const TClass& ScriptExceptionClass();

  ErrorObject(const TClass& type, QString message, int help_context = 0)
      : Message(std::move(message)), HelpContext(help_context), type_(type) {}

  const TClass& ClassType() const override { return type_; }

  QString Message;
  int HelpContext;

 private:
  const TClass& type_;
};

/// Raises the object as an EScriptException. One that a script has made ends with that error.
void RaiseExcept(TObject* object);

/// While it lives, the error is the one that an EXCEPT section is handling.
class HandledError {
 public:
  explicit HandledError(const std::exception& error);

  /// The innermost one as an object; null when there is none.
  static TObject* ExceptObject();

 private:
  std::shared_ptr<TObject> object_;
  ScopedValue<Weak<TObject>> innermost_;
};

}  // namespace pelmora
