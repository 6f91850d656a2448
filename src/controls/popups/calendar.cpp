// The calendar's dates, keys and mouse. calendar_view.cpp lays it out and paints it.
#include "controls/popups/calendar.h"

#include "controls/library_texts.h"
#include "controls/popups/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kRepeatMilliseconds = 200;
/// By TkvCalendarArrow.
constexpr int kArrowMonths[] = {-1, 1, -12, 12};

}  // namespace

PELMORA_PUBLISH(TkvCustomCalendar) {
  PROPERTY(ArrowsForYear);
  PROPERTY(CalendarButtons);
  PROPERTY(FirstDate);
  PROPERTY(Flat);
  PROPERTY(Kind);
  PROPERTY(SelectDate);
  EVENT(OnDateTimeChanged);
}

PELMORA_PUBLISH(TkvCalendar) {}

TkvCustomCalendar::TkvCustomCalendar() : select_date_(Today()), first_date_(FirstOfMonth(Today())) {
  repeat_timer_.setInterval(kRepeatMilliseconds);
  Connect(&repeat_timer_, &QTimer::timeout, [this] { DoScrollArrow(); });
}

void TkvCustomCalendar::AfterConstruction() {
  Inherited::AfterConstruction();
  SetTabStop(true);
  const auto make_button = [this](LibraryWord caption) {
    auto* button = Create<TButton>(this);
    button->SetCaption(kvGetResource(caption));
    button->SetParent(this);
    button->OnClick = [this](TObject* sender) { ButtonClick(sender); };
    return button;
  };
  today_button_ = make_button(kWordToday);
  clear_button_ = make_button(kWordClear);
  // The clock is made last: Calculate takes a set clock_ as the sign that both buttons exist too,
  // and does nothing before that.
  clock_ = Create<TkvClock>(this);
  clock_->SetParent(this);
  Calculate();
}

TDateTime TkvCustomCalendar::GetLastDate() const {
  const DateParts month = DecodeDate(first_date_);
  return first_date_ + DaysPerMonth(month.year, month.month) - 1;
}

TDateTime TkvCustomCalendar::GetRealFirstDate() const {
  // The first row always shows some of the month before.
  const int column = ColOfDate(first_date_);
  // A month that starts on a Wednesday has column 3 and shows three days before it. One that
  // starts on a Sunday has column 0 and moves down a whole row. So at most 7 + 31 of the 42 places
  // are needed.
  return first_date_ - (column == 0 ? 7 : column);
}

void TkvCustomCalendar::SetFirstDate(TDateTime value) {
  if (!IsDay(DateOf(value))) return;
  first_date_ = FirstOfMonth(value);
  Invalidate();
}

void TkvCustomCalendar::SetSelectDate(TDateTime value) {
  if (value == select_date_) return;
  select_date_ = value;
  // Clearing ends here: the month shown and the clock stay as they are, and OnDateTimeChanged is
  // not raised.
  if (value == kNullDate) return;
  // A day before the grid first brings up the month before its own, whose last row may reach it;
  // if not, the next line shows its own month. Coming from June 2024, 5 March stays in February's
  // grid, which ends on 9 March, but 20 March moves on to March.
  if (value < GetRealFirstDate()) SetFirstDate(FirstOfMonth(value) - 1);
  if (DateOf(value) > GetRealLastDate()) SetFirstDate(value);
  if (clock_) clock_->SetTime(value);
  Invalidate();
  DoDateTimeChanged();
}

TDateTime TkvCustomCalendar::ShownDate() const { return select_date_ == kNullDate ? Today() : DateOf(select_date_); }

void TkvCustomCalendar::SelectDay(TDateTime day) {
  // Callers pass days unchecked. kNullDate from a click outside the days, or a step past the year
  // 9999, is dropped here.
  if (IsDay(day)) SetSelectDate(WithTimeOf(day, select_date_));
}

/// Selects the selection's day of the month, `months` after the month of `from`.
void TkvCustomCalendar::StepMonths(TDateTime from, int months) {
  DateParts date = DecodeDate(from);
  ChangeMonth(date.year, date.month, months);
  // The day is cut to the length of the new month: 31 January 2024 steps to 29 February. The next
  // step starts from that 29 and does not return to 31.
  const int day = CheckDay(date.year, date.month, GetDateElement(ShownDate(), deDay));
  const std::optional<TDateTime> target = TryEncodeDate(date.year, date.month, day);
  if (!target) return;
  // The month is set first because the target may already be among the grey days of the old grid,
  // where SetSelectDate would see no need to change the month.
  SetFirstDate(*target);
  SelectDay(*target);
}

// Counts from the month shown, which may be far from the selection; the page keys count from the
// selection's month.
void TkvCustomCalendar::DoStep(TkvCalendarArrow arrow) { StepMonths(first_date_, kArrowMonths[arrow]); }

