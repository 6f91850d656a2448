#include "platform/core/byte_numbers.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

namespace pelmora {
namespace {

TEST(ByteNumbers, NumbersEachStringOnceInTheOrderItCame) {
  ByteNumbers numbers;
  EXPECT_EQ(numbers.Find("M01"), -1);
  const struct {
    std::string bytes;
    int number;
    bool is_new;
  } cases[] = {{"M01", 0, true},
               {"M01 ", 1, true},  // a longer string that begins alike is another
               {"", 2, true},
               {std::string("a\0b", 3), 3, true},  // bytes after a NUL count
               {std::string("a\0c", 3), 4, true},
               {"M01", 0, false},
               {"", 2, false},
               {"物料编号ABCDEFGH", 5, true},  // longer than a word
               {"物料编号ABCDEFGI", 6, true}};
  for (const auto& c : cases) {
    const ByteNumbers::Numbered numbered = numbers.Number(c.bytes);
    EXPECT_EQ(numbered.number, c.number) << c.bytes;
    EXPECT_EQ(numbered.is_new, c.is_new) << c.bytes;
    EXPECT_EQ(numbers.Find(c.bytes), c.number) << c.bytes;
    EXPECT_EQ(numbers.Bytes(c.number), c.bytes);
  }
  EXPECT_EQ(numbers.Count(), 7);
  EXPECT_EQ(numbers.Find("M0"), -1);
}

TEST(ByteNumbers, KeepsTheNumbersWhileItGrows) {
  ByteNumbers numbers;
  const auto code = [](int at) { return "M" + std::to_string(at); };
  for (int at = 0; at < 20'000; ++at) ASSERT_EQ(numbers.Number(code(at)).number, at);
  for (int at = 0; at < 20'000; ++at) {
    ASSERT_EQ(numbers.Find(code(at)), at);
    ASSERT_EQ(numbers.Bytes(at), code(at));
  }
  EXPECT_EQ(numbers.Find("M20000"), -1);
  EXPECT_EQ(numbers.Count(), 20'000);
}

// Short strings are compared a word at a time: one that differs from a numbered one in a single byte, at its start,
// in its middle or at its end, is not held by that number, whatever its length.
TEST(ByteNumbers, HoldsOnlyTheBytesOfItsOwnNumber) {
  ByteNumbers numbers;
  for (const std::string& bytes :
       std::initializer_list<std::string>{"A", "AB", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghi",
                                          "abcdefghijklmnop", "abcdefghijklmnopq", "物料编号ABCDEFGH"}) {
    const int number = numbers.Number(bytes).number;
    EXPECT_TRUE(numbers.Holds(number, bytes)) << bytes;
    EXPECT_FALSE(numbers.Holds(number, bytes + "x")) << bytes;
    EXPECT_FALSE(numbers.Holds(number, bytes.substr(1))) << bytes;
    for (const size_t at : {size_t(0), bytes.size() / 2, bytes.size() - 1}) {
      std::string other = bytes;
      other[at] ^= 0x20;
      EXPECT_FALSE(numbers.Holds(number, other)) << bytes << " at " << at;
    }
  }
}

TEST(ByteNumbers, TellsTextsApartAsTheyAreWritten) {
  ByteNumbers numbers;
  const QString texts[] = {"m01", "M01", "物料", "物料 ", QString(), ""};
  const int expected[] = {0, 1, 2, 3, 4, 4};  // NULL and empty are the same text
  for (size_t at = 0; at < std::size(texts); ++at) {
    EXPECT_EQ(numbers.Number(BytesOf(texts[at])).number, expected[at]) << texts[at].toStdString();
  }
  EXPECT_EQ(numbers.Find(BytesOf(QString("物料"))), 2);
}

// Codes are looked up by the texts that the caller holds: reading their bytes must leave each text as it was, also a
// NULL text and one that lies in the program's own data.
TEST(ByteNumbers, ReadsTheBytesOfATextWithoutChangingIt) {
  const QString null, literal = QStringLiteral("物料A");
  const QChar* const lies = literal.constData();
  EXPECT_TRUE(BytesOf(null).empty());
  EXPECT_TRUE(null.isNull());
  EXPECT_EQ(BytesOf(literal), std::string_view(reinterpret_cast<const char*>(u"物料A"), 3 * sizeof(char16_t)));
  EXPECT_EQ(literal.constData(), lies);
}

}  // namespace
}  // namespace pelmora
