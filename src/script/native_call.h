// Makes an ordinary typed routine callable from scripts.
//
//     functions.AddFunction("Twice", Native([](double x) { return 2 * x; }));
//     classes.AddClassMethod("TEdit", "Clear", NativeMember([](TEdit& edit) { edit.Clear(); }));
//
// Parameters and results are bool, quint8, quint16, qint16, int, double, long double, QString, Variant or a TObject*;
// a sole ArgArray parameter takes any number of arguments. Arguments are converted from left to right before the
// call. A Boolean result reaches the script as the integer 1 or 0, and a void routine leaves the result alone.
#pragma once

#include <tuple>
#include <type_traits>

#include "script/callbacks.h"
#include "script/function_object.h"
#include "script/objects/object_table.h"
#include "script/records.h"
#include "script/runtime/operators.h"

namespace pelmora {
namespace native {

template <class T, class U>
concept Is = std::is_same_v<std::remove_cvref_t<T>, U>;

template <class T>
constexpr TScriptTypesType TypeOf() {
  using enum TScriptTypesType;
  if (Is<T, void>) return typeVoid;
  if (Is<T, bool>) return typeBoolean;
  if (Is<T, quint8>) return typeByte;
  if (Is<T, quint16>) return typeWord;
  if (Is<T, qint16>) return typeSmallInt;
  if (Is<T, int>) return typeInteger;
  if (Is<T, TObject*>) return typeLongInt;
  if (Is<T, double>) return typeDouble;
  if (Is<T, long double>) return typeExtended;
  if (Is<T, ArgArray>) return typeArray;
  return Is<T, QString> ? typeString : typeVariant;
}

template <class T>
auto Argument(const TParserOperation& op, size_t index) {
  using Plain = std::remove_cvref_t<T>;
  if constexpr (Is<T, ArgArray>)
    return op.ArgValues();
  else if constexpr (Is<T, Variant>)
    return *op.Args[index];
  else if constexpr (Is<T, QString>)
    return op.Args[index]->ToText();
  else if constexpr (Is<T, TObject*>)
    return ObjectOf(*op.Args[index]);
  else if constexpr (Is<T, bool>)
    return quint8(op.Args[index]->ToInt()) != 0;
  else if constexpr (std::is_integral_v<Plain>)
    return Plain(op.Args[index]->ToInt());
  else
    return Plain(op.Args[index]->ToDouble());
}

template <class T>
Variant ResultValue(T result) {
  if constexpr (Is<T, ArgArray>)
    return {};  // refused at registration
  else if constexpr (Is<T, TObject*>)
    return HandleOf(result);
  else if constexpr (std::is_floating_point_v<T>)
    return RealResult(result);
  else if constexpr (std::is_integral_v<T>)
    return int(result);
  else
    return result;
}

/// The object, or for a constructor the class, that a member is called on.
template <class T>
T Receiver(const TParserOperation& op) {
  if constexpr (Is<T, TClass>)
    return *ClassOf(*op.ObjArg);
  else
    return dynamic_cast<T>(*ObjectOf(*op.ObjArg));
}

template <class Result, class... Params, size_t... kIndex>
void Call(const std::function<Result(const TParserOperation&, Params...)>& routine, TParserOperation& op,
          std::index_sequence<kIndex...>) {
  [[maybe_unused]] std::tuple<decltype(Argument<Params>(op, 0))...> arguments{Argument<Params>(op, kIndex)...};
  if constexpr (std::is_void_v<Result>)
    routine(op, std::get<kIndex>(arguments)...);
  else
    *op.ResultVar = ResultValue<Result>(routine(op, std::get<kIndex>(arguments)...));
}

template <class Result, class... Params>
ScriptFunction CreateStdFuncStub(std::function<Result(const TParserOperation&, Params...)> routine) {
  return {[routine](TParserOperation& op) { Call(routine, op, std::index_sequence_for<Params...>()); },
          (Is<Params, ArgArray> || ...) ? kAnyCount : int(sizeof...(Params)),
          {TypeOf<Params>()...},
          TypeOf<Result>()};
}

template <class Result, class... Params>
ScriptFunction FunctionStub(std::function<Result(Params...)> routine) {
  return CreateStdFuncStub(std::function(
      [routine](const TParserOperation&, Params... arguments) -> Result { return routine(arguments...); }));
}

template <class Result, class Self, class... Params>
ScriptFunction MemberStub(std::function<Result(Self, Params...)> routine) {
  return CreateStdFuncStub(std::function([routine](const TParserOperation& op, Params... arguments) -> Result {
    return routine(Receiver<Self>(op), arguments...);
  }));
}

/// Routines without state share the code made for their signature.
template <class Routine>
auto AsFunction(Routine routine) {
  if constexpr (std::is_empty_v<Routine>)
    return std::function(+routine);
  else
    return std::function(std::move(routine));
}

}  // namespace native

template <class Routine>
ScriptFunction Native(Routine routine) {
  return native::FunctionStub(native::AsFunction(std::move(routine)));
}

/// For the class registry. The routine's first parameter is a reference to the object, or a `const TClass&`.
template <class Routine>
ScriptFunction NativeMember(Routine routine) {
  return native::MemberStub(native::AsFunction(std::move(routine)));
}

}  // namespace pelmora
