/*
 * Pins how numbers and dates become text and are read back, as tables of inputs with the exact
 * output expected. Many inputs sit where binary fractions and decimal digits part, or where a
 * limit lies, such as the fifteenth digit, INT32_MAX or midnight. Dates are counts of days with
 * the time of day as the fraction.
 */
#include <gtest/gtest.h>

#include "platform/core/date_time.h"
#include "platform/core/exception.h"
#include "platform/core/number_text.h"
#include "support/printers.h"

namespace pelmora {
namespace {

TEST(NumberText, RoundsHalvesAwayFromZeroOnTheDecimalDigits) {
  // The second member of the style keeps trailing zeros: -0.004 then gives 0.00, without a minus
  // sign, while 0.0005 without it gives a bare 0. As a double, 1.005 lies slightly below its
  // decimal value and must still round up to 1.01.
  const struct {
    long double value;
    NumberStyle style;
    const char* text;
  } cases[] = {{1250.125, {2, true, true}, "1,250.13"},
               {1.005, {2}, "1.01"},
               {-2.5, {0}, "-3"},
               {999.996, {2, true, true}, "1,000.00"},
               {-0.004, {2, true}, "0.00"},
               {0.005, {2}, "0.01"},
               {0.0005, {2}, "0"},
               {1234, {2, false, true}, "1,234"},
               {123456789012345.67L, {2}, "123456789012345.67"},
               {0.123456789012345L, {16}, "0.123456789012345"},
               {1.0L / 3, {16}, "0.333333333333333"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDecimal(c.value, c.style), c.text);
}

// Figures that were rounded before, as those of a calculation, and ones near a half: a quicker way is taken for some.
TEST(NumberText, RoundsEveryFigureAsItsDigitsSay) {
  const long double figures[] = {0,
                                 -0.0L,
                                 1,
                                 263,
                                 789.45L,
                                 0.1L + 0.2L,
                                 2.0L / 3,
                                 1578.9L / 3,
                                 33.075L * 0.05L,
                                 1.005L,
                                 2.675L,
                                 0.125000005L,
                                 -4.35L,
                                 9999999.995L,
                                 1234567.891234565L,
                                 99999999.99999999L,
                                 1e-9L,
                                 5e-9L};
  for (const long double figure : figures) {
    for (const int decimals : {0, 2, 8, 10, 14}) {
      // With thousands the text is written digit by digit.
      const QString text = FormatDecimal(figure, {.decimals = decimals, .thousands = true}).remove(u',');
      EXPECT_EQ(FormatDecimal(figure, {decimals}), text) << double(figure) << " at " << decimals;
      EXPECT_EQ(RoundTo(figure, decimals), TryStrToFloat(text)) << double(figure) << " at " << decimals;
      for (const long double scale : {1e-8L, 3.0L, 1e5L}) {
        // Rounding what is already rounded must change nothing, so both ways of writing the figure
        // and a second RoundTo have to agree.
        const long double rounded = RoundTo(figure * scale, decimals);
        const QString again = FormatDecimal(rounded, {.decimals = decimals, .thousands = true}).remove(u',');
        EXPECT_EQ(FormatDecimal(rounded, {decimals}), again) << double(rounded) << " at " << decimals;
        EXPECT_EQ(RoundTo(rounded, decimals), TryStrToFloat(again)) << double(rounded) << " at " << decimals;
      }
    }
  }
}

TEST(NumberText, HasAShortestForm) {
  EXPECT_EQ(FloatToStr(30), "30");
  // The sum is 0.30000000000000004 as a double, and its tail must not show.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(-0.00001), "-0.00001");
  EXPECT_EQ(FloatToStr(1.5e-7), "1.5E-7");
  EXPECT_EQ(FloatToStr(1e15), "1E15");
  EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::kExponent, 3, 2), "1.23E+03");
}

TEST(NumberText, FollowsAPicture) {
  const struct {
    const char* picture;
    double value;
    const char* text;
  } cases[] = {{"#,##0.00", -1234567.891, "-1,234,567.89"},
               {"0.##", 1.5, "1.5"},
               {"0.", 2.5, "3"},
               {"#.##", 0.5, ".5"},
               {"#.##", 0, ""},
               {"000", 7, "007"},
               {".00", 12.345, "12.35"},
               {"0.0;(0.0);'nil'", -2, "(2.0)"},
               {"0.0;(0.0);'nil'", 0.01, "nil"},
               {"0.00E+00", 99960, "1.00E+05"},
               {"00-00元", 1234, "12-34元"},
               {"", 1.5, "1.5"}};
  // The section is chosen after rounding: 0.01 under 0.0 becomes zero and takes the third section,
  // nil. Rounding also carries into the exponent, so 99960 gives 1.00E+05 and not 10.00E+04.
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.picture, c.value), c.text) << c.picture;
}

