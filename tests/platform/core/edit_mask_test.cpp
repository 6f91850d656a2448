/*
 * Checks input masks from two sides: FormatMaskText lays a finished value into a mask, while
 * MaskRules takes keys one at a time, with the text and the caret carried from key to key and the
 * stored value read at the end.
 */
#include "platform/core/edit_mask.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace pelmora {
namespace {

TEST(MaskRules, LaysValuesIntoTheMask) {
  const struct {
    const char *mask, *value, *formatted;
  } cases[] = {{"000-0000;1;_", "12-345", "12 -345 "}, {"000-0000;1;_", "1234567", "123-4567"},
               {"000-0000;0;_", "12345", "123-45  "},  {"!999;0;*", "7", "  7"},
               {"\\A00/00", "A12-3", "A12-3 "},        {"(99)_99", "", "(  )   "}};
  for (const auto& c : cases) EXPECT_EQ(FormatMaskText(c.mask, c.value), c.formatted) << c.mask;
}

TEST(MaskRules, FitsTypedCharacters) {
  const struct {
    const char *mask, *typed, *shown, *value;
  } cases[] = {{"000-0000;1;_", "1234", "123-4___", ""},
               {"000-0000;1;_", "12x3-45678", "123-4567", "123-4567"},
               {"999;1;*", "1", "1**", "1"},
               {"999-99", "1-2", "1__-2_", "1-2"},
               {">LL<L<>LL", "ab1CdE", "ABcdE", "ABcdE"},
               {"Cc#", " 料-", " 料-", " 料-"}};
  for (const auto& c : cases) {
    const MaskRules rules(c.mask);
    QString text = rules.Format("", rules.Blank());
    int caret = 0;
    // A key for which Type gives no caret leaves the caret where it was. Under 000-0000 the x of
    // "12x3-45678" changes nothing, and the 8 finds no place left.
    for (const QChar key : QString(c.typed)) caret = rules.Type(text, caret, key).value_or(caret);
    EXPECT_EQ(text, c.shown) << c.mask;
    EXPECT_EQ(rules.Value(text), c.value) << c.mask;
  }
}

}  // namespace
}  // namespace pelmora
