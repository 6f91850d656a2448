// The month calendar of the date edit.
#pragma once

#include <QTimer>
#include <array>

#include "controls/popups/calendar_dates.h"
#include "platform/ui/control.h"

namespace pelmora {

class TButton;
class TkvClock;

PELMORA_ENUM(TkvCalendarKind, ckDate, ckDateTime);
PELMORA_ENUM(TDateButton, btnClear, btnNow, btnToday);
using TDateButtons = EnumSet<TDateButton>;
enum TkvCalendarArrow { caPrevMonth, caNextMonth, caPrevYear, caNextYear };

/// Six weeks under a header with stepping arrows. Its size follows from its font.
class TkvCustomCalendar : public TCustomControl {
  PELMORA_CLASS(TkvCustomCalendar, TCustomControl);

 public:
  /// Where everything lies, in client coordinates. What is not shown has an empty rectangle.
  struct Layout {
    QSize size;
    QSize cell;
    QRect time_band, header, month_title, year_title, day_names, days, buttons, clock;
    std::array<QRect, 4> arrows;  ///< by TkvCalendarArrow
    QRect today_button, clear_button;
  };

  TkvCustomCalendar();

  /// May be kNullDate, and may carry a time of day, which survives the choice of another day.
  TDateTime SelectDate() const { return select_date_; }
  virtual void SetSelectDate(TDateTime value);
  /// The first of the month shown.
  TDateTime FirstDate() const { return first_date_; }
  virtual void SetFirstDate(TDateTime value);
  TDateTime GetLastDate() const;
  /// The first and the last of the 42 days shown.
  TDateTime GetRealFirstDate() const;
  TDateTime GetRealLastDate() const { return GetRealFirstDate() + 41; }
  /// Sunday is 0.
  static int ColOfDate(TDateTime date) { return DayOfWeek(date) - 1; }
  /// kNullDate outside the days.
  TDateTime PosToDateTime(QPoint point) const;

  NOTIFYING_PROPERTY(TkvCalendarKind, Kind, Calculate, ckDate);
  NOTIFYING_PROPERTY(bool, Flat, Calculate, false);
  NOTIFYING_PROPERTY(bool, ArrowsForYear, Calculate, true);
  NOTIFYING_PROPERTY(TDateButtons, CalendarButtons, Calculate, btnClear, btnToday);

  /// Lays the calendar out and gives it its size.
  void Calculate();
  const Layout& Places() const { return layout_; }
  QSize GetSize() const { return layout_.size; }

  /// Moves the month shown and the selection with it.
  void DoStep(TkvCalendarArrow arrow);
  /// These move the month shown alone.
  void StepToFuture() { SetFirstDate(IncMonth(first_date_, 1)); }
  void StepToPast() { SetFirstDate(IncMonth(first_date_, -1)); }

  void HidePopup() { OnHidePopup(this); }
  void DoDateTimeChanged() { OnDateTimeChanged(this); }
  TNotifyEvent OnDateTimeChanged;
  /// The user has made a choice.
  TNotifyEvent OnHidePopup;

  void KeyDown(int& key, TShiftState shift) override;
  bool WantsKey(int key, TShiftState shift) const override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  std::vector<TComponent*> NestedComponents() const override { return {}; }

 protected:
  void AfterConstruction() override;
  void Paint(QPainter& painter) override;
  void Resize() override;
  void FontChanged() override;

 private:
  Layout MakeLayout() const;
  void LayOutHeader(Layout& layout) const;
  void LayOutButtons(Layout& layout) const;
  void PaintHeader(QPainter& painter) const;
  void PaintDayNames(QPainter& painter) const;
  void PaintDay(QPainter& painter, int index) const;

  /// The selection; today while there is none.
  TDateTime ShownDate() const;
  void SelectDay(TDateTime day);
  void StepMonths(TDateTime from, int months);
  std::optional<TkvCalendarArrow> ArrowAt(QPoint point) const;
  void DoScrollArrow();
  void ButtonClick(TObject* sender);

  TDateTime select_date_;
  TDateTime first_date_;
  Layout layout_;
  TButton* today_button_ = nullptr;
  TButton* clear_button_ = nullptr;
  TkvClock* clock_ = nullptr;
  QTimer repeat_timer_;
  QPoint mouse_;
};

class TkvCalendar : public TkvCustomCalendar {
  PELMORA_CLASS(TkvCalendar, TkvCustomCalendar);
};

}  // namespace pelmora
