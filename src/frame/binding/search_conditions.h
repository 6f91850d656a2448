// Turns the filled-in controls of a report's search panel into the condition of its query.
#pragma once

#include "frame/text/markers.h"

namespace pelmora {

class TControl;
class TkvCustomPopupCalendar;
class TWinControl;

/// A control's whole condition. No text asks for the standard one; blanks alone leave the control out.
using ConditionCallback = std::function<Sql(TControl& control, const QString& field_name)>;

/// Joins with AND the conditions of the panel's own bound children whose Tag is `group`. A control's hint
/// is its operator ("=" when empty; "like" finds by the beginning) or, when longer than 6 bytes, a whole
/// condition whose markers `variables` answers with the control as extra.
Sql BuildSearchCondition(TWinControl& panel, int group = 0, const ConditionCallback& own_condition = {},
                         const VariableCallback& variables = {});

/// Presets a pair of date controls to the working month, or from `months_back` before it.
void InitCalendarMonthRange(TkvCustomPopupCalendar& from, TkvCustomPopupCalendar& to, int months_back = 0);
/// Our date pickers are popup calendars too.
inline constexpr auto& InitPickerMonthRange = InitCalendarMonthRange;

}  // namespace pelmora
