/*
 * Gives objects their run-time class queries, property copying between different classes, and the
 * lifeline behind weak references. Assign works from the published properties of both classes; the
 * lifeline is a shared cell that can outlive its object.
 */
#include "platform/ui/object.h"

#include "platform/core/string_list.h"
#include "platform/ui/class_registry.h"

namespace pelmora {
namespace {

// Relies on Assign having checked that both kinds are equal, as only the target's is looked at.
void CopyProperty(const PropertyInfo& from, const TObject& source, const PropertyInfo& to, TObject& target) {
  switch (to.kind) {
    case PropertyKind::kEvent: return to.GetEvent(target)->CopyFrom(*from.GetEvent(source));
    case PropertyKind::kStrings: *to.GetStrings(target) = *from.GetStrings(source); return;
    case PropertyKind::kObject:
    case PropertyKind::kCollection:
    case PropertyKind::kComponent: return to.SetObject(target, from.GetObject(source));
    default: return to.write(target, from.read(const_cast<TObject&>(source)));
  }
}

}  // namespace

TObject::~TObject() { CutLifeline(); }

const TClass& TObject::Class() {
  static const TClass type("TObject", nullptr);
  return type;
}

QString TObject::ClassName() const { return ClassType().Name(); }
bool TObject::InheritsFrom(const TClass& ancestor) const { return ClassType().InheritsFrom(ancestor); }
bool TObject::InheritsFrom(const QString& class_name) const { return ClassType().InheritsFrom(class_name); }

void TObject::Assign(const TObject& source) {
  if (&source == this) return;
  for (const PropertyInfo* to : ClassType().Properties()) {
    const PropertyInfo* from = source.ClassType().FindProperty(to->name);
    if (!from || from->kind != to->kind || (to->name == "Name" && InheritsFrom("TComponent"))) continue;
    // A property that the source reports as not stored is skipped, so the target keeps its own
    // value.
    if (!from->stored || from->stored(source)) CopyProperty(*from, source, *to, *this);
  }
}

// Made on first request, so an object nobody watches costs no allocation.
const std::shared_ptr<TObject*>& TObject::Lifeline() const {
  if (!lifeline_) lifeline_ = std::make_shared<TObject*>(const_cast<TObject*>(this));
  return lifeline_;
}

// Without a lifeline there is no weak reference to clear. Cutting twice does no harm, which
// matters as ~TObject cuts again after any earlier cut.
void TObject::CutLifeline() {
  if (lifeline_) *lifeline_ = nullptr;
}

}  // namespace pelmora
