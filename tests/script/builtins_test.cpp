/*
 * Checks the functions built into the script language by running short scripts and comparing their
 * results as text. Each pair holds a script and its expected value, where a leading ! marks the
 * message of an error. The value is that of a plain expression, or what the statements leave in
 * RESULT. Several results are often joined by Concat, or by multiplying one by ten, so that one
 * value tells them all. Clock, files and dialog answers are set up ahead of the scripts that need
 * them.
 */
#include <QTemporaryDir>

#include "platform/core/files.h"
#include "scripts.h"
#include "support/modals.h"

namespace pelmora {
namespace {

using BuiltIns = ScriptTest;

// Halves round away from zero, so -2.5 gives -3, while INT cuts towards zero and makes -1.5 into
// -1. The type checks pack two codes into one number: 35 means type 3 for CEIL and type 5 for
// TRUNC. MAX() without arguments yields no value, so RESULT keeps its 7.
TEST_F(BuiltIns, Calculate) {
  // DECLARESET numbers its names from 0, giving r = 0 and b = 2, and SETOF(r, b) sets those bits:
  // 1 + 4 = 5. Bit numbers wrap at 32, so SETOF(32) is 1. LOG has base 2 and LG base 10, hence 3 +
  // 2 + 1 = 6. IPOWER cuts its exponent -2.9 to -2.
  Expect({{"ROUND(2.5)", "3"},
          {"ROUND(-2.5)", "-3"},
          {"CEIL(-1.5)", "-1"},
          {"FLOOR(-1.5)", "-2"},
          {"INT(-1.5)", "-1"},
          {"FRAC(-1.25)", "-0.25"},
          {"VarType(CEIL(1)) * 10 + VarType(TRUNC(1))", "35"},
          {"VarType(SIGN(-7)) * 10 + VarType(SIGN(7))", "36"},
          {"ZERO(7)", "1"},
          {"RADIUS(3, 4)", "5"},
          {"ARG(-1, -1) / PI", "1.25"},
          {"ARG(0, 0) / PI", "-0.5"},
          {"IPOWER(2, -2.9)", "0.25"},
          {"AVG() + SUM() + PROD()", "0"},
          {"AVG(1, 2)", "1.5"},
          {"PROD(2, 3, 4)", "24"},
          {"VarType(MAX(2, 5, 5.0))", "3"},
          {"MIN(3, 1, 2)", "1"},
          {"RESULT := 7; RESULT := MAX();", "7"},
          {"IIF(-1, 1, 2)", "1"},
          {"DECLARESET(r, g, b); RESULT := SETOF(r, b);", "5"},
          {"SETOF(32)", "1"},
          {"LOG(8) + LG(100) + LN(EXP(1))", "6"},
          {"COTAN(PI / 4)", "1"},
          {"SQRT(-1)", "!Invalid floating point operation"},
          {"LN(0)", "!Floating point overflow"}});
}

TEST_F(BuiltIns, NeverChangeALiteral) {
  // A literal is used again on each pass. If INC wrote into it, the three passes would give 2, 3
  // and 4; in the same way the quoted text must still be whole on the second pass.
  Expect({{"FOR i := 1 TO 3 DO RESULT := INC(1);", "2"},
          {R"x(FOR i := 1 TO 2 DO RESULT := AnsiExtractQuotedStr("'a''b'c", "'");)x", "a'b"}});
}

TEST_F(BuiltIns, WorkWithDates) {
  // Holds the clock at the last day of January in a leap year, which makes IncMonth fall back to
  // 29 February.
  const FixedClock clock(EncodeDate(2024, 1, 31) + EncodeTime(13, 5, 9));
  // DAYOFWEEK counts from Sunday as 1, so a Saturday is 7. ReplaceTime takes the fraction of 7.25
  // alone, and a quarter of a day is 06:00. File dates keep seconds in steps of two, which turns
  // 13:05:09 into 13:05:08.
  Expect({{"DATE()", "2024-01-31"},
          {"IncMonth(Now(), 1)", "2024-02-29 13:05:09"},
          {"Time() < 1", "1"},
          {"DAYOFWEEK('2009/11/07')", "7"},
          {"IsLeapYear(1900)", "0"},
          {"DecodeDate(ENCODEDATE(2009, 11, 7), y, m, d); RESULT := Concat(y, m, d);", "2009117"},
          {"DecodeTime(EncodeTime(1, 2, 3, 4), h, m, s, z); RESULT := Concat(h, m, s, z);", "1234"},
          {"RESULT := Now(); ReplaceDate(RESULT, '2020/2/3');", "2020-02-03 13:05:09"},
          {"RESULT := Now(); ReplaceTime(RESULT, 7.25);", "2024-01-31 06:00:00"},
          {R"(FormatDateTime("yymm", StrToDate("2023-5-6")))", "2305"},
          {"FileDateToDateTime(DateTimeToFileDate(Now()))", "2024-01-31 13:05:08"}});
}

TEST_F(BuiltIns, CountBytesInTexts) {
  // The second byte of 乗 is a backslash.
  Expect({{R"(Length("数量a"))", "5"},
          {R"(Copy("数量a", 3, 9))", "量a"},
          {R"(Copy("abc", 5, 1))", ""},
          {R"(Copy("abc", 0, 2))", "ab"},
          {R"(Copy("数", 1, 1) + Copy("数", 2, 1))", "数"},
          {R"(Concat(Copy("数", 1, 1), Copy("数", 2, 1), 2.5))", "数2.5"},
          {R"(Pos("\", "乗\"))", "3"},
          {R"(Pos("", "a"))", "0"},
          {R"(IsDelimiter("\", "乗\", 2) * 10 + IsPathDelimiter("乗\", 3))", "1"},
          {R"(LastDelimiter("\.", "a.乗"))", "2"},
          {R"(RESULT := "abcdef"; Delete(RESULT, 2, 3); Insert("XY", RESULT, 2); Insert("!", RESULT, 99);)", "aXYef!"},
          {R"(RESULT := "数量"; SetLength(RESULT, 2);)", "数"},
          {R"(UpperCase("a乤b"))", "A乤B"},
          {R"(s := "aAa"; FOR f := 0 TO 3 DO r := Concat(r, StringReplace(s, "a", "b", f)); RESULT := r;)",
           "0bAabAbbAabbb"},
          {R"(TrimLeft(" a ") + TrimRight(" b ") + Trim(" "))", "a  b"},
          {R"(AnsiQuotedStr("a|b", "|"))", "|a||b|"},
          {R"(SIGN(AnsiCompareStr("a", "B")) * 10 + SIGN(CompareStr("a", "B")))", "-9"},
          {R"(AnsiQuotedStr("a", ""))", "!Arguments mismatching AnsiQuotedStr"}});
  parser->SetVariable("s", "a\rb\n\rc\n\n");
  // A lone \r, the pair \n\r and a lone \n each become one \r\n. The two \n at the end are two
  // breaks and stay two.
  EXPECT_EQ(Evaluate("AdjustLineBreaks(s)"), "a\r\nb\r\nc\r\n\r\n");
}

// Assigning an array copies it, nested arrays included: after b := a, shortening a[0] to two items
// leaves b[0] with three, so the high bounds read 1 and 2. VarArrayRef shares instead, and a write
// through r is seen in a.
TEST_F(BuiltIns, WorkWithArraysAndTypes) {
  // Growing by SetLength keeps the old items and leaves the new ones empty: bound 4, a[2] = 3 and
  // an empty a[4] make 431. In the locked array each item takes two bytes, so filling bytes 2 and
  // 3 with 1 makes a[1] 257, and 3 + 257 = 260.
  Expect(
      {{"VarIsNull(VarArrayCreate(0, 2))", "1"},
       {"VarType(VarArrayCreate(0, 2, 12))", "8204"},
       {"a := VarArrayOf(1, 2, 3); SetLength(a, 5); RESULT := Concat(VarArrayHighBound(a, 1), a[2], VarIsEmpty(a[4]));",
        "431"},
       {"a := VarArrayCreate(2, 3, 3); a[3] := 8; VarArrayRedim(a, 9); RESULT := a[3] + a[9];", "8"},
       {"a := VarArrayOf(1); r := VarArrayRef(a); r[0] := 5; RESULT := a[0];", "5"},
       {"a := VarArrayOf(VarArrayOf(1, 2)); VarArrayRedim(a[0], 3); a[0][3] := 4;"
        "RESULT := Concat(VarArrayHighBound(a[0], 1), a[0][3]);",
        "34"},
       {R"(a := VarArrayOf("abc", VarArrayOf("def")); SetLength(a[0], 2); SetLength(a[1][0], 1);)"
        "RESULT := a[0] + a[1][0];",
        "abd"},
       {"a := VarArrayOf(VarArrayOf(1, 2, 3)); b := a; SetLength(a[0], 2);"
        "RESULT := Concat(VarArrayHighBound(a[0], 1), VarArrayHighBound(b[0], 1));",
        "12"},
       {"a := VarArrayCreate(0, 1, 2); p := VarArrayLock(a); a[0] := 3; FillChar(p + 2, 2, 1); VarArrayUnlock(a);"
        "RESULT := a[0] + a[1];",
        "260"},
       {R"(VarCast(RESULT, "2.5", 3);)", "2"},
       {"VarAsType(1E300, 4)", "!Overflow while converting a variant"},
       {"VarAsType(1, 65539)", "!Invalid variant type conversion"}});
}

// An item given to a function that changes its argument is read, changed and put back into its
// array. INC(a[1]) * 10 + a[1] starts from 5 and gives 66, because the item already holds 6 when
// it is read again.
TEST_F(BuiltIns, ChangeAnArrayItemWhereItStands) {
  // The place is settled when the item is read. In DECLARESET(i, a[i]) with i = 1, i becomes 0 and
  // the value 1 still goes to a[1], giving 071; working the index out afterwards would hit a[0].
  // FillChar with four bytes of 1 makes 0x01010101, which is 16843009.
  Expect(
      {{"a := VarArrayOf(1, 5); RESULT := INC(a[1]) * 10 + a[1];", "66"},
       {"a := VarArrayOf(VarArrayOf(1, 5)); DEC(a[0][1]); RESULT := a[0][1];", "4"},
       {R"(s := VarArrayOf("x", "abcd"); Delete(s[1], 1, 2); RESULT := s[0] + s[1];)", "xcd"},
       {"a := VarArrayOf(1, 2, 3); VarClear(a[2]); RESULT := Concat(a[1], VarIsEmpty(a[2]));", "21"},
       {R"(a := VarArrayOf(0, 0); VarCast(a[0], "2.5", 3); VarCopy(a[1], "b"); RESULT := Concat(a[0], a[1]);)", "2b"},
       {"a := VarArrayOf(1); b := a; INC(a[0]); RESULT := a[0] * 10 + b[0];", "21"},
       {"a := VarArrayOf(1); VarCopy(a[0], VarArrayOf(7)); RESULT := a[0][0];", "7"},
       {"a := VarArrayOf(VarArrayOf(1)); VarClear(a[0]); RESULT := VarIsEmpty(a[0]);", "1"},
       // Functions that write into a later argument, or into several.
       {R"(s := VarArrayOf("ab", "cd"); Insert("x", s[1], 2); RESULT := s[0] + s[1];)", "abcxd"},
       {R"(a := VarArrayCreate(0, 1, 0, 1, 12); a[1, 0] := "ac"; Insert("b", a[1, 0], 2); RESULT := a[1, 0];)", "abc"},
       {R"(a := VarArrayOf(0, 0); DecodeDate('2009/11/7', y, a[1], a[0]); RESULT := Concat(y, "-", a[1], "-", a[0]);)",
        "2009-11-7"},
       {"a := VarArrayOf(VarArrayOf(0, 0), 0); DecodeTime(EncodeTime(1, 2, 3, 4), h, a[0][1], m, a[1]);"
        "RESULT := Concat(h, a[0][0], a[0][1], m, a[1]);",
        "10234"},
       {"a := VarArrayOf(9, 9, 9); DECLARESET(r, a[2], a[0]); RESULT := Concat(r, a[0], a[1], a[2]);", "0291"},
       {"a := VarArrayOf(7, 7); i := 1; DECLARESET(i, a[i]); RESULT := Concat(i, a[0], a[1]);", "071"},
       {R"(a := VarArrayOf("ab", "cd"); i := 0; Insert("x", a[i], INC(i)); RESULT := Concat(i, a[0], a[1]);)",
        "1xabcd"},
       // INC(i) runs between the read of a[i] and the call, though it is no argument of it.
       {"a := VarArrayOf(1, 5); i := 0; x := INC(a[i]) + (INC(i) + 0); RESULT := Concat(i, a[0], a[1]);", "125"},
       // Both calls change the one item, each counting from what the other left.
       {"a := VarArrayOf(0); x := INC(a[0]) + (INC(a[0]) + 0); RESULT := Concat(x, a[0]);", "32"},
       {"a := VarArrayOf(5, 0); i := 0; x := INC(a[i]) * 10 + (DEC(a[0]) + 0); RESULT := Concat(x, a[0], a[1]);",
        "6550"},
       // The deepest call runs first: INC(i) moves both reads onto a[1], and the outer INC counts from what the inner
       // one left, also in an item of an item and for a text.
       {"a := VarArrayOf(1, 5); i := 0; x := INC(a[i]) + (INC(a[INC(i)]) + 0); RESULT := Concat(x, i, a[0], a[1]);",
        "13117"},
       {"a := VarArrayOf(VarArrayOf(1, 5)); x := INC(a[0][1]) + (INC(a[0][1]) + 0); RESULT := Concat(x, a[0][1]);",
        "137"},
       {R"(a := VarArrayOf("ab"); x := Insert("x", a[0], 1) + (Insert("y", a[0], 1) + 0); RESULT := a[0];)", "xyab"},
       // The index is worked out once: the put-back must not call INC(k) again.
       {"a := VarArrayOf(1, 5, 9); k := -1; INC(a[INC(k)]); RESULT := Concat(k, a[0], a[1], a[2]);", "0259"},
       // The array is replaced while the item is out: the item goes back into the array it was read from, which
       // its holder no longer holds.
       {"a := VarArrayOf(5, 5); DECLARESET(a, a[0]); RESULT := a;", "0"},
       {"a := VarArrayOf(5, 5); DECLARESET(a[0], a); RESULT := a;", "1"},
       {"a := VarArrayOf(1, 5); x := INC(a[0]) + (VarCopy(a, VarArrayOf(7, 7)) + 0); RESULT := Concat(a[0], a[1]);",
        "77"},
       {R"(a := VarArrayOf(0, 0); TextToFloat("2.5", a[1], 0); RESULT := a[0] + a[1];)", "2.5"},
       {R"(s := VarArrayOf("'ab''c'd"); RESULT := AnsiExtractQuotedStr(s[0], "'") + s[0];)", "ab'cd"},
       {"a := VarArrayOf(ENCODEDATE(2024, 1, 31)); ReplaceTime(a[0], 0.25); ReplaceDate(a[0], '2020/2/3');"
        "RESULT := a[0];",
        "2020-02-03 06:00:00"},
       {"a := VarArrayOf(0); ReallocMem(a[0], 4); p := a[0]; FreeMem(a[0], 0); RESULT := Concat(p <> 0, a[0]);", "10"},
       {"a := VarArrayOf(VarArrayCreate(0, 1, 3)); p := VarArrayLock(a[0]); FillChar(p, 4, 1); VarArrayUnlock(a[0]);"
        "RESULT := a[0][0];",
        "16843009"},
       {"a := VarArrayOf(VarArrayOf(9)); b := VarArrayRef(a[0]); b[0] := 1; RESULT := a[0][0];", "1"}});
}

TEST_F(BuiltIns, ConvertAndFormat) {
  // An index such as %2:n moves the count on, so %*.*f next takes 6, 1 and 2 as width, decimals
  // and value. Padding counts bytes: 数 fills two of five. $FFFFFFFF reads as -1, hence 31 + 100 -
  // 1 = 130. A failed TextToFloat leaves v at 7.
  Expect(
      {{R"(Format("%d|%5d|%-5s|%.3d|%x|%%", 1, -2, "数", 7, 255))", "1|   -2|数   |007|FF|%"},
       {R"(Format("%1:s %0:.1f %2:n %*.*f", 1.25, "a", 1234.5, 6, 1, 2))", "a 1.3 1,234.50    2.0"},
       {R"(Format("%d", 1.5))", "!Format '%d' invalid or incompatible with argument"},
       {R"(Format("%s"))", "!No argument for format '%s'"},
       {"Format()", "!Arguments mismatching Format"},
       {"Str(1.5)", " 1.50000000000000E+0000"},
       {"Str(-1.255, 7, 2)", "  -1.26"},
       {"FloatToStrF(1234.5, 3, 15, 2)", "1,234.50"},
       {R"(FormatCurr("0.00000", 1 / 3))", "0.33330"},
       {R"(FormatMaskText("000-00;0", "12345"))", "123-45"},
       {"IntToHex(-1, 2) + IntToHex(10, 3)", "FFFFFFFF00A"},
       {R"(StrToInt("$1F") + StrToIntDef("x", 100) + StrToInt("$FFFFFFFF"))", "130"},
       {R"(StrToInt("abc"))", "!'abc' 不是有效的整数"},
       {R"(Integer("abc") + Extended(NULL))", "0"},
       {R"(v := 7; RESULT := Concat(TextToFloat("x", v, 0), v); RESULT := RESULT + Concat(TextToFloat("1.5", v, 1));)"
        R"(RESULT := Concat(RESULT, v, VarType(v));)",
        "False7True1.56"}});
}

TEST_F(BuiltIns, TakeFileNamesApart) {
  // The folder of a file in the root keeps its backslash, and a dot in a folder's name starts no
  // extension. Relative paths are compared without regard to case. The last byte of 乗 looks like a
  // backslash but is half a character, so a real one is still added.
  Expect({{R"(ExtractFileDir("C:\a\b.txt") + ExtractFileDir("C:\b") + ExtractFileDir("/x/y"))", R"(C:\aC:\/x)"},
          {R"(ExtractFileName("C:b.c") + ExtractFileExt("a.b\c"))", "b.c"},
          {R"(ExtractFileDrive("\\host\share\a"))", R"(\\host\share)"},
          {R"(ChangeFileExt("a.b.c", ".d"))", "a.b.d"},
          {R"(ExtractRelativePath("C:\a\b\x", "c:\A\c\y.txt"))", R"(..\c\y.txt)"},
          {R"(IncludeTrailingBackslash("乗"))", R"(乗\)"}});
}

TEST_F(BuiltIns, ReadAndWriteFilesThroughHandles) {
  const QTemporaryDir folder;
  WriteFile(folder.filePath("a.txt"), "abcdef");
  // The path from Qt has forward slashes and the scripts add backslashes, so the file functions
  // must take both in one name.
  parser->SetVariable("home", folder.path() + u'\\');
  // The second FileOpen must fail while f holds the file, or the script raises an error. Reading
  // through f after FileClose gives -1, which follows the 3 bytes read before it in the result.
  Expect(
      {{R"(Concat(ForceDirectories(home + "x\y"), RenameFile(home + "a.txt", home + "x\b.txt"), FileExists(home + "x")))",
        "110"},
       {R"(name := FileSearch("b.txt", "nowhere;" + home + "x"); f := FileOpen(name, 2 + 32); p := AllocMem(4);
              IF FileOpen(name, 1) <> -1 THEN RaiseExcept(0);
              n := FileRead(f, p + 1, 3); FileSeek(f, -1, 2); FileWrite(f, p + 2, 2);
              FileSetDate(f, DateTimeToFileDate('2009/11/07')); FileClose(f);
              RESULT := Concat(n, FileRead(f, p, 1), " ", FileDateToDateTime(FileAge(name))); FreeMem(p, 0);)",
        "3-1 2009-11-07"},
       {R"(FileSetAttr(home + "x\b.txt", 1); RESULT := FileGetAttr(home + "x\b.txt");)", "33"},
       {R"(FileOpen(home + "none", 2))", "-1"},
       {"FileWrite(1, AllocMem(1), 1)", "-1"},
       {"DiskSize(1)", "-1"}});
  // The script reads abc to p + 1, goes back one byte from the end and writes two bytes from p +
  // 2. So bc replaces the f and lengthens the file by one.
  EXPECT_EQ(ReadFile(folder.filePath("x/b.txt")), "abcdebc");
}

// Addresses are checked against the blocks handed out. Eight bytes from the second byte of an
// eight-byte block run one past its end, 12345 belongs to no block, and q is a copy of an address
// already freed.
TEST_F(BuiltIns, KeepScriptsInsideTheirOwnMemory) {
  const QString refused = "!Invalid memory address";
  // FreeMem with a size other than 0 resizes the block instead of freeing it. Here p grows from
  // two bytes to four, and the added ones are zero like the untouched half of q, so the comparison
  // holds.
  Expect({{"p := AllocMem(2); q := AllocMem(4); FillChar(p, 2, 7); FillChar(q, 2, 7); FreeMem(p, 4);"
           "RESULT := CompareMem(p, q, 4);",
           "1"},
          {"RESULT := AllocMem(8); ReallocMem(RESULT, 0);", "0"},
          {"FillChar(AllocMem(8) + 1, 8, 0)", refused},
          {"FillChar(12345, 1, 0)", refused},
          {"p := AllocMem(8); q := p; FreeMem(p, 0); FreeMem(q, 0);", refused},
          {"AllocMem(2000000000)", "!Out of memory"}});
}

TEST_F(BuiltIns, ReachTheSystem) {
  // The answers are used up in this order, No by MessageDlg and Retry by MessageBox, and come back
  // as 7 and 4.
  ExpectMessage("继续?", mrNo);
  ExpectMessage("重试?", mrRetry);
  // ExecScript numbers its arguments from 0: with 4 and 2, SQR(%1) + %0 * 10 is 4 + 40 = 44. The
  // inner script has variables of its own, so the caller's x is unknown to it and gives a syntax
  // error.
  Expect({{R"(MessageDlg("继续?", 3, 1 + 2, 0))", "7"},
          {R"(MessageBox(0, "重试?", "", 5))", "4"},
          {"r := MakeResult(1, 4, 5); RESULT := Concat(Failed(r), ResultFacility(r), ResultCode(r));", "145"},
          {"Random(1)", "0"},
          {R"(ExecScript("SQR(%1) + %0 * 10", 4, 2))", "44"},
          {R"(x := 1; ExecScript("x");)", "!Syntax error in expression:\r\nx"},
          {R"(CreateOleObject("A.B"))", "!CreateOleObject: COM is not available on this system"}});
}

}  // namespace
}  // namespace pelmora
