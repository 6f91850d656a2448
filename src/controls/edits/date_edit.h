// The date field: typed as "yyyy-mm-dd", stepped with the arrow keys, or picked from a calendar.
#pragma once

#include "controls/edits/date_typing.h"
#include "controls/edits/popup_edit.h"
#include "controls/popups/calendar_dates.h"

namespace pelmora {

class TkvCustomCalendar;

class TkvCustomPopupCalendar : public TkvCustomPopupEdit {
  PELMORA_CLASS(TkvCustomPopupCalendar, TkvCustomPopupEdit);

 public:
  /// The text's date at the time of day last set; EConvertError when the text is no date. With an
  /// empty text it is the last value: today at first, kNullDate after the calendar's Clear button.
  TDateTime GetDateTime();
  /// kNullDate shows as an empty text.
  void SetDateTime(TDateTime value);
  TDateTime DateTime() { return GetDateTime(); }
  TDateTime Date() { return GetDateTime(); }
  void SetDate(TDateTime value) { SetDateTime(value); }
  bool IsBlank() const;
  /// What GetDateTime would answer; nothing when the text is no date.
  std::optional<TDateTime> TypedValue() const;

  TkvCustomCalendar& Calendar() const { return *calendar_; }

  DatePart PosInYMD(int caret) const { return DecodeDateStr(Text()).PartAt(caret); }
  void SelectYMD(DatePart part);
  void ChangeYMD(DatePart part, int step, bool select);

  void KeyDown(int& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;

 protected:
  void AfterConstruction() override;
  void InitPopupFormData() override;
  void CalcPopupFormSize() override;
  void ReadField(Field& field) override;
  void WriteField(Field& field) override;

 private:
  void DateChange();
  void HidePopupCalendar();
  void SetCalendarDate(TDateTime value);

  TkvCustomCalendar* calendar_ = nullptr;
  bool setting_calendar_ = false;
};

class TkvPopupCalendar : public TkvCustomPopupCalendar {
  PELMORA_CLASS(TkvPopupCalendar, TkvCustomPopupCalendar);
};

}  // namespace pelmora
