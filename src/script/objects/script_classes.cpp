#include "script/objects/script_classes.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/ui/publish.h"
#include "script/builtins/builtins.h"
#include "script/errors.h"
#include "script/native_call.h"
#include "script/objects/script_errors.h"

namespace pelmora {
namespace {

using Kind = TScriptClassMember::Kind;

constexpr char kRootClass[] = "TObject";

QString KeyOf(const std::unique_ptr<TScriptClassMember>& member) { return UpperCase(member->MemberName); }

bool DescendsFrom(const TScriptClass* type, const TScriptClass& ancestor) {
  while (type && type != &ancestor) type = type->ParClass;
  return type != nullptr;
}

TObject* NewObject(const TClass& type) {
  if (&type == &TObject::Class()) return KeepForScript(std::make_shared<TObject>());
  if (!type.CanCreate()) throw Exception(type.Name() + " cannot be made");
  if (!type.InheritsFrom(TComponent::Class())) return KeepForScript(type.NewInstance());
  // A component that has got an owner meanwhile is that owner's to free, and may be gone.
  TComponent* component = CreateComponent(type, nullptr);
  const auto free = [alive = Weak(component)](TComponent*) {
    if (alive && !alive->Owner()) alive->Free();
  };
  return KeepForScript({component, free});
}

/// Scripts free what they made, and components that have an owner to tell. Anything else is held by code that would
/// not learn of it.
void FreeObject(TObject& object) {
  auto* component = dynamic_cast<TComponent*>(&object);
  if (component && component->Owner()) return component->Free();
  if (!ReleaseFromScript(object)) throw ESyntaxError(_msgInvalidObjRef);
}

TObject* NewError(const TClass& type, const QString& message, int help_context) {
  return KeepForScript(std::make_shared<ErrorObject>(type, message, help_context));
}

}  // namespace

TScriptClassMember::TScriptClassMember(const TScriptClass& owner, Kind kind, const QString& name, ScriptFunction read,
                                       ScriptFunction write)
    : ScriptClass(owner),
      kind(kind),
      MemberName(name),
      FuncObj(name, std::move(read)),
      WriteFunc(name, std::move(write)) {}

bool TScriptClassMember::Serves(MemberUse use) const {
  return use == MemberUse::kWrite ? kind == Kind::kProperty : IsConstructor() == (use == MemberUse::kConstruct);
}

PELMORA_PUBLISH(TScriptRegClasses) {}

TScriptRegClasses::TScriptRegClasses() {
  classes_.push_back(std::make_unique<TScriptClass>(kRootClass, nullptr, &TObject::Class()));
  RegisterRootMembers();
}

void TScriptRegClasses::RegisterRootMembers() {
  AddClassConstructor(kRootClass, "Create", NativeMember(NewObject));
  AddClassMethod(kRootClass, "ClassType", NativeMember([](TObject& self) { return HandleOf(self.ClassType()); }));
  AddClassMethod(kRootClass, "ClassName", NativeMember([](TObject& self) { return self.ClassName(); }));
  AddClassMethod(kRootClass, "Free", NativeMember(FreeObject));

  const QString error = "Exception";
  RegisterClassType(error, kRootClass, ErrorObject::ExceptionClass());
  AddClassConstructor(error, "Create",
                      NativeMember([](const TClass& type, const QString& text) { return NewError(type, text, 0); }));
  AddClassConstructor(error, "CreateHelp", NativeMember(NewError));
  AddClassConstructor(error, "CreateRes",
                      NativeMember([](const TClass& type, int id) { return NewError(type, LoadStr(id), 0); }));
  AddClassConstructor(error, "CreateResHelp", NativeMember([](const TClass& type, int id, int help_context) {
                        return NewError(type, LoadStr(id), help_context);
                      }));
  AddClassProperty(error, "Message", NativeMember([](ErrorObject& self) { return self.Message; }),
                   NativeMember([](ErrorObject& self, const QString& text) { self.Message = text; }));
  AddClassProperty(error, "HelpContext", NativeMember([](ErrorObject& self) { return self.HelpContext; }),
                   NativeMember([](ErrorObject& self, int context) { self.HelpContext = context; }));
  RegisterClassType("EScriptException", error, ErrorObject::ScriptExceptionClass());
}

const TScriptClass* TScriptRegClasses::FindScriptClass(const QString& name) const {
  const auto found = std::ranges::find_if(classes_, [&](const auto& type) { return SameText(type->ClsName, name); });
  return found == classes_.end() ? nullptr : found->get();
}

const TScriptClass& TScriptRegClasses::RequireClass(const QString& name) const {
  const TScriptClass* type = FindScriptClass(name);
  if (!type) throw EParserError("Class does not exist: " + name);
  return *type;
}

const TClass* TScriptRegClasses::GetClass(const QString& name) const {
  const TScriptClass* type = FindScriptClass(name);
  return type ? type->RTClass : nullptr;
}

void TScriptRegClasses::RegisterClassType(const QString& name, const QString& parent_name, const TClass& type) {
  if (FindScriptClass(name)) throw EParserError("Class already exists: " + name);
  const TScriptClass* parent = FindScriptClass(parent_name.isEmpty() ? kRootClass : parent_name);
  if (!parent) throw EParserError("Parent class does not exist: " + parent_name);
  classes_.push_back(std::make_unique<TScriptClass>(name, parent, &type));
}

void TScriptRegClasses::UnregisterClassType(const QString& name) {
  const TScriptClass& type = RequireClass(name);
  if (!type.ParClass) throw EParserError("The root class cannot be unregistered: " + name);
  std::erase_if(members_, [&](const auto& member) { return DescendsFrom(&member->ScriptClass, type); });
  const auto leaving =
      std::ranges::partition(classes_, [&](const auto& other) { return !DescendsFrom(other.get(), type); });
  classes_.erase(leaving.begin(), leaving.end());
}

void TScriptRegClasses::AddClassConstructor(const QString& class_name, const QString& name, ScriptFunction function,
                                            const QString& description) {
  AddMember(class_name, Kind::kConstructor, name, std::move(function), {}, description);
}

void TScriptRegClasses::AddClassMethod(const QString& class_name, const QString& name, ScriptFunction function,
                                       const QString& description) {
  AddMember(class_name, Kind::kMethod, name, std::move(function), {}, description);
}

void TScriptRegClasses::AddClassProperty(const QString& class_name, const QString& name, ScriptFunction reader,
                                         ScriptFunction writer, const QString& description) {
  AddMember(class_name, Kind::kProperty, name, std::move(reader), std::move(writer), description);
}

void TScriptRegClasses::AddMember(const QString& class_name, Kind kind, const QString& name, ScriptFunction read,
                                  ScriptFunction write, const QString& description) {
  const TScriptClass& owner = RequireClass(class_name);
  if (IndexOfOwnMember(owner, name) >= 0) throw EParserError("A class method with this name already exists: " + name);
  auto member = std::make_unique<TScriptClassMember>(owner, kind, name, std::move(read), std::move(write));
  member->MemberDescr = description;
  members_.insert(std::ranges::upper_bound(members_, UpperCase(name), {}, KeyOf), std::move(member));
}

void TScriptRegClasses::ClearClassMember(const QString& class_name, const QString& name) {
  const int index = IndexOfOwnMember(RequireClass(class_name), name);
  if (index < 0) throw EParserError("A class method with this name does not exists: " + name);
  members_.erase(members_.begin() + index);
}

bool TScriptRegClasses::IsNamed(int index, const QString& name) const {
  return size_t(index) < members_.size() && SameText(members_[index]->MemberName, name);
}

int TScriptRegClasses::IndexOfMember(const QString& name) const {
  const int index = int(std::ranges::lower_bound(members_, UpperCase(name), {}, KeyOf) - members_.begin());
  return IsNamed(index, name) ? index : -1;
}

int TScriptRegClasses::IndexOfOwnMember(const TScriptClass& owner, const QString& name) const {
  for (int i = IndexOfMember(name); IsNamed(i, name); ++i)
    if (&members_[i]->ScriptClass == &owner) return i;
  return -1;
}

TScriptClassMember* TScriptRegClasses::FindClassMember(const TClass& type, const QString& name, int hint,
                                                       MemberUse use) const {
  const int first = IsNamed(hint, name) && !IsNamed(hint - 1, name) ? hint : IndexOfMember(name);
  for (const TClass* ancestor = &type; ancestor; ancestor = ancestor->Parent())
    for (int i = first; IsNamed(i, name); ++i)
      if (members_[i]->Serves(use) && SameText(members_[i]->ScriptClass.ClsName, ancestor->Name()))
        return members_[i].get();
  return nullptr;
}

}  // namespace pelmora
