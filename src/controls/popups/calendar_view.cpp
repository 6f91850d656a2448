// How the calendar is laid out and painted.
#include <QLocale>
#include <QPainter>

#include "controls/popups/calendar.h"
#include "controls/popups/clock.h"
#include "controls/popups/painting.h"
#include "platform/ui/button.h"

namespace pelmora {
namespace {

constexpr int kDayCount = 42;
constexpr int kTextInset = 3;

QString MonthName(int month) { return QLocale(QLocale::Chinese).monthName(month); }

int PointSize(const QWidget& widget) { return widget.fontInfo().pointSize(); }

void DrawRightAligned(QPainter& painter, const QRect& cell, const QString& text, TColor color) {
  painter.setPen(ToQColor(color));
  painter.drawText(cell.adjusted(0, 0, -kTextInset, 0), Qt::AlignRight | Qt::AlignVCenter, text);
}

}  // namespace

TkvCustomCalendar::Layout TkvCustomCalendar::MakeLayout() const {
  const QFontMetrics font = Widget()->fontMetrics();
  const int digit = font.horizontalAdvance(u'0');
  const int margin = 2 * digit;
  Layout layout;
  layout.cell = {3 * digit, font.height() + 2};
  // Seven columns with a margin on either side: a digit 7 wide gives cells of 21, margins of 14
  // and a header of 175.
  const QSize header(2 * margin + 7 * layout.cell.width(), layout.cell.height() + 3);

  // Only ckDateTime is inset. At 9 points the offset is 7, used left of the calendar, between the
  // time band and the header, and on both sides of the clock.
  const int offset = Kind() == ckDateTime ? qRound(PointSize(*Widget()) * 0.75) : 0;
  layout.header = {QPoint(offset, Kind() == ckDateTime ? offset + header.height() : 0), header};
  // QRect's bottom() is the last row inside it, so + 2 leaves one row free under the header.
  layout.day_names = {offset + margin, layout.header.bottom() + 2, 7 * layout.cell.width(), layout.cell.height() + 1};
  layout.days = {layout.day_names.bottomLeft() + QPoint(0, 1),
                 QSize(layout.day_names.width(), 6 * layout.cell.height())};
  // One row more than the days need, which takes the line that Paint draws under them.
  layout.size = {header.width(), layout.days.bottom() + 2};
  if (Kind() == ckDateTime) {
    const int side = 4 * layout.cell.height();
    layout.clock = {layout.header.right() + 1 + offset, layout.days.top(), side, side};
    layout.size.setWidth(layout.clock.right() + 1 + offset);
    layout.time_band = {0, 0, layout.size.width(), header.height()};
  }
  LayOutHeader(layout);
  // Comes last, since it spreads the buttons over the final width and then adds their band to the
  // height.
  LayOutButtons(layout);
  return layout;
}

void TkvCustomCalendar::LayOutHeader(Layout& layout) const {
  const int border = Flat() && Kind() == ckDate ? 0 : 1;
  const QRect inside = layout.header.adjusted(border, border, -border, -1);
  const int arrow_width = layout.cell.width() - 2;
  const auto arrow_at = [&](int left) { return QRect(left, inside.top(), arrow_width, inside.height()); };
  const auto between = [](const QRect& left, const QRect& right) {
    return QRect(left.topRight() + QPoint(1, 0), right.bottomLeft() - QPoint(1, 0));
  };
  auto& arrows = layout.arrows;
  const QRect last = arrow_at(inside.right() + 1 - arrow_width);
  arrows[caPrevMonth] = arrow_at(inside.left());
  // Without year arrows this place is final, and the rectangles of those arrows stay empty:
  // ArrowAt never hits them and PaintHeader passes them over.
  arrows[caNextMonth] = last;
  if (ArrowsForYear()) {
    // The two titles share the room in proportion to their widest texts.
    const QFontMetrics font = Widget()->fontMetrics();
    const int month = font.horizontalAdvance(MonthName(12));
    const int year = font.horizontalAdvance("9999");
    const int room = inside.width() - 4 * arrow_width;
    // With a room of 100 and texts 24 and 36 wide, the month title gets 40 and the year title the
    // remaining 60.
    arrows[caNextMonth] = arrow_at(inside.left() + arrow_width + room * month / (month + year));
    arrows[caPrevYear] = arrows[caNextMonth].translated(arrow_width, 0);
    arrows[caNextYear] = last;
    layout.year_title = between(arrows[caPrevYear], last);
  }
  // Waits until the arrow for the next month has its final place.
  layout.month_title = between(arrows[caPrevMonth], arrows[caNextMonth]);
}

void TkvCustomCalendar::LayOutButtons(Layout& layout) const {
  std::vector<QRect*> shown;
  if (CalendarButtons().Has(btnToday)) shown.push_back(&layout.today_button);
  if (CalendarButtons().Has(btnClear)) shown.push_back(&layout.clear_button);
  // ckDateTime keeps the band even with no button in it.
  if (shown.empty() && Kind() == ckDate) return;

  const QFontMetrics font = Widget()->fontMetrics();
  const int points = PointSize(*Widget());
  // Both captions are measured, whichever are shown, so that the buttons are equally wide and do
  // not change when one is hidden.
  const int caption =
      std::max(font.horizontalAdvance(today_button_->Caption()), font.horizontalAdvance(clear_button_->Caption()));
  const QSize button(caption + layout.cell.width() + 1, font.height() + 7);
  const int width = layout.size.width();
  layout.buttons = {0, layout.size.height(), width, button.height() + qRound(points * 1.25)};
  layout.size.rheight() += layout.buttons.height();

  const int count = int(shown.size());
  // For ckDate the spare width is shared out evenly: two buttons of 50 in 175 leave gaps of 25, at
  // the left, between them and at the right. For ckDateTime the gap is fixed, 11 at 9 points, and
  // the buttons stand at the right.
  const int gap = Kind() == ckDate ? (width - count * button.width()) / (count + 1) : qRound(points * 1.25);
  int left = width - count * (button.width() + gap);
  for (QRect* place : shown) {
    *place = {QPoint(left, layout.buttons.top() + points / 2), button};
    left += button.width() + gap;
  }
}

void TkvCustomCalendar::Calculate() {
  // Resizes and font changes that come before AfterConstruction has made the children are ignored;
  // it lays everything out itself at its end.
  if (!clock_) return;
  layout_ = MakeLayout();
  const auto place = [](TWinControl& child, const QRect& bounds, bool tab_stop) {
    // What MakeLayout left empty is hidden here.
    child.SetVisible(!bounds.isEmpty());
    child.SetBoundsRect(bounds);
    child.SetTabStop(tab_stop);
  };
  place(*today_button_, layout_.today_button, Kind() == ckDateTime);
  place(*clear_button_, layout_.clear_button, Kind() == ckDateTime);
  place(*clock_, layout_.clock, false);
  // layout_ must be set by now: Resize compares the bounds with it, finds them equal and does not
  // start another layout.
  SetSize(layout_.size.width(), layout_.size.height());
  Invalidate();
}

void TkvCustomCalendar::Resize() {
  Inherited::Resize();
  // An unaligned calendar goes back to the size that its font asks for; an aligned one keeps the
  // size it was given.
  if (Align() == alNone && BoundsRect().size() != layout_.size) Calculate();
}

void TkvCustomCalendar::FontChanged() {
  Inherited::FontChanged();
  Calculate();
}

void TkvCustomCalendar::Paint(QPainter& painter) {
  painter.fillRect(ClientRect(), ToQColor(Color() == clDefault ? clWindow : Color()));
  if (Kind() == ckDateTime) {
    painter.fillRect(layout_.time_band, ToQColor(clBtnFace));
    DrawEdge(painter, layout_.time_band, false, false, Flat() ? TkvBorders{bBottom} : kAllBorders);
  }
  PaintHeader(painter);
  PaintDayNames(painter);
  for (int index = 0; index < kDayCount; ++index) PaintDay(painter, index);
  const TkvBorders rules = layout_.buttons.isEmpty() ? TkvBorders{bTop} : TkvBorders{bTop, bBottom};
  // The lines lie in the free rows just above and below the days, so no cell is painted over. The
  // lower one is left out when no button band follows.
  FrameRect2(painter, layout_.days.adjusted(0, -1, 0, 1), ToQColor(clSoftLine), 1, rules);
  FrameRect2(painter, ClientRect(), ToQColor(clWindowFrame));
}

void TkvCustomCalendar::PaintHeader(QPainter& painter) const {
  painter.fillRect(layout_.header, ToQColor(clBtnFace));
  FrameRect2(painter, layout_.header, ToQColor(clWindowFrame));
  for (const TkvCalendarArrow arrow : {caPrevMonth, caNextMonth, caPrevYear, caNextYear}) {
    if (layout_.arrows[arrow].isEmpty()) continue;
    const bool back = arrow == caPrevMonth || arrow == caPrevYear;
    DrawArrow(painter, layout_.arrows[arrow], TkvButtonState::kNormal, back ? adLeft : adRight, false);
  }
  const DateParts shown = DecodeDate(first_date_);
  const QString year = QString::number(shown.year);
  painter.setPen(ToQColor(clBtnText));
  // Without year arrows there is no year title, so the month title carries the year as well.
  painter.drawText(layout_.month_title, Qt::AlignCenter, MonthName(shown.month) + (ArrowsForYear() ? "" : " " + year));
  if (ArrowsForYear()) painter.drawText(layout_.year_title, Qt::AlignCenter, year);
}

void TkvCustomCalendar::PaintDayNames(QPainter& painter) const {
  QRect cell(layout_.day_names.topLeft(), layout_.cell);
  // Starts with Sunday, in step with ColOfDate.
  for (const QChar name : QString("日一二三四五六")) {
    DrawRightAligned(painter, cell, name, clWindowText);
    cell.translate(cell.width(), 0);
  }
}

void TkvCustomCalendar::PaintDay(QPainter& painter, int index) const {
  const QSize size = layout_.cell;
  // Index 16 is column 2 of row 2, the same order in which PosToDateTime counts.
  const QPoint offset(index % 7 * size.width(), index / 7 * size.height());
  const QRect cell(layout_.days.topLeft() + offset, size);
  const TDateTime day = GetRealFirstDate() + index;
  // At either end of the calendar's range some cells stay blank, and SelectDay refuses a click on
  // them.
  if (!IsDay(day)) return;
  TColor color = day < first_date_ || day > GetLastDate() ? clGrayText : clWindowText;
  // Both sides are whole days, so they can be compared exactly. With no selection this marks
  // today.
  if (day == ShownDate()) {
    painter.fillRect(cell, ToQColor(clHighlight));
    color = clHighlightText;
  }
  // Drawn after the highlight, which would otherwise cover the frame when today is selected.
  if (day == Today()) FrameRect2(painter, cell, ToQColor(clMaroon));
  DrawRightAligned(painter, cell, QString::number(GetDateElement(day, deDay)), color);
}

}  // namespace pelmora
