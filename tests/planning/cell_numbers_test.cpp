// Number cells against the texts that analyses have always written for their quantities.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "controls/grid/cell_store.h"
#include "frame/text/fraction.h"
#include "planning/engine/quantities.h"
#include "platform/core/number_text.h"

namespace pelmora {
namespace {

/// Edges of the rounding and of the ways the text is made, then numbers of every size as the engine meets them.
std::vector<long double> Numbers() {
  // 0.5 and 1250.125 are exact binary ties at zero and two decimals, while 2.675 and 1.005 can
  // only be approximated and so lie just beside theirs. The L suffix keeps the literals from being
  // rounded to double first.
  std::vector<long double> numbers = {0,
                                      -0.0L,
                                      1e-10L,
                                      9.99e-10L,
                                      1e-9L,
                                      4.9e-9L,
                                      5e-9L,
                                      0.5L,
                                      2.675L,
                                      1.005L,
                                      1250.125L,
                                      0.1L + 0.2L,
                                      1e12L - 0.005L,
                                      9'999'999'999'999.995L,
                                      1e13L,
                                      123'456'789'012'345.678L,
                                      -3.14159265358979L,
                                      1.0L / 3,
                                      2.0L / 3};
  // The fixed seed gives the same numbers on each run of a build, so a failure can be repeated.
  std::mt19937_64 random(18);
  std::uniform_real_distribution<long double> unit(-1, 1);
  for (int i = 0; i < 3000; ++i) {
    const int kind = i % 3;
    // Exponents run from -9 to 14. The cast to int comes before the subtraction because the
    // remainder is unsigned and would wrap below 9.
    if (kind == 0) numbers.push_back(unit(random) * std::pow(10.0L, int(random() % 24) - 9));
    if (kind == 1) numbers.push_back((long double)(random() % 100'000) / (1 + random() % 97));
    // Multiplying step by step lets binary rounding errors build up: 999'999 with factor 13 gives
    // about 1299.9987.
    if (kind == 2) numbers.push_back((long double)(random() % 1'000'000) * 0.001L * (1 + random() % 13) * 0.1L);
  }
  return numbers;
}

TEST(CellNumbers, MakeTheTextsThatTheEngineWrites) {
  CellStore store;
  // An ASSERT leaves only this lambda, so the loop goes on with the next form or number after a
  // failure.
  const auto check = [&](long double number, NumberForm form, const QString& text) {
    store.SetNumber(1, 1, number, form);
    ASSERT_EQ(store.Text(1, 1), text) << double(number);
    // The cell must give back the number its text shows, compared exactly, not the unrounded
    // input. A cell without a number counts as zero.
    ASSERT_EQ(store.Number(1, 1).value_or(0), QuantityOf(text)) << double(number);
  };
  for (const long double number : Numbers()) {
    check(number, NumberForm::Quantity(), QuantityText(number));
    for (const int decimals : {0, 2, 4, 8, 10})
      check(number, NumberForm::Decimals(decimals), DecimalText(number, decimals));
    // AsInCell is applied on both sides, so the two texts start from the same value.
    check(AsInCell(number), NumberForm::Shortest(), FloatToStr(AsInCell(number)));
    check(number, NumberForm::Usage(), tdFraction(number).ToTextOrEmpty());
  }
}

}  // namespace
}  // namespace pelmora
