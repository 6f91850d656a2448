/*
 * Builds a search condition from the bound children of a panel. ConditionOf chooses for each
 * control between a whole condition in its hint, the caller's own condition and the standard one;
 * values typed into the standard one go along as parameters. Controls left empty add no standard
 * condition, and the remaining parts are joined with AND.
 */
#include "frame/binding/search_conditions.h"

#include "controls/edits/date_edit.h"
#include "frame/binding/bound_controls.h"
#include "frame/data/sql_filters.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "platform/core/gbk.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr int kLongestOperator = 6;

Sql DateCondition(const QString& field, const QString& comparison, TDateTime value) {
  // These two operators compare with the date alone, as quoted text; the others take the literal
  // that MakeDateTimeString writes.
  if (comparison == "=" || comparison == ">=") return Sql(field + comparison + QuotedStr(DateToStr(value)));
  char literal[kDateTimeStringSize];
  MakeDateTimeString(literal, value);
  return Sql(field + u' ' + comparison + u' ' + literal);
}

Sql StandardCondition(TControl& control, const QString& field, const QString& text) {
  if (auto* date = dynamic_cast<TkvCustomPopupCalendar*>(&control)) {
    if (date->IsBlank()) return {};
    // The default is written back to the control, so its hint reads "=" from then on.
    if (control.Hint().isEmpty()) control.SetHint("=");
    return DateCondition(field, control.Hint(), date->GetDateTime());
  }
  if (text.isEmpty()) return {};
  if (control.Hint().isEmpty()) control.SetHint("=");
  // What is typed begins the value: a % or [ in a code is itself, not a pattern.
  if (SameText(control.Hint(), "like")) return {field + " LIKE ?", {EscapeLike(text) + u'%'}};
  // An empty hint, the field "code" and the text "A1" give "code= ?" with A1 as the parameter.
  return {field + control.Hint() + " ?", {text}};
}

/// Conditions that others wrote are bracketed, since they may hold an OR.
Sql ConditionOf(TControl& control, const QString& field, const ConditionCallback& own_condition,
                const VariableCallback& variables) {
  const QString text = BoundTextOf(control);
  // Counted in GBK bytes, where a Chinese character takes two: "like" has 4 and is an operator,
  // while four Chinese characters have 8 and count as a condition.
  if (GbkLength(control.Hint()) > kLongestOperator) {
    return text.isEmpty() ? Sql() : ExpandStatement(control.Hint(), &control, variables).Enclosed("(", ")");
  }
  const Sql own = own_condition ? own_condition(control, field) : Sql();
  // Only a wholly empty answer leads to the standard condition.
  return own.Text().isEmpty() ? StandardCondition(control, field, text) : own.Enclosed("(", ")");
}

}  // namespace

Sql BuildSearchCondition(TWinControl& panel, int group, const ConditionCallback& own_condition,
                         const VariableCallback& variables) {
  QList<Sql> conditions;
  for (TControl* control : DataChildrenOf(panel)) {
    const QString field = BoundFieldName(*control);
    if (control->Tag() == group && !field.isEmpty())
      conditions += ConditionOf(*control, field, own_condition, variables);
  }
  // The trailing blank keeps the condition apart from text that the caller appends.
  return Sql::Join(conditions, " AND ").Enclosed({}, " ");
}

void InitCalendarMonthRange(TkvCustomPopupCalendar& from, TkvCustomPopupCalendar& to, int months_back) {
  const DateRange range = WorkingMonthRange(months_back);
  from.SetDateTime(range.from);
  to.SetDateTime(range.to);
}

}  // namespace pelmora
