/*
 * Offers built-in functions to scripts by name. CallProgramFunction finds the name in a table,
 * bundles arguments and variables into a Call, and stores the text that the function returns. The
 * functions read their arguments through Call, so a short argument list needs no checks of their
 * own.
 */
#include <QHash>

#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/scripts/script_runner.h"
#include "frame/text/chinese_capitals.h"
#include "frame/text/conversions.h"
#include "frame/text/patterns.h"
#include "platform/core/gbk.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

/// An argument that was not given, or is Null, reads as empty.
struct Call {
  Variant At(size_t index) const {
    return index < arguments.size() && !arguments[index].IsNull() ? arguments[index] : Variant();
  }
  QString Text(size_t index) const { return At(index).ToText(); }
  int Whole(size_t index) const { return At(index).ToInt(); }

  // Both members only refer to the caller's data, so a Call must not outlive the function call it
  // was made for.
  std::span<const Variant> arguments;
  const VariableCallback& variables;
};

QString FirstValueOfQuery(const Call& call) {
  // Variables in the statement are expanded before it runs.
  return GetSQLValue(ExpandStatement(call.Text(0), nullptr, call.variables));
}

QString AmountInCapitals(const Call& call) {
  // A cell or field that is still empty is an amount of nothing.
  return MoneyToChineseCapitals(Trim(call.Text(0)).isEmpty() ? 0 : call.At(0).ToDouble());
}

QString Substring(const Call& call) {
  const int start = call.Whole(1);
  const int length = call.Whole(2);
  // Counts from 1 and in GBK bytes, where a Chinese character takes two: start 3 and length 2 of
  // "单据A" give "据". The guard is needed because mid would take a negative length as "up to the
  // end".
  return start < 1 || length < 0 ? QString() : FromGbk(ToGbk(call.Text(0)).mid(start - 1, length));
}

QString Repeated(const Call& call) {
  constexpr qint64 kLongestText = 10'000'000;
  // Multiplied in 64 bits, so that the product cannot overflow before it is compared. A negative
  // count passes, and repeated then returns an empty text.
  if (call.Text(0).size() * qint64(call.Whole(1)) > kLongestText) throw Exception("STRINGOFCHAR 的结果过长");
  return call.Text(0).repeated(call.Whole(1));
}

}  // namespace

bool CallProgramFunction(const QString& name, std::span<const Variant> arguments, Variant& result,
                         const VariableCallback& variables) {
  static const QHash<QString, QString (*)(const Call&)> functions = {
      {"SELECTSQLTEXT", FirstValueOfQuery},
      {"SQL", FirstValueOfQuery},
      {"JBIG", AmountInCapitals},
      {"SUBSTR", Substring},
      {"STRINGOFCHAR", Repeated},
      {"N2B", [](const Call& c) { return NumberToCapitalDigits(c.Whole(0)); }},
      {"QTQX", [](const Call& c) { return ScopeLimit(c.Text(0)); }},
      {"REGR", [](const Call& c) { return Trim(RegExCollectMatches(c.Text(0), c.Text(1), {c.Whole(2)})); }},
      {"S2SS", [](const Call& c) { return WrapCommaItems(c.Text(0), c.Text(1), c.Text(2), c.Text(3)); }},
  };
  // The keys must be in capitals, since the name is capitalised before the lookup. An unknown name
  // gives a null pointer: result stays untouched and the answer is false.
  const auto function = functions.value(UpperCase(name));
  if (function) result = function({arguments, variables});
  return function;
}

}  // namespace pelmora
