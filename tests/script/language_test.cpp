/*
 * Pins down the script language with tables that pair a source text with its expected outcome. A
 * leading "!" marks an error message instead of a result. The scripts run through the fixture's
 * parser, and a name that nobody defined reads as 0, which many rows rely on for counters and
 * sums. Separate tests check value types, the order in which callbacks are asked, error positions
 * and nesting limits.
 */
#include "platform/core/text.h"
#include "scripts.h"

namespace pelmora {
namespace {

using Language = ScriptTest;

// The message quotes just the offending part after a CR LF, so a row fails if the parser blames
// too much or too little of the source.
QString Malformed(const QString& part) { return "!Syntax error in expression:\r\n" + part; }

// Several operators have a rank of their own. DIV binds tighter than *, so 7 * 7 DIV 2 is 7 * 3 =
// 21, while / and DIV run left to right: 20 / 3 is 6.67, DIV 2 gives 3, MOD 2 gives 1. SHR goes
// before SHL, so 1 SHL 8 SHR 2 is 1 SHL 2 = 4. Chained comparisons group from the right: 3 > (2 >
// 1) is 3 > 1. XOR goes before OR, and + before SHL.
TEST_F(Language, GroupsOperatorsItsOwnWay) {
  // A leading minus applies after the power, so -2 ^ 2 is -4, but after * it belongs to the number
  // and gives (-2) ^ 2 = 4. "1e-1" is a single literal, whereas "$1E-5" is hexadecimal 30 minus 5,
  // since E is a digit there. "1.OR 2" splits into the number "1." and an operator.
  Expect({{"2 + 3 * 4", "14"},
          {"10 - 4 + 3", "9"},
          {"10 - 4 - 3", "3"},
          {"7 * 7 DIV 2", "21"},
          {"5 div 2 * 3", "6"},
          {"8 / 4 / 2", "1"},
          {"20 / 3 DIV 2 MOD 2", "1"},
          {"((1 + 2)) * (3)", "9"},
          {"1 SHL 2 + 1", "8"},
          {"1 SHL 8 SHR 2", "4"},
          {"3 > 2 > 1", "1"},
          {"1 = 2 <> 3", "1"},
          {"1 OR 1 AND 0", "1"},
          {"1 OR 1 XOR 1", "1"},
          {"NOT 5 = 0", "1"},
          {"1 = NOT 0", "1"},
          {"NOT ~-1", "1"},
          {R"("1" + "2" + 3)", "6"},
          {"-2 ^ 2", "-4"},
          {"1 * -2 ^ 2", "4"},
          {"2 ^ -1", "0.5"},
          {"(2 ^ 3) ^ 2", "64"},
          {"2 * -PI < -6", "1"},
          {"1 - -1", "2"},
          {"--1", "1"},
          {"2*1e-1-1E+1", "-9.8"},
          {"$1E-5", "25"},
          {"1.OR 2", "3"},
          {"a := 2; RESULT := 1 + -a * 3;", "-5"},
          {"a := 2; RESULT := 3 * (-a);", "-6"}});
}

// Some forms need parentheses: 2 ^ 3 ^ 2 is refused where (2 ^ 3) ^ 2 passes, and a minus before a
// variable is refused after * or =, though 1 + -a * 3 is accepted. The deeply bracketed row shows
// that a long, valid left side is not quoted along with the bad "1 2". Unbalanced brackets and
// wrong argument counts have messages of their own.
TEST_F(Language, NamesThePartThatIsMalformed) {
  Expect({{"a * -b", Malformed("a *")},
          {"a = -b", Malformed("-b")},
          {"2 ^ 3 ^ 2", Malformed("3 ^ 2")},
          {"a NOT b", Malformed("a NOT b")},
          {"NOT NOT a", Malformed("NOT a")},
          {"1 +", Malformed("1 +")},
          {"1 + 2 3", Malformed("2 3")},
          {"f(1, 2 3)", Malformed("2 3")},
          {"f(1,)", Malformed("1,")},
          {QString(60, u'(') + "1" + QString(" / 2 DIV 3)").repeated(60) + " + 1 2", Malformed("1 2")},
          {"1,5", Malformed("1,5")},
          {"'abc'", Malformed("'abc'")},
          {"%2000000000", Malformed("%2000000000")},
          {"{ nothing }", Malformed("")},
          {"1 + (2", "!Missing brackets in expression. Expression: 1 + (2"},
          {"1 + SQRT(1, 2)", "!Arguments mismatching SQRT(1, 2)"}});
}

TEST_F(Language, ReadsLiteralsWithTheirTypes) {
  // The number's form decides its type: 1E3 is an integer, while 2147483647 becomes a double and
  // $FFFFFFFF wraps to -1. Even powers of 2 differ, with 2 ^ 2 giving 4.0 and 2 ^ 3 giving 8.
  // Single quotes hold dates, stored as day numbers. In double quotes a doubled quote yields one
  // quote, comment signs and END are plain text, tabs survive and each line break turns into a
  // space.
  const std::pair<const char*, Variant> cases[] = {{"3", 3},
                                                   {"3.0", 3.0},
                                                   {"1E3", 1000},
                                                   {"2147483647", 2147483647.0},
                                                   {"-2147483646", -2147483646},
                                                   {"$FFFFFFFF", -1},
                                                   {"true", true},
                                                   {"Null", Variant::Null()},
                                                   {"UNASSIGNED", Variant()},
                                                   {"'2009/11/07'", Variant::FromDate(40124)},
                                                   {"'2009-11-07' + 1", Variant::FromDate(40125)},
                                                   {R"("a+""b"" ;END//")", R"(a+"b" ;END//)"},
                                                   {"\"a\tb\n\nc\"", "a\tb  c"},
                                                   {"2 ^ 2", 4.0},
                                                   {"2 ^ 3", 8},
                                                   {"3 < 4", Variant::FromCurrency(1)},
                                                   {"(1 < 2) AND (2 < 3)", 1},
                                                   {"", 0},
                                                   {"1;", 0}};
  for (const auto& [script, value] : cases) EXPECT_EQ(Evaluate(script), value) << script;
}

// Null counts as 0 in sums but makes a product Null. DIV truncates toward zero, so -7 DIV 2 is -3
// with remainder -1. Bit operators work on 32 bits: a shift by 33 acts as a shift by 1, -1 SHR 28
// fills with zeros and gives 15, and 4294967297 keeps its low bits, 1. MOD turns 0.5 into 0 before
// dividing. AND evaluates both sides, so a test for zero on the left does not protect the division
// on the right.
TEST_F(Language, CalculatesWithNullAndRaisesForWhatIsNoNumber) {
  Expect({{"NULL + 5", "5"},
          {"5 + NULL", "5"},
          {"NULL - 3", "-3"},
          {"7 - NULL", "7"},
          {"VarIsNull(NULL * 3)", "1"},
          {"-7 DIV 2", "-3"},
          {"-7 MOD 2", "-1"},
          {"7.9 DIV 2", "3"},
          {"1 SHL 33", "2"},
          {"-1 SHR 28", "15"},
          {"4294967297 OR 0", "1"},
          {"7 MOD 0.5", "!Division by zero"},
          {"(x <> 0) AND (10 / x > 1)", "!Division by zero"},
          {"10 ^ 400", "!Floating point overflow"},
          {"(-8) ^ 0.5", "!Invalid floating point operation"}});
}

// OR and END are not operators when they touch a Chinese character, so each name reaches the
// handler whole. The handler answers with the number of names asked so far: 1 + 2 * 10 + 3 = 24.
TEST_F(Language, TakesEveryChineseCharacterForALetter) {
  QStringList asked;
  parser->OnVariable = [&](TObject*, const QString& name) { return int((asked += name).size()); };
  EXPECT_EQ(Evaluate("产品OR编号 + 金額 * 10 + 完END"), 24);
  EXPECT_EQ(asked, QStringList({"产品OR编号", "金額", "完END"}));
}

// Bracket depth comes before reading order: d sits deepest, then b and c, then the outer level.
// There e precedes a, because the product is worked out before the sum.
TEST_F(Language, RunsTheDeepestCallsFirst) {
  QString calls;
  parser->SetOnFunction([&](TObject*, const QString& name, ArgArray) { return (calls += name, 0); });
  Evaluate("a() + (b() + c(d())) * e()");
  EXPECT_EQ(calls, "dbcea");
}

// FOR rounds 1.5 to 2 and leaves its variable one step past the limit: s = 2 + 3 = 5 and i = 4
// give 54. The limit is read once, but assigning to i inside the body does shorten the loop. BREAK
// skips the UNTIL condition and passes through FINALLY, which still runs, without triggering
// EXCEPT. When a script opens with BEGIN, its matching END finishes it, so the later RESULT := 2
// has no effect.
TEST_F(Language, RunsStatements) {
  Expect({{"IF 1 THEN IF 0 THEN RESULT := 1 ELSE RESULT := 2 ELSE RESULT := 3;", "2"},
          {"if 0 then INC(RESULT) else begin RESULT := 4; DEC(RESULT); end", "3"},
          {"FOR i := 1.5 TO 3 DO s := s + i; RESULT := s * 10 + i", "54"},
          {"FOR i := 3 DOWNTO 1 DO s := s * 10 + i; RESULT := s + i", "321"},
          {"FOR i := 3 TO 1 DO i := 9; RESULT := i", "3"},
          {"n := 2; FOR i := 1 TO n DO BEGIN n := 9; INC(RESULT); END;", "2"},
          {"FOR i := 1 TO 5 DO BEGIN i := 10; INC(RESULT); END;", "1"},
          {"WHILE 1 DO BEGIN IF INC(RESULT) = 3 THEN BREAK; END;", "3"},
          {"REPEAT INC(RESULT); UNTIL RESULT > 5;", "6"},
          {"REPEAT BREAK; UNTIL 1 / 0;", "0"},
          {"TRY RESULT := 1; x := 1 / 0; RESULT := 9; EXCEPT INC(RESULT); END;", "2"},
          {"WHILE 1 DO TRY TRY BREAK; FINALLY INC(RESULT); END; EXCEPT RESULT := 9; END;", "1"},
          {"TRY x := 1 / 0; FINALLY RESULT := 1; END;", "!Division by zero"},
          {"BEGIN RESULT := 1; END; RESULT := 2;", "1"},
          {"RESULT := 1 { one; \n END } +\t2 // three;\n + 4", "7"}});
}

TEST_F(Language, ReadsAndWritesArrayItems) {
  // The bounds are 1 to 3 and 0 to 1. The items hold whole numbers, so 2.5 reads back as 2.
  const QString a = "a := VarArrayCreate(1, 3, 0, 1, 3); ";
  // Arrays behave as values, nested rows included. After b := a, writing a[0][0] := 7 leaves b at
  // 1, and changing the copied row c leaves a at 7, which gives 71. In the loop row, b is taken in
  // the first pass, so it keeps 1 and its upper bound 0 although a then changes to 2 and grows: 20
  // + 1 + 0 = 21.
  Expect(
      {{a + "a[1 + 1, 1] := 2.5; b := a; b[2, 1] := 7; RESULT := a[2, 1];", "2"},
       {"a := VarArrayOf(1, VarArrayOf(5, 6)); a := a[1]; RESULT := a[a[0] - 4];", "6"},
       {"a := VarArrayOf(VarArrayOf(1, 2), 3); a[0][1] := 5; RESULT := a[0][0] * 10 + a[0][1];", "15"},
       {"a := VarArrayOf(VarArrayOf(VarArrayOf(1))); a[0][0][0] := 4; RESULT := a[0][0][0];", "4"},
       {"a := VarArrayOf(VarArrayOf(1)); b := a; a[0][0] := 7; c := a[0]; c[0] := 9; RESULT := a[0][0] * 10 + b[0][0];",
        "71"},
       {"a := VarArrayOf(VarArrayOf(0)); FOR i := 1 TO 2 DO BEGIN a[0][0] := i; IF i = 1 THEN b := a; END;"
        "SetLength(a[0], 2); RESULT := a[0][0] * 10 + b[0][0] + VarArrayHighBound(b[0], 1);",
        "21"},
       {"a := VarArrayOf(1); a[0][0] := 5;", "!Returned result is not a variant array: a[0]"},
       {a + "x := a[4, 0];", "!Index in variant array is out of bounds: a"},
       {a + "a[1] := 0;", "!Returned variant array has dimensions that do not match required: a"},
       {"SQR(2)[0]", "!Returned result is not a variant array: SQR(2)"}});
}

// Rows and columns start at 1 and mark where the parser noticed the trouble, often the token after
// the faulty part. An unexpected end is reported at column 1 of the row after the last. A Chinese
// character takes two columns: in the row with the unclosed bracket, the semicolon is the ninth
// character but column 11.
TEST_F(Language, TellsWhatIsWrongWithAStatementAndWhere) {
  const struct {
    const char *script, *message;
    int row, column;
  } cases[] = {{"x := 1; f(x)", "Unexpected EOF. Statement: f(x)", 2, 1},
               {"BEGIN x := 1 END", "Semicolon expected. Statement: x := 1", 1, 14},
               {"x := 1;\nf(x) IF", "Semicolon expected. Statement: f(x)", 2, 6},
               {"IF a THEN x := 1; else x := 2;", "Unexpected token: else. Statement: else", 1, 19},
               {"x DO", "Unexpected token: DO. Statement: x", 1, 3},
               {"IF a THEN BREAK;", "BREAK not within cycle. Statement: BREAK", 1, 11},
               {"BEGIN BEGIN x := 1; END; END", "BEGIN not expected", 1, 7},
               {"TRY x := 1; END;", "END without BEGIN. Statement: END", 1, 13},
               {"TRY x := 1; EXCEPT x := 2;", "END expected", 2, 1},
               {"TRY x := 1;", "FINALLY or EXCEPT expected", 2, 1},
               {"REPEAT x := 1;", "UNTIL expected", 2, 1},
               {"UNTIL 1", "UNTIL not expected. Statement: UNTIL", 1, 1},
               {"FINALLY", "FINALLY not expected. Statement: FINALLY", 1, 1},
               {"EXCEPT", "EXCEPT not expected. Statement: EXCEPT", 1, 1},
               {"x := ;", "Invalid assignment. Statement: x :=", 1, 6},
               {"1 := x;", "Valid identifier expected: 1", 1, 3},
               {"IF a;", "THEN expected in statement. Statement: a", 1, 5},
               {"WHILE DO", "Invalid condition", 1, 7},
               {"WHILE a;", "DO expected in statement. Statement: a", 1, 8},
               {"FOR i = 1 TO 3 DO x := i;", "Equation - \":=\", expected in statement. Statement: i = 1", 1, 11},
               {"FOR i := 1 DO", "TO expected in statement. Statement: i := 1", 1, 12},
               {"FOR i := 1 TO DO x := i;", "Invalid FOR cycle. Statement: i := 1 TO", 1, 15},
               {"数量 := (1;", "Missing brackets in expression. Expression: (1", 1, 11},
               {"x := \"abc", "The string exceeds the end of the script. Expression: ", 2, 1},
               {"x := 1;\n  y := x / 0;", "Division by zero", 2, 13}};
  for (const auto& c : cases) {
    EXPECT_EQ(Outcome(c.script), u'!' + QString(c.message));
    EXPECT_EQ(std::pair(parser->GetErrorRow(), parser->GetErrorCol()), std::pair(c.row, c.column)) << c.script;
  }
  // This reads the position left behind by the final table row, so that row has to stay last.
  EXPECT_EQ(parser->GetErrorPos(), 21);
}

// Length and depth are different limits. A flat chain of 40,000 terms works, as do 200 nested
// brackets, but 100,000 levels must end in an ordinary error instead of exhausting the stack. The
// last script of the list recurses at run time by passing its own text to ExecScript, and meets
// the same error.
TEST_F(Language, TakesLongChainsAndRefusesEndlessNesting) {
  EXPECT_EQ(Outcome("1" + QString("+1").repeated(40'000)), "40001");
  EXPECT_EQ(Outcome("1" + QString("-1").repeated(40'000)), "-39999");
  EXPECT_EQ(Outcome(QString("(1+").repeated(200) + "1" + QString(200, u')')), "201");
  for (const QString& script :
       QStringList{QString(100'000, u'(') + "1" + QString(100'000, u')'), QString("IF 1 THEN ").repeated(100'000),
                   "a" + QString("[0]").repeated(100'000), "s := \"ExecScript(%0, %0)\"; ExecScript(s, s);"})
    EXPECT_EQ(Outcome(script), "!The script is nested too deeply") << script.left(20);
  // Each pass wraps the previous array in a new one, so the depth grows at run time while the
  // source stays short.
  EXPECT_EQ(Outcome("FOR i := 1 TO 1000000 DO a := VarArrayOf(a);"), "!Variant arrays are nested too deeply");
}

}  // namespace
}  // namespace pelmora