bool TkvCustomCalendar::WantsKey(int key, TShiftState) const { return key == Qt::Key_Return; }

void TkvCustomCalendar::KeyDown(int& key, TShiftState shift) {
  const TDateTime day = ShownDate();
  const bool whole_month = shift == TShiftState{ssCtrl};
  // With Alt alone, Up and Down move by 0 days: the selected day stays, and with no selection
  // today is chosen.
  const int week = shift == TShiftState{ssAlt} ? 0 : 7;
  switch (key) {
    case Qt::Key_Return: HidePopup(); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: StepMonths(day, key == Qt::Key_PageUp ? -1 : 1); break;
    // Weeks run from Sunday: on a Wednesday, column 3, Home goes back three days and End goes on
    // three.
    case Qt::Key_Home: SelectDay(whole_month ? FirstOfMonth(day) : day - ColOfDate(day)); break;
    case Qt::Key_End: SelectDay(whole_month ? IncMonth(FirstOfMonth(day), 1) - 1 : day + 6 - ColOfDate(day)); break;
    case Qt::Key_Left:
    case Qt::Key_Right: SelectDay(key == Qt::Key_Left ? day - 1 : day + 1); break;
    case Qt::Key_Up:
    case Qt::Key_Down: SelectDay(key == Qt::Key_Up ? day - week : day + week); break;
    default: break;
  }
  Inherited::KeyDown(key, shift);
}

TDateTime TkvCustomCalendar::PosToDateTime(QPoint point) const {
  if (!layout_.days.contains(point)) return kNullDate;
  const QPoint inside = point - layout_.days.topLeft();
  // Whole rows and columns count: with cells of 21 by 18, the point (50, 40) inside the days is
  // row 2, column 2, and so 16 days after the first.
  return GetRealFirstDate() + 7 * (inside.y() / layout_.cell.height()) + inside.x() / layout_.cell.width();
}

std::optional<TkvCalendarArrow> TkvCustomCalendar::ArrowAt(QPoint point) const {
  for (const TkvCalendarArrow arrow : {caPrevMonth, caNextMonth, caPrevYear, caNextYear}) {
    if (layout_.arrows[arrow].contains(point)) return arrow;
  }
  return std::nullopt;
}

void TkvCustomCalendar::DoScrollArrow() {
  // The pointer is looked up at each tick, so sliding off the arrows pauses the stepping and
  // sliding onto another arrow changes it.
  if (const auto arrow = ArrowAt(mouse_)) DoStep(*arrow);
}

void TkvCustomCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Inherited::MouseDown(button, shift, x, y);
  if (ParentForm()) SetFocus();
  if (button != mbLeft) return;
  mouse_ = {x, y};
  SelectDay(PosToDateTime(mouse_));
  if (!ArrowAt(mouse_)) return;
  repeat_timer_.start();
  // The timer first fires after a full interval, so the first step is made by hand.
  DoScrollArrow();
}

void TkvCustomCalendar::MouseMove(TShiftState shift, int x, int y) {
  mouse_ = {x, y};
  Inherited::MouseMove(shift, x, y);
  const TDateTime day = PosToDateTime(mouse_);
  if (repeat_timer_.isActive() || !shift.Has(ssLeft) || !IsDay(day)) return;
  // A drag writes the field directly: SetSelectDate could change the month under the pointer and
  // would report every day passed. For ckDate, MouseUp reports the day at the end.
  select_date_ = WithTimeOf(day, select_date_);
  Invalidate();
}

void TkvCustomCalendar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Inherited::MouseUp(button, shift, x, y);
  // A release that ends an arrow press only stops the stepping; the popup stays open.
  if (repeat_timer_.isActive()) return repeat_timer_.stop();
  const QPoint point(x, y);
  // With ckDateTime a single click leaves the popup open, so that a time can go with the day;
  // DblClick closes it.
  if (Kind() != ckDate || !ClientRect().contains(point) || layout_.month_title.contains(point) ||
      layout_.year_title.contains(point)) {
    return;
  }
  HidePopup();
  if (PosToDateTime(point) != kNullDate) DoDateTimeChanged();
}

void TkvCustomCalendar::DblClick() {
  Inherited::DblClick();
  if (Kind() != ckDateTime) return;
  SelectDay(PosToDateTime(mouse_));
  HidePopup();
}

void TkvCustomCalendar::ButtonClick(TObject* sender) {
  // SetSelectDate does not touch the clock for kNullDate, so it is put back to midnight here.
  clock_->SetTime(0);
  SetSelectDate(sender == today_button_ ? WithTimeOf(Today(), select_date_) : kNullDate);
  HidePopup();
}

}  // namespace pelmora
