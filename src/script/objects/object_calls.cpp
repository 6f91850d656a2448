#include "script/objects/object_calls.h"

#include <algorithm>

#include "platform/ui/form.h"
#include "script/errors.h"
#include "script/evaluator.h"
#include "script/objects/component_lookup.h"
#include "script/objects/object_table.h"
#include "script/objects/script_classes.h"
#include "script/records.h"

namespace pelmora {
namespace {

using Operation = TParserOperation;

constexpr char kInvalidClassRef[] = "Invalid class reference";

Variant ReadProperty(const TObject& object, const PropertyInfo& property) {
  using enum PropertyKind;
  switch (property.kind) {
    case kInteger:
    case kBoolean:
    case kEnumeration:
    case kColor:
    case kShortCut: {
      const qint64 ordinal = property.GetOrdinal(object);
      return ordinal == int(ordinal) ? Variant(ordinal) : Variant(double(ordinal));
    }
    case kFloat: return property.GetValue(object);
    case kChar:
    case kString: return property.GetText(object);
    case kObject:
    case kCollection:
    case kComponent: return HandleOf(property.GetObject(object));
    default: return Variant::Null();
  }
}

TObject* ObjectOrNone(const Variant& handle) {
  TObject* object = ObjectOf(handle);
  if (!object && handle.ToInt() != 0) throw ESyntaxError(_msgInvalidObjRef);
  return object;
}

void WriteProperty(TObject& object, const PropertyInfo& property, const Variant& value) {
  using enum PropertyKind;
  switch (property.kind) {
    case kInteger:
    case kEnumeration:
    case kColor:
    case kShortCut: return property.SetOrdinal(object, value.ToInt64());
    case kBoolean: return property.SetOrdinal(object, value.ToBool());
    case kFloat: return property.SetValue(object, value.ToDouble());
    case kChar:
    case kString: return property.SetText(object, value.ToText());
    case kObject:
    case kCollection:
    case kComponent: return property.SetObject(object, ObjectOrNone(value));
    default: return;
  }
}

TComponent* OwnedComponent(TObject& object, const QString& name) {
  auto* component = dynamic_cast<TComponent*>(&object);
  const bool offers_components = dynamic_cast<TForm*>(component) || std::ranges::count(DataModules(), component) > 0;
  return offers_components ? component->FindComponent(name) : nullptr;
}

QString MemberText(const TClass& type, const Operation& op) { return type.Name() + u'.' + op.Name; }

[[noreturn]] void RaiseNoMember(const TClass& type, const Operation& op) {
  throw ESyntaxError(_msgInvalidObjMethod + ": " + MemberText(type, op));
}

/// False when the class registry has no such member.
bool CallClassMember(const TScriptRegFuncs& registry, const TClass& type, MemberUse use, Operation& op) {
  constexpr QLatin1String kWhenUnassigned[] = {_msgPropertyIsNotReadable, _msgPropertyIsNotWriteable,
                                               _msgIsNotConstructor};
  const TScriptRegClasses* classes = registry.RegClasses();
  TScriptClassMember* member = classes ? classes->FindClassMember(type, op.Name, op.MemberIndex, use) : nullptr;
  if (!member) return false;
  TFuncObj& function = member->FunctionFor(use);
  if (!function.IsAssigned()) throw ESyntaxError(kWhenUnassigned[int(use)] + ": " + MemberText(type, op));
  if (function.ArgCnt() != kAnyCount && function.ArgCnt() != op.ArgCount())
    throw EFuncParamsError(_msgMismatchArgs + " " + MemberText(type, op));
  op.Owner->RequireEvaluator().Link.AddIntLinkTo(function.Link);
  const TMathProcedure handler = function.Handler();  // the call may free the class registry
  handler(op);
  return true;
}

TObject& GetObjectArg(const Operation& op) {
  TObject* object = op.ObjArg ? ObjectOf(*op.ObjArg) : nullptr;
  if (!object) throw ESyntaxError(_msgInvalidObjRef);
  return *object;
}

void _CreateObject(TScriptRegFuncs& registry, Operation& op) {
  const TClass* type = op.ObjArg ? ClassOf(*op.ObjArg) : nullptr;
  if (!type) throw ESyntaxError(kInvalidClassRef);
  if (!CallClassMember(registry, *type, MemberUse::kConstruct, op)) RaiseNoMember(*type, op);
}

void _ExecObjMethod(TScriptRegFuncs& registry, Operation& op) {
  // A constructor that no class registry knew at compile time.
  if (op.ObjArg && ClassOf(*op.ObjArg)) return _CreateObject(registry, op);
  TObject& object = GetObjectArg(op);
  if (const PropertyInfo* property = object.ClassType().FindProperty(op.Name)) {
    *op.ResultVar = ReadProperty(object, *property);
  } else if (!CallClassMember(registry, object.ClassType(), MemberUse::kCallOrRead, op)) {
    TComponent* component = OwnedComponent(object, op.Name);
    if (!component) RaiseNoMember(object.ClassType(), op);
    *op.ResultVar = HandleOf(component);
  }
}

void _SetObjProp(TScriptRegFuncs& registry, Operation& op) {
  TObject& object = GetObjectArg(op);
  if (const PropertyInfo* property = object.ClassType().FindProperty(op.Name))
    WriteProperty(object, *property, *op.Args.back());
  else if (!CallClassMember(registry, object.ClassType(), MemberUse::kWrite, op))
    RaiseNoMember(object.ClassType(), op);
}

/// The inner script sees the same functions and only its own variables.
struct InnerScope final : ScriptScope {
  explicit InnerScope(TScriptRegFuncs& functions) : registry(&functions) {}

  TComponent* GetHost() const override { return registry; }
  TScriptRegFuncs* ProvideRegFuncs() override { return registry; }

  Weak<TScriptRegFuncs> registry;
};

void _ExecScript(TScriptRegFuncs& registry, Operation& op) {
  if (op.Args.empty()) return;
  const std::vector<Variant> arguments = op.ArgValues();
  InnerScope scope(registry);
  TEvalObj inner(scope);
  inner.SetSourceStr(arguments[0].ToText());
  *op.ResultVar = inner.F(ArgArray(arguments).subspan(1));
}

/// Errors from outside the engine reach the script as `replacement`.
ScriptFunction ObjectCall(TScriptRegFuncs& registry, void (*call)(TScriptRegFuncs&, Operation&), QString replacement) {
  const auto handler = [&registry, call, replacement](Operation& op) {
    try {
      call(registry, op);
    } catch (const EMathParserError&) {
      throw;
    } catch (const std::exception&) {
      throw ESyntaxError(replacement);
    }
  };
  return {handler, kAnyCount};
}

}  // namespace

BuiltIns RunTimeFunctions(TScriptRegFuncs& registry) {
  return {
      {"CreateObject", "Creates an object", ObjectCall(registry, _CreateObject, kInvalidClassRef), fct_Internal},
      {"ExecObjMethod", "Executes an object method", ObjectCall(registry, _ExecObjMethod, _msgInvalidObjRef),
       fct_Internal},
      {"SetObjProp", "Sets an object property", ObjectCall(registry, _SetObjProp, _msgInvalidObjRef), fct_Internal},
      {"ExecScript",
       "Executes a script",
       {[&registry](Operation& op) { _ExecScript(registry, op); }, kAnyCount},
       fct_System},
  };
}

}  // namespace pelmora
