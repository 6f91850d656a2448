/*
 * Checks text handling where exact bytes and quoting matter: comma lists, GBK conversion and
 * order, string lists and INI files. Lists and cut texts must survive a round trip, and saving an
 * INI file must keep the lines that nobody wrote to.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/core/exception.h"
#include "platform/core/gbk.h"
#include "platform/core/ini_file.h"
#include "platform/core/string_list.h"
#include "support/printers.h"

namespace pelmora {
namespace {

TEST(CommaText, SplitsAndSurvivesJoining) {
  const struct {
    const char* text;
    QStringList items;
  } cases[] = {{"a, b c", {"a", "b", "c"}}, {R"("x y","q""r")", {"x y", "q\"r"}},
               {"a,,b,", {"a", "", "b"}},   {R"(a,"")", {"a", ""}},
               {R"("open)", {"open"}},      {"  ", {}}};
  for (const auto& c : cases) {
    // Blanks outside quotes separate items as commas do, and a comma at the end adds no empty
    // item.
    EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
    EXPECT_EQ(SplitCommaText(JoinCommaText(c.items)), c.items) << c.text;
  }
}

TEST(Gbk, CountsAndSortsByBytes) {
  EXPECT_EQ(ToGbk("A制"), "A\xD6\xC6");
  // Lengths count bytes: 1 for A, 2 for 制 and 4 for 𠮷. Five bytes of 制令单 end inside 单, which is
  // therefore dropped whole.
  EXPECT_EQ(GbkLength("A制𠮷"), 7);
  EXPECT_EQ(GbkLeft("制令单", 5), "制令");
  EXPECT_LT(CompareStr("阿", "中"), 0);  // the other way round in Unicode
  EXPECT_LT(CompareStr("B", "a"), 0);
  EXPECT_GT(CompareText("B", "a"), 0);
  EXPECT_LT(CompareText("ab", "ABC"), 0);
  EXPECT_EQ(FromUtf8OrGbk("\xD6\xC6"), "制");
  EXPECT_EQ(FromUtf8OrGbk("\xEF\xBB\xBF制"), "制");
}

TEST(Gbk, BytesAreStrayOnlyWhenTheyAreNeitherUtf8NorGbk) {
  const struct {
    QByteArray bytes;
    qsizetype stray;
  } cases[] = {
      {"code,name\n" + QString("制").toUtf8(), -1},
      // In GBK, 锂 is EF AE: with the B5 of 电 it reads as a UTF-8 character, and the rest does not.
      {"code,name\nA," + ToGbk("锂电池,钽电容"), -1},
      {"A," + QString("制造部").toUtf8() + "\xE9\n", 11},
      {"A," + ToGbk("制") + "\x80\n", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstStrayByte(c.bytes), c.stray) << c.bytes.toHex().toStdString();
}

TEST(Gbk, ATextCutAtAnyByteJoinsAgain) {
  const QString text = "金額A𠮷ñ单";
  const QByteArray bytes = ToGbk(text);
  for (int cut = 0; cut <= bytes.size(); ++cut) {
    // A cut may fall inside a character, so both halves must carry their stray bytes along for
    // JoinText to restore it.
    EXPECT_EQ(JoinText(FromGbk(bytes.first(cut)), FromGbk(bytes.sliced(cut))), text) << cut;
  }
}

TEST(StringList, KeepsValuesAndObjectsWithTheirLines) {
  TStringList list{"b=2=3", "plain"};
  list.Add("A=1", 7);
  list.Sort();
  EXPECT_EQ(list.ObjectAs<int>(0), 7);
  EXPECT_EQ(list.Value("B"), "2=3");
  // Setting an empty value removes the line, found in whatever case its name is written.
  list.SetValue("a", "");
  EXPECT_EQ(list.Text(), "b=2=3\r\nplain\r\n");
  EXPECT_THROW(list[2], EListError);
}

TEST(IniFile, KeepsOrderCommentsAndRawValues) {
  const QTemporaryDir folder;
  const QString path = folder.path() + "\\cfg\\a.cfg";
  WriteTextFile(path, "; note\n[DATA]\nz= \"x\", y \n公司=甲\n", TextEncoding::kGbk, MissingFolders::kMake);
  IniFile file(path, TextEncoding::kGbk);
  file.WriteString("data", "公司", "乙");
  file.WriteInteger("system", "dispno", 1);
  // A line break would turn the rest of the value into a line of its own. The refused write leaves
  // the old value of z in place.
  EXPECT_THROW(file.WriteString("DATA", "z", "two\nlines"), EFileError);
  file.Save();
  EXPECT_EQ(ReadFile(path), ToGbk("; note\r\n[DATA]\r\nz= \"x\", y \r\n公司=乙\r\n[system]\r\ndispno=1\r\n"));
}

}  // namespace
}  // namespace pelmora
