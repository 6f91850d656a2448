/*
 * Carries script objects through C++ exceptions: RaiseExcept throws a RaisedObject that holds the
 * object, and HandledError takes the same object out again, or builds an ErrorObject for any other
 * exception, and keeps it in innermost_error for ExceptObject.
 */
#include "script/objects/script_errors.h"

#include "platform/ui/class_registry.h"
#include "script/errors.h"
#include "script/objects/object_table.h"

namespace pelmora {
namespace {

struct RaisedObject : EScriptException {
  using EScriptException::EScriptException;

  std::shared_ptr<TObject> object;
};

Weak<TObject> innermost_error;

std::shared_ptr<TObject> ObjectFor(const std::exception& error) {
  const auto* raised = dynamic_cast<const RaisedObject*>(&error);
  if (raised && raised->object) return raised->object;
  const TClass& type = raised ? ErrorObject::ScriptExceptionClass() : ErrorObject::ExceptionClass();
  return std::make_shared<ErrorObject>(type, ErrorMessage(error));
}

}  // namespace

const TClass& ErrorObject::ExceptionClass() {
  static const TClass type("Exception", &TObject::Class());
  return type;
}

const TClass& ErrorObject::ScriptExceptionClass() {
  static const TClass type("EScriptException", &ExceptionClass());
  return type;
}

void RaiseExcept(TObject* object) {
  if (!object) throw ESyntaxError(_msgInvalidObjRef);
  const auto* error = dynamic_cast<const ErrorObject*>(object);
  // The message is read before the object is released from the script; an object that is no
  // ErrorObject gives its class name.
  RaisedObject raised(error ? error->Message : object->ClassName());
  raised.object = ReleaseFromScript(*object);
  throw raised;
}

// object_ is declared before innermost_, so it is ready when the guard needs its pointer.
HandledError::HandledError(const std::exception& error)
    : object_(ObjectFor(error)), innermost_(innermost_error, object_.get()) {}

TObject* HandledError::ExceptObject() { return innermost_error; }

}  // namespace pelmora
