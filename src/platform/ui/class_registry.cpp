#include "platform/ui/class_registry.h"

#include "platform/core/text.h"
#include "platform/core/variant.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

struct Registry {
  std::deque<TClass> built;
  std::vector<const TClass*> registered;
  QHash<QString, const TClass*> by_name;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

PropertyRef RequireProperty(const TObject& object, const QString& path) {
  const PropertyRef property = FindProperty(object, path);
  if (!property) throw EPropertyError(QString("Property %1 does not exist in %2").arg(path, object.ClassName()));
  return property;
}

}  // namespace

TClass::TClass(QString name, const TClass* parent) : name_(std::move(name)), parent_(parent) {
  if (!parent) return;
  properties_ = parent->properties_;
  properties_by_name_ = parent->properties_by_name_;
}

bool TClass::InheritsFrom(const TClass& ancestor) const {
  return this == &ancestor || (parent_ && parent_->InheritsFrom(ancestor));
}

bool TClass::InheritsFrom(const QString& class_name) const {
  return name_ == class_name || (parent_ && parent_->InheritsFrom(class_name));
}

std::unique_ptr<TObject> TClass::NewInstance() const {
  if (!factory_) throw Exception(QString("Class %1 cannot be created by name").arg(name_));
  return factory_();
}

const PropertyInfo* TClass::FindProperty(const QString& name) const {
  return properties_by_name_.value(UpperCase(name));
}

const MethodInfo* TClass::FindMethod(const QString& name) const {
  const auto found = methods_.constFind(UpperCase(name));
  if (found != methods_.cend()) return &*found;
  return parent_ ? parent_->FindMethod(name) : nullptr;
}

QStringList TClass::MethodNames() const {
  QStringList names = parent_ ? parent_->MethodNames() : QStringList();
  for (const MethodInfo& method : methods_) names << method.name;
  names.removeDuplicates();
  names.sort(Qt::CaseInsensitive);
  return names;
}

ClassBuilder::ClassBuilder(const char* name, const TClass& parent, std::unique_ptr<TObject> (*factory)())
    : type_(TheRegistry().built.emplace_back(name, &parent)) {
  type_.factory_ = factory;
}

PropertyInfo& ClassBuilder::AddProperty(const char* name, PropertyKind kind, const char* member_names) {
  PropertyInfo& info = type_.own_properties_.emplace_back();
  info.name = name;
  info.kind = kind;
  if (member_names) info.member_names = QString(member_names).remove(' ').split(',', Qt::SkipEmptyParts);

  // Publishing a name again replaces the inherited property in its place.
  const PropertyInfo*& entry = type_.properties_by_name_[UpperCase(info.name)];
  if (entry) {
    std::ranges::replace(type_.properties_, entry, &info);
  } else {
    type_.properties_.push_back(&info);
  }
  entry = &info;
  return info;
}

void ClassBuilder::AddMethod(const char* name, std::function<std::any(TObject&)> bind) {
  type_.methods_.insert(UpperCase(QString(name)), {name, std::move(bind)});
}

std::vector<int> published::UnpackIntegers(const QVariant& packed) {
  std::vector<int> numbers;
  for (const QVariant& number : packed.toList()) numbers.push_back(number.toInt());
  return numbers;
}

void RegisterClass(const TClass& type) {
  Registry& registry = TheRegistry();
  const QString key = UpperCase(type.Name());
  if (registry.by_name.value(key) == &type) return;
  if (type.Parent()) RegisterClass(*type.Parent());
  registry.by_name.insert(key, &type);
  registry.registered.push_back(&type);
}

const TClass* FindClass(const QString& name) { return TheRegistry().by_name.value(UpperCase(name)); }

std::vector<const TClass*> RegisteredClasses() { return TheRegistry().registered; }

PropertyRef FindProperty(const TObject& object, const QString& path) {
  const qsizetype dot = path.indexOf('.');
  const PropertyInfo* info = object.ClassType().FindProperty(dot < 0 ? path : path.left(dot));
  if (!info) return {};
  const QString rest = dot < 0 ? QString() : path.mid(dot + 1);
  if (dot < 0 || (info->kind == PropertyKind::kStrings && SameText(rest, "Strings")))
    return {const_cast<TObject*>(&object), info};
  const TObject* part = info->GetObject(object);
  return part ? FindProperty(*part, rest) : PropertyRef();
}

QString GetPropertyText(const TObject& object, const QString& path) {
  const PropertyRef property = RequireProperty(object, path);
  return property.info->GetText(*property.object);
}

void SetPropertyText(TObject& object, const QString& path, const QString& text) {
  const PropertyRef property = RequireProperty(object, path);
  property.info->SetText(*property.object, text);
}

Variant GetPropertyValue(const TObject& object, const QString& path) {
  const PropertyRef property = RequireProperty(object, path);
  return property.info->GetValue(*property.object);
}

void SetPropertyValue(TObject& object, const QString& path, const Variant& value) {
  const PropertyRef property = RequireProperty(object, path);
  property.info->SetValue(*property.object, value);
}

}  // namespace pelmora