TEST(NumberText, ReadsOnlyNumbers) {
  EXPECT_EQ(TryStrToDouble(u" -1.5e2 "), -150);
  EXPECT_EQ(TryStrToFloat(u"+.1"), 0.1L);
  // Nothing is read in part: a thousands comma, an exponent out of range and the full-width digit
  // are refused as a whole.
  for (const QString text : {"", ".", "-", "--1", "1.2.3", "1,000", "nan", "inf", "1e", "1e99999", "１"}) {
    EXPECT_FALSE(TryStrToFloat(text)) << text;
  }
  EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(StrToInt("$FF"), 255);
  // 2147483648 is one more than an int holds, and throws instead of wrapping round.
  for (const QString text : {"1.5", "2147483648", ""}) EXPECT_THROW(StrToInt(text), EConvertError) << text;
}

// The short way takes the plain texts only, and reads them as the long way does.
TEST(NumberText, ReadsAPlainDecimalAtOnce) {
  for (const QString text : {"0", "-0.5", ".5", "5.", "123456789012345", "0.33333333", "-1500", "0.1"}) {
    EXPECT_EQ(TryStrToShortDecimal(text), TryStrToDouble(text)) << text;
    EXPECT_TRUE(TryStrToShortDecimal(text)) << text;
  }
  // A refusal says only that the short way does not apply; the long way does read blanks around a
  // number and exponents. Fifteen digits are taken, sixteen are not.
  for (const QString text : {"", "-", ".", "+1", " 1", "1 ", "1e5", "1,000", "1.2.3", "1234567890123456", "1/3", "１"})
    EXPECT_FALSE(TryStrToShortDecimal(text)) << text;
}

TEST(Dates, CountDaysSince1899) {
  // Day 0 is 1899-12-30. DayOfWeek counts from Sunday as 1, so this Monday is 2.
  EXPECT_EQ(EncodeDate(2025, 3, 3), 45719);
  EXPECT_EQ(DayOfWeek(45719), 2);
  // February has no 31st, so the day falls back to the last of the month, the 29th in 2024.
  EXPECT_EQ(DateToStr(IncMonth(EncodeDate(2024, 3, 31), -1)), "2024-02-29");
  // Milliseconds are cut off, not rounded up into the next day. A moment within 1e-10 days of
  // midnight does count as midnight, which is written without a time.
  EXPECT_EQ(DateTimeToStr(45719 + EncodeTime(23, 59, 59, 999)), "2025-03-03 23:59:59");
  EXPECT_EQ(DateTimeToStr(45720 - 1e-10), "2025-03-04");
  EXPECT_THROW(DecodeDate(1e30), EConvertError);
}

TEST(Dates, AreWrittenAndRead) {
  const TDateTime moment = EncodeDate(2025, 3, 3) + EncodeTime(14, 5, 9);
  const FixedClock clock(moment);
  EXPECT_EQ(FormatDateTime("YYYY-MM-DD hh:mm:ss", moment), "2025-03-03 14:05:09");
  EXPECT_EQ(FormatDateTime("yy年m月d日 dddd 'h'h AM/PM", moment), "25年3月3日 星期一 h2 PM");
  EXPECT_EQ(StrToDateTime("2025/3/3 14:05:09"), moment);
  EXPECT_EQ(DateToStr(StrToDate("99-1-2")), "1999-01-02");
  // The missing year comes from the fixed clock.
  EXPECT_EQ(DateToStr(StrToDate("4-30")), "2025-04-30");
  EXPECT_EQ(TryStrToDateTime(u"2025-03-03"), EncodeDate(2025, 3, 3));
  // Four digits are taken as they stand, so this is the year 99, whereas the two digits above mean
  // 1999.
  EXPECT_EQ(TryStrToDateTime(u"0099-12-31"), EncodeDate(99, 12, 31));
  for (const QString text : {"", "2025-02-29", "2025-3-", "20250303", "2025-03-03 24:00", "2025-13-01", "2025-03-0x"})
    EXPECT_FALSE(TryStrToDateTime(text)) << text;
}

}  // namespace
}  // namespace pelmora
