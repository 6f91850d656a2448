/*
 * Holds a date twice, as typed text and as the calendar's selected date, and carries it from one
 * to the other. Typing changes only the text; GetDateTime, WriteField and the opening of the popup
 * parse it and pass the result to the calendar. A date picked there returns through DateChange to
 * SetDateTime. The calendar also remembers the time of day, which the text does not show.
 */
#include "controls/edits/date_edit.h"

#include "controls/popups/calendar.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/db/field.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TkvCustomPopupCalendar) {
  // The text is what a form file keeps. Reading these never raises, whatever has been typed.
  const auto get = +[](Self& edit) { return edit.TypedValue().value_or(edit.calendar_->SelectDate()); };
  const auto set = [](Self& edit, const TDateTime& value) { edit.SetDateTime(value); };
  publisher.Property("Date", get, set).NotStored();
  publisher.Property("DateTime", get, set).NotStored();
}

PELMORA_PUBLISH(TkvPopupCalendar) {}

void TkvCustomPopupCalendar::AfterConstruction() {
  Inherited::AfterConstruction();
  calendar_ = Create<TkvCalendar>(this);
  calendar_->SetParent(&PopupWindow());
  calendar_->OnHidePopup = [this](TObject*) { HidePopupCalendar(); };
  calendar_->OnDateTimeChanged = [this](TObject*) { DateChange(); };
  PopupWindow().SetCaptureFocus(true);
  PopupWindow().SetActiveControl(calendar_);
  PopupWindow().SetColor(clWhite);
}

// Blanks go first, so the two separators left in an otherwise empty text count as blank even with
// spaces between them. "2009--" still leaves "2009" and is not blank.
bool TkvCustomPopupCalendar::IsBlank() const { return Text().remove(u' ').remove("--").isEmpty(); }

std::optional<TDateTime> TkvCustomPopupCalendar::TypedValue() const {
  const std::optional<TDateTime> typed = TryStrToDateTime(Trim(Text()));
  // A value below 1 holds a time but no day.
  if (!typed || *typed < 1) return std::nullopt;
  // A text without a time takes the one the calendar holds: "2024-03-05" with 14:30 in the
  // calendar gives 14:30 on that day.
  return TimeOf(*typed) > 0 ? *typed : WithTimeOf(*typed, calendar_->SelectDate());
}

TDateTime TkvCustomPopupCalendar::GetDateTime() {
  if (IsBlank()) return calendar_->SelectDate();
  const std::optional<TDateTime> typed = TypedValue();
  // StrToDate is reached only when TypedValue found no date, and is there to raise the
  // EConvertError.
  SetCalendarDate(typed ? *typed : StrToDate(Text()));
  return calendar_->SelectDate();
}

void TkvCustomPopupCalendar::SetDateTime(TDateTime value) {
  SetCalendarDate(value);
  if (!IsLoading()) SetText(value == kNullDate ? QString() : DateToStr(value));
}

void TkvCustomPopupCalendar::SetCalendarDate(TDateTime value) {
  // While this is set, DateChange ignores the calendar's own event. Without it, merely opening the
  // popup on an empty text would write today's date into it.
  const ScopedValue setting(setting_calendar_, true);
  calendar_->SetSelectDate(value);
}

void TkvCustomPopupCalendar::DateChange() {
  if (!setting_calendar_) SetDateTime(calendar_->SelectDate());
}

void TkvCustomPopupCalendar::HidePopupCalendar() {
  // Taken over once more on closing, so the date the calendar opened with can be chosen for an
  // empty text although nothing changed.
  DateChange();
  DoDropUp();
}

void TkvCustomPopupCalendar::InitPopupFormData() {
  SetCalendarDate(TypedValue().value_or(Today()));
  calendar_->SetFirstDate(calendar_->SelectDate());
}

void TkvCustomPopupCalendar::CalcPopupFormSize() {
  calendar_->Calculate();
  PopupWindow().SetSize(calendar_->Width(), calendar_->Height());
}

void TkvCustomPopupCalendar::ReadField(Field& field) {
  if (field.AsDateTime() > 0) SetDateTime(field.AsDateTime());
}

void TkvCustomPopupCalendar::WriteField(Field& field) {
  SetText(Trim(Text()));
  field.SetValue(IsBlank() ? Variant::Null() : Variant::FromDate(GetDateTime()));
}

void TkvCustomPopupCalendar::SelectYMD(DatePart part) {
  // A part not typed yet starts beyond the text: for "2009" the month would start at 5, so the
  // caret goes to 4 with nothing selected.
  const DateText date = DecodeDateStr(Text());
  Select(std::min(date.Start(part), int(Text().size())), int(date.Part(part).size()));
}

void TkvCustomPopupCalendar::ChangeYMD(DatePart part, int step, bool select) {
  SetText(DecodeDateStr(Text()).Stepped(part, step));
  SetModified(true);
  if (select) SelectYMD(part);
}

void TkvCustomPopupCalendar::KeyDown(int& key, TShiftState shift) {
  const DatePart part = PosInYMD(SelStart());
  // Down in an empty text has no part to step and is left to the base class.
  const bool opens = key == Qt::Key_Down && Text().isEmpty();
  if (key == Qt::Key_Left || key == Qt::Key_Right) {
    SelectYMD(DatePart(std::clamp(int(part) + (key == Qt::Key_Left ? -1 : 1), 1, 3)));
  } else if (opens || (key != Qt::Key_Up && key != Qt::Key_Down)) {
    return Inherited::KeyDown(key, shift);
  } else if (SelLength() > 0 && !ReadOnly()) {
    // Up and Down first select the part at the caret and step it only once something is selected.
    ChangeYMD(part, key == Qt::Key_Up ? 1 : -1, true);
  } else {
    SelectYMD(part);
  }
  key = 0;
}

void TkvCustomPopupCalendar::KeyPress(QChar& key) {
  if (key < u' ') return;
  QString text = Text();
  const int start = SelStart();
  const DateInput input = ReadOnly() ? DateInput::kRefused : CanInput(text, key, start, SelLength());
  if (input == DateInput::kAccepted) return;
  key = QChar();
  if (input == DateInput::kRefused) return;
  SetText(text);
  SetModified(true);
  // Past the typed digit and the "-" behind it: a 9 typed at 3 in "200" gives "2009-" with the
  // caret at 5.
  SetSelStart(start + 2);
}

}  // namespace pelmora
