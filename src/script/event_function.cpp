/*
 * Ties a component to one script function, so that a handler set on the component answers the
 * calls. Each points at the other, and whichever is destroyed first clears the other's pointer.
 */
#include "script/event_function.h"

#include "platform/ui/publish.h"
#include "script/function_registry.h"
#include "script/native_call.h"

namespace pelmora {

PELMORA_PUBLISH(TScriptEventFunc) {
  PROPERTY(FuncName);
  PROPERTY(FuncDescr);
  PROPERTY(FuncCategory);
}

TScriptEventFunc::TScriptEventFunc(TFuncObj& function) : function_(&function) {
  function.event_func_ = this;
  SetOnEvaluate({});
}

TScriptEventFunc::~TScriptEventFunc() {
  if (!function_) return;
  // Cleared before the removal: the pointer that RemoveFuncObj returns is dropped here, which
  // destroys the function, and its destructor would otherwise free this component a second time.
  function_->event_func_ = nullptr;
  if (TScriptRegFuncs* registry = function_->Owner()) registry->RemoveFuncObj(*function_);
}

void TScriptEventFunc::SetOnEvaluate(TEvaluateFuncEvent handler) {
  if (!handler) handler = [](ArgArray) { return 0; };
  function_->SetRTFunction(Native(std::move(handler)));
}

}  // namespace pelmora
