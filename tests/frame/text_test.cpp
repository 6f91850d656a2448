/*
 * Checks the text side of the program: reading and writing numbers, list texts, fractions, amounts
 * in Chinese capitals, markers in statements, and scripts. The conversions are pure functions
 * tested by tables of input and result. Markers get their values from a callback, while the script
 * tests need the module fixture, since system variables and program functions read settings and
 * the database.
 */
#include "frame/frame_classes.h"
#include "frame/scripts/script_runner.h"
#include "frame/text/chinese_capitals.h"
#include "frame/text/conversions.h"
#include "frame/text/fraction.h"
#include "frame/text/markers.h"
#include "support/module.h"

namespace pelmora {
namespace {

TEST(Conversions, ReadCellTexts) {
  const struct {
    const char* text;
    long double number;
  } cases[] = {{" 1,234.5 ", 1234.5L}, {"12%", 0.12L}, {"-", 7}, {"  ", 7}, {"abc", 0}, {"1,2,3", 123}};
  for (const auto& c : cases) EXPECT_EQ(TextToFloatDef(c.text, 7), c.number) << c.text;
  EXPECT_EQ(TextToIntDef("1,000", 7), 1000);
  EXPECT_THROW(TextToIntDef("1.5", 7), EConvertError);
  EXPECT_EQ(TextToFloatOrOne(" "), 1);
  // Here blank and "-" differ: the first gives 1, the second 0.
  EXPECT_EQ(TextToFloatOrOne("-"), 0);
  // An amount that rounds to zero at two decimals is shown as blank.
  EXPECT_EQ(FormatNumber(2, true, false, 1e-10L, true), "");
  EXPECT_EQ(FormatNumber(2, true, true, 1234.5, true), "1,234.50");
}

TEST(Conversions, EditTexts) {
  EXPECT_EQ(ReplaceAllText("a;b", ";", ";;"), "a;;b");
  // Replacing repeats until nothing is left to find: aaaa, aa, a. The case above, where the new
  // text contains the old, must still end after one pass.
  EXPECT_EQ(ReplaceAllText("aaaa", "aa", "a"), "a");
  EXPECT_EQ(RemoveAllText(" '" + QString(100, u'x') + "' ", "'"), QString(100, u'x'));
  EXPECT_EQ(AddListItemText("已审核\r\n", "已结案", ";"), "已审核;已结案");
  EXPECT_EQ(AddListItemText("已审核", "已审核", ";"), "已审核");
  EXPECT_EQ(RemoveListItemText("已审核;已结案", "已审核", ";"), "已结案");
  // A leading separator makes an empty first item, a trailing one makes none.
  EXPECT_EQ(SplitToArray(":a:b:", ":"), (QStringList{"", "a", "b"}));
  EXPECT_EQ(WrapCommaItems("a,O'B", "'", "(", ")"), "('a','O''B')");
}

TEST(Fraction, IsDividedOnlyWhenWhole) {
  const tdFraction third(1, 3);
  EXPECT_EQ((third + third).ToText(), "2/3");
  // Sums are not reduced: 1/3 + 1/6 = (6 + 3)/18. Division happens just when it leaves a whole
  // number, as in 3/3 below.
  EXPECT_EQ((third + tdFraction(1, 6)).ToText(), "9/18");
  EXPECT_EQ((third * 3).ToText(), "1");
  EXPECT_EQ(tdFraction(0.123456789L).ToText(), "0.12345679");
  EXPECT_THROW(tdFraction(1, 0).ToText(), EMathError);

  tdFraction sum;
  // 15,000 thirds make 5000 and 15,000 sixths make 2500. Multiplying the denominators at every
  // step without reducing would overflow long before the end.
  for (int i = 0; i < 30'000; ++i) sum.Add(i % 2 ? third : tdFraction(1, 6));
  EXPECT_EQ(sum.ToText(), "7500");
}

TEST(ChineseCapitals, SpellAmounts) {
  // 整 closes an amount without 分. A run of zeros is read as a single 零, as in 100000500, and
  // -0.001 rounds to zero and loses its sign. Above 亿 the units start again: 1200000000000 is
  // 12000 times 亿, hence 壹万贰仟亿.
  const std::pair<long double, const char*> cases[] = {{0, "零元整"},
                                                       {-0.001L, "零元整"},
                                                       {0.05L, "伍分"},
                                                       {0.5, "伍角整"},
                                                       {1.05L, "壹元零伍分"},
                                                       {10010, "壹万零壹拾元整"},
                                                       {1000000.01L, "壹佰万元零壹分"},
                                                       {100000500, "壹亿零伍佰元整"},
                                                       {100000000, "壹亿元整"},
                                                       {100000000.5L, "壹亿元伍角整"},
                                                       {100005000, "壹亿零伍仟元整"},
                                                       {100000001, "壹亿零壹元整"},
                                                       {10100000, "壹仟零壹拾万元整"},
                                                       {1000.05L, "壹仟元零伍分"},
                                                       {1200000000000, "壹万贰仟亿元整"},
                                                       {10000000000000, "壹拾万亿元整"},
                                                       {120034500.6L, "壹亿贰仟零叁万肆仟伍佰元陆角整"},
                                                       {-1234.56L, "负壹仟贰佰叁拾肆元伍角陆分"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(MoneyToChineseCapitals(amount), text);
  EXPECT_THROW(MoneyToChineseCapitals(1e16L), EConvertError);
  EXPECT_THROW(NumberToCapitalDigits(-1), EConvertError);
}

// Returning false for an unknown name leaves its marker in the text. The value of again looks like
// a marker itself, to show that results are not expanded a second time.
bool Answer(const QString& name, Variant& value, TObject*) {
  const QHash<QString, Variant> known = {{"客户", "x' OR '1'='1"},
                                         {"again", "[客户]"},
                                         {"n", -2},
                                         {"条件", Variant(Sql("AND c=?", {5}))},
                                         {"空", Variant(Sql())}};
  value = known.value(name);
  return known.contains(name);
}

TEST(Markers, NeverLetATextIntoAStatement) {
  const QString attack = "x' OR '1'='1";
  // A quoted text with a known marker becomes one parameter as a whole, its doubled quote undone.
  // The value -2 gets parentheses, because 1--2 would begin a comment in SQL. A Variant holding
  // Sql is inserted as a statement with its own parameters, and an unclosed quote leaves the text
  // as it was.
  const std::pair<const char*, Sql> cases[] = {
      {"a='[客户]' AND b LIKE N'it''s [客户]%'", {"a=? AND b LIKE ?", {attack, "it's " + attack + "%"}}},
      {"a=[客户] [条件] [空]", {"a=? AND c=? ", {attack, 5}}},
      {"a=1-[n] AND [名] LIKE '[0-9]'", "a=1-(-2) AND [名] LIKE '[0-9]'"},
      {"a='[again]'", {"a=?", {"[客户]"}}},
      {"a='[客户]", "a='[客户]"}};
  for (const auto& [text, statement] : cases) EXPECT_EQ(ExpandStatement(text, nullptr, Answer), statement) << text;
  EXPECT_EQ(ExpandSystemVariables("[n][x][again][", nullptr, Answer), "-2[x][客户][");
}

class Scripts : public ModuleTest<RegisterFrameClasses> {};
ON_BOTH_ENGINES(Scripts);

TEST_P(Scripts, SeeSystemVariablesInOrderOfPrecedence) {
  HostSettings->SetValue("phone", "123");
  Run("INSERT INTO STDLATTB (用户名, 名, 值) VALUES ('管理员', 'a', 'mine'), ('别人', 'b', 'theirs')");
  Run("INSERT INTO CONFIG (IDTYPE, IDVALUE) VALUES ('a', 'option'), ('b', 'option'), ('c', 'option')");
  HostDataIni->WriteString("DATA", "a", "company");
  HostDataIni->WriteString("DATA", "b", "company");
  // The user's own value comes before the company's file, and that before the option in CONFIG.
  // The b of 别人 is not seen, so the company's value is used.
  EXPECT_EQ(ExpandSystemVariables("[TELEPHONE] [a] [b] [c] [d]"), "123 mine company option [d]");
}

TEST_P(Scripts, CallTheProgramsFunctions) {
  HostSettings->Slots().ScopeLimits.SetValue("4W", "成品");
  const auto on_function = [](TObject*, const QString& name, ArgArray arguments) {
    // Remains the result when the program does not know the function, as for Other below.
    Variant result = "unknown";
    CallProgramFunction(name, arguments, result);
    return result;
  };
  const std::pair<const char*, const char*> cases[] = {
      {R"x(sql("SELECT 用户名 FROM STDLB WHERE 用户名='[username]'"))x", "管理员"},
      {R"(SubStr("制令单", 3, 2) + substr("abc", 0, 2))", "令"},
      {R"x(REGR("([/w/x80-/xfe]+)=(/d+)", "数量=12 b=345", 1))x", "数量\r\nb"},
      {R"(S2SS("a b", "'", "(") + N2B(20) + QTQX("4W"))", "('a','b'贰零成品"},
      {"Other(%0 * 100)", "unknown"}};
  for (const auto& [script, result] : cases)
    EXPECT_EQ(RegExCalc(QString("RESULT := ") + script, {}, on_function).ToText(), result);
}

TEST_P(Scripts, MayStartOneAnotherButNotForEver) {
  // The event refers to itself, so the script "itself" starts itself again each time its name is
  // looked up.
  const TGetVariableEvent nested = [&](TObject*, const QString& name) {
    return name == "inner" ? RegExCalc("RESULT := %0 * 100 + %1 * 10 + %2") : RegExCalc("RESULT := itself", nested);
  };
  EXPECT_EQ(RegExCalc("RESULT := inner + 1", nested).ToInt(), 325);
  // Endless nesting must end in an exception that can be caught, before the stack runs out.
  EXPECT_THROW(RegExCalc("RESULT := itself", nested), Exception);
  EXPECT_THROW(RegExCalc("RESULT := ("), Exception);
  // Without an event an unknown name counts as 0, and scripts still run after the failures above.
  EXPECT_EQ(RegExCalc("RESULT := inner").ToInt(), 0);
}

}  // namespace
}  // namespace pelmora
