#include "platform/ui/event.h"

#include "platform/ui/class_registry.h"

namespace pelmora {

bool EventBase::Bind(TObject& target, const QString& name) {
  Clear();
  const MethodInfo* method = target.ClassType().FindMethod(name);
  if (!method) return false;
  if (!Take(method->bind(target)))
    throw EPropertyError(QString("The parameters of %1::%2 do not fit the event").arg(target.ClassName(), name));
  method_name_ = method->name;
  return true;
}

void EventBase::Clear() {
  Take({});
  method_name_.clear();
}

void EventBase::CopyFrom(const EventBase& other) {
  method_name_ = Take(other.Handler()) ? other.method_name_ : QString();
}

}  // namespace pelmora
