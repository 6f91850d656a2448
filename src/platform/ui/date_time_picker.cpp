#include "platform/ui/date_time_picker.h"

#include <QDateTimeEdit>

#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TDateTimePicker) {
  PROPERTY(Date).NotStored();
  PROPERTY(DateTime).NotStored();
  PROPERTY(Kind);
  PROPERTY(Time).NotStored();
  EVENT(OnChange);
}

TDateTimePicker::TDateTimePicker() : TWinControl(std::make_unique<QDateTimeEdit>()), value_(Now()) {
  SetSize(120, kEditorHeight);
  Edit()->setTimeSpec(Qt::UTC);
  Edit()->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  Edit()->setFocusPolicy(Qt::StrongFocus);
  ShowValue();
  Connect(Edit(), &QDateTimeEdit::dateTimeChanged, [this] { Edited(); });
}

QDateTimeEdit* TDateTimePicker::Edit() const { return static_cast<QDateTimeEdit*>(Widget()); }

void TDateTimePicker::SetDateTime(TDateTime value) {
  value_ = value;
  ShowValue();
}

void TDateTimePicker::ShowValue() {
  const QSignalBlocker from_code(Edit());
  const DateParts date = DecodeDate(value_);
  const TimeParts time = DecodeTime(value_);
  Edit()->setDisplayFormat(Kind() == dtkDate ? "yyyy-MM-dd" : "HH:mm:ss");
  Edit()->setCalendarPopup(Kind() == dtkDate);
  Kind() == dtkDate ? Edit()->setDate({date.year, date.month, date.day})
                    : Edit()->setTime({time.hour, time.minute, time.second});
}

void TDateTimePicker::Edited() {
  const QDate date = Edit()->date();
  const QTime time = Edit()->time();
  value_ = Kind() == dtkDate ? EncodeDate(date.year(), date.month(), date.day()) + Time()
                             : Date() + EncodeTime(time.hour(), time.minute(), time.second());
  OnChange(this);
}

}  // namespace pelmora
