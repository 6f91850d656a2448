// The rules of the edits that need no window: dates being typed, numbers.
#include <gtest/gtest.h>

#include "controls/edits/date_typing.h"
#include "controls/library_texts.h"
#include "controls/popups/calendar_dates.h"
#include "platform/core/exception.h"
#include "platform/core/scope_guards.h"
#include "support/printers.h"

namespace pelmora {
namespace {

TEST(DateTyping, AddsSeparatorsAndRefusesImpossibleDates) {
  const struct {
    // A separator comes as soon as no further digit can fit: 20092 gives 2009-2- because no month
    // starts with 2, while 20091 waits for a possible 10 to 12. In 20090229 the last 9 is dropped,
    // 2009 being no leap year.
    const char *typed, *text;
  } cases[] = {{"2009", "2009-"},          {"20091", "2009-1"},       {"200912", "2009-12-"},
               {"20092", "2009-2-"},       {"2009-1--5", "2009-1-5"}, {"20090229", "2009-02-2"},
               {"20080229", "2008-02-29"}, {"200913", "2009-1"},      {"200900", "2009-0"},
               {"2x0/09", "2009-"},        {"20090-31", "2009-0-31"}, {"20091100", "2009-11-0"}};
  for (const auto& c : cases) {
    QString text;
    // Keys go in one at a time at the end of the text so far, so a refused key simply leaves it as
    // it was.
    for (const QChar key : QString(c.typed)) CanInput(text, key, int(text.size()), 0);
    EXPECT_EQ(text, c.text) << c.typed;
  }
  QString full = "2009-12-31";
  EXPECT_EQ(CanInput(full, u'1', 2, 0), DateInput::kRefused);
}

TEST(DateTyping, StepsOnePartWithWrapAround) {
  const struct {
    const char* text;
    DatePart part;
    int step;
    // Only the chosen part changes and it wraps without a carry: December plus one is month 1 of
    // the same year. The new part has no leading zero, and month 0 counts as having 31 days.
    const char* stepped;
  } cases[] = {{"2009-12-31", DatePart::kMonth, 1, "2009-1-31"}, {"2009-01-31", DatePart::kMonth, -1, "2009-12-31"},
               {"2009-12-31", DatePart::kDay, 1, "2009-12-1"},   {"2008-02-01", DatePart::kDay, -1, "2008-02-29"},
               {"2009-0-1", DatePart::kDay, -1, "2009-0-31"},    {"2009-01-31", DatePart::kYear, 1, "2010-01-31"}};
  for (const auto& c : cases) EXPECT_EQ(DecodeDateStr(c.text).Stepped(c.part, c.step), c.stepped);
  // Without a month and a day there is nothing to step.
  EXPECT_THROW(DecodeDateStr("2009-").Stepped(DatePart::kDay, 1), EConvertError);
}

TEST(CalendarDates, StepsMonthsAndKeepsTheTimeOfDay) {
  int year = 2009, month = 1;
  ChangeMonth(year, month, -13);
  // Thirteen months back from January 2009 crosses two year ends.
  EXPECT_EQ(std::pair(year, month), std::pair(2007, 12));
  IncMonth(year, month);
  EXPECT_EQ(std::pair(year, month), std::pair(2008, 1));
  EXPECT_EQ(CheckDay(2009, 2, 31), 28);
  // The day comes from the first value, 100, and the time from the second, .75.
  EXPECT_EQ(WithTimeOf(100.25, 40000.75), 100.75);
  // The argument lies one step of a double below 40001, far less than a millisecond, so it must
  // count as that day and not be cut to 40000.
  EXPECT_EQ(DateOf(40001 - 8e-12), 40001);
}

TEST(LibraryTexts, ReadsAndWritesNumbersWithSeparators) {
  EXPECT_EQ(kvFmtFloat(1234.5, 2, true, true), "1,234.50");
  EXPECT_EQ(kvFmtFloat(1234.5, 2, false, false), "1234.5");
  EXPECT_EQ(kvStrToFloat2(" 1,234.5 "), 1234.5);
  EXPECT_EQ(kvStrToFloat2("-"), 0);
  EXPECT_EQ(kvStrToFloat2("", true), kNoValue);
  EXPECT_THROW(kvStrToFloat2("1/2"), EConvertError);
  // Separators are dropped before the division: 1001 / 2.
  EXPECT_EQ(CellNumber("1,001/2"), 500.5);
  EXPECT_THROW(CellNumber("1/0"), EConvertError);
  // Only the bracket goes; a text of 6000 characters is not cut short.
  EXPECT_EQ(kvTrimComma("[" + QString(6000, u'料'), "[").size(), 6000);
}

TEST(LibraryTexts, FollowTheCodePage) {
  // The code page is shared by the whole program, so it is reset even if the test ends early.
  const ScopeExit restore([] { initCodePage(); });
  EXPECT_EQ(kvGetResource(kWordCopy), "复制");
  initCodePage(950);
  EXPECT_EQ(kvGetResource(kWordCopy), "複製");
  initCodePage(1252);
  EXPECT_EQ(kvGetResource(kWordToday), "Today");
  // An unknown number gives an empty text, not an error.
  EXPECT_EQ(kvGetResource(99), "");
}

}  // namespace
}  // namespace pelmora
