/*
 * Drives script variables through a real parser and checks how computed ones follow their sources:
 * the order of recomputing, refused circles, links to outside values, dataset fields and the round
 * trip through a file. The fixture hands the parser the holder's list, so a script and a direct
 * call on the list act on the same variables. State carries on within a test: the parser keeps its
 * last script, which a bare F() runs again, and the dataset keeps its current record. The order of
 * steps and of table rows is therefore part of what is checked.
 */
#include "script/variables.h"

#include <QTemporaryDir>

#include "platform/core/files.h"
#include "scripts.h"
#include "support/database.h"

namespace pelmora {
namespace {

using enum TVarValueType;

class Variables : public ScriptTest {
 protected:
  Variables() { parser->SetUserVars(holder); }

  // The expression goes in before the type, so for a new variable it is SetValueType that makes it
  // count. A name already in the list gives back the same variable, which is how a plain one is
  // turned into a computed one below.
  TVariable& Computed(const QString& name, const QString& expression) {
    TVariable& variable = list.CreateVariable(name);
    variable.SetExpression(expression);
    variable.SetValueType(vvExpression);
    return variable;
  }

  TScriptVars* const holder = Named<TScriptVars>("Holder");
  // Refers into the holder, so it must stay declared after it.
  TVarsList& list = holder->VarsList;
};

TEST_F(Variables, ComputedOnesFollowWhatTheyUse) {
  TVariable& quantity = list.SetVar("qty", 2);
  Computed("amount", "qty * 10");
  TVariable& total = Computed("total", "amount + 1");
  // Names ignore case, so this writes qty. Then amount = 5 * 10 = 50 and total = 50 + 1 = 51.
  Evaluate("QTY := 5;");
  EXPECT_EQ(*total.SharedValue(), 51);
  EXPECT_EQ(total.GetUsedVarsList(), QStringList{"amount"});
  EXPECT_EQ(quantity.GetUsedByList(), QStringList{"amount"});

  // Renaming does not rewrite the expressions that use the name: amount still says qty, and fails
  // when it is next asked for.
  quantity.SetVarName("count");
  EXPECT_EQ(ErrorOf([&] { list.GetVar("amount"); }), "Syntax error in expression:\r\nqty");
  EXPECT_EQ(ErrorOf([&] { quantity.SetVarName("Total"); }), "Duplicated identifier");
  EXPECT_EQ(ErrorOf([&] { list.SetVar("A+B", 1); }), "Invalid identifier name: A+B !");
}

TEST_F(Variables, RecomputeEachOneAfterWhatItIsComputedFrom) {
  TVariable& a = list.SetVar("a", 1);
  TVariable& b = Computed("b", "a * 10");
  TVariable& c = Computed("c", "b + a");
  TVariable& d = Computed("d", "c * 100 + b");
  // Here c needs b, and d needs both. With a = 2, b = 20, c = 20 + 2 = 22 and d = 2200 + 20 =
  // 2220; computing c before b would take the old 10 and give 12. The script after it checks the
  // same order for an assignment.
  a.SetValue(2);
  EXPECT_EQ(std::tuple(*b.SharedValue(), *c.SharedValue(), *d.SharedValue()), std::tuple(20, 22, 2220));
  Evaluate("a := 3;");
  EXPECT_EQ(std::tuple(*b.SharedValue(), *c.SharedValue(), *d.SharedValue()), std::tuple(30, 33, 3330));
}

TEST_F(Variables, RecomputeAfterAnItemOfTheirArrayIsWritten) {
  TVariable& a = list.SetVar("a", 0);
  // Here a[0][1] is 2 and a[1] is 3, so first = 2 * 10 + 3 = 23 and after = 24.
  Evaluate("a := VarArrayOf(VarArrayOf(1, 2), 3);");
  TVariable& first = Computed("first", "a[0][1] * 10 + a[1]");
  TVariable& after = Computed("after", "first + 1");
  ASSERT_EQ(after.GetValue(), 24);
  // The rows build on each other: the second counts on the 4 that the first wrote (5 * 10 + 4 =
  // 54), and the third tests for it before writing 6 (6 * 10 + 4 = 64).
  const struct {
    const char* script;
    int first;
  } cases[] = {{"a[1] := 4;", 24}, {"a[0][1] := 5;", 54}, {"IF a[1] = 4 THEN a[0][1] := 6;", 64}};
  for (const auto& entry : cases) {
    EXPECT_EQ(Outcome(entry.script), "0") << entry.script;
    EXPECT_EQ(std::tuple(*first.SharedValue(), *after.SharedValue()), std::tuple(entry.first, entry.first + 1))
        << entry.script;
  }
  EXPECT_EQ(a.GetValue().AsArray().Get({1}), 4);
}

TEST_F(Variables, RefuseAnExpressionThatClosesACircle) {
  TVariable& a = Computed("a", "5");
  Computed("b", "a + 1");
  TVariable& c = Computed("c", "b * 2");
  const struct {
    const char *expression, *message;
  } cases[] = {{"c - 1", "Circular reference: a -> c -> b -> a"},
               {"a + 1", "Circular reference: a -> a"},
               {"1 +", "Syntax error in expression:\r\n1 +"}};
  for (const auto& entry : cases)
    EXPECT_EQ(ErrorOf([&] { a.SetExpression(entry.expression); }), QString(entry.message)) << entry.expression;
  // A refused expression leaves the former one in force, so c is still (5 + 1) * 2 = 12.
  EXPECT_EQ(a.GetExpression(), "5");
  EXPECT_EQ(c.GetValue(), 12);

  // A plain variable may keep such an expression, but cannot become computed by it.
  TVariable& plain = list.SetVar("plain", 7);
  TVariable& follower = Computed("follower", "plain + 1");
  plain.SetExpression("follower");
  // While plain holds a value of its own, the circle is harmless; it is refused only when the type
  // would bring the expression into use. The refusal changes nothing: plain stays 7 and follower 7
  // + 1 = 8.
  EXPECT_EQ(ErrorOf([&] { plain.SetValueType(vvExpression); }), "Circular reference: plain -> follower -> plain");
  EXPECT_EQ(std::tuple(plain.ValueType(), plain.GetValue(), follower.GetValue()), std::tuple(vvValue, 7, 8));
}

TEST_F(Variables, ACircleMadeWhileUpdatesWaitLeavesNull) {
  TVariable& a = list.SetVar("a", 1);
  Computed("b", "a + 1");
  list.BeginUpdate();
  // While updates wait, the circle is not refused here, nor does EndUpdate raise it. It comes to
  // light when the value is asked for.
  Computed("a", "b + 1");
  list.EndUpdate();
  EXPECT_EQ(ErrorOf([&] { a.GetValue(); }), "Circular reference: a");
  EXPECT_TRUE(a.SharedValue()->IsNull());
}

TEST_F(Variables, AScriptThatOnlyAssignsFollowsRelinkingAndDeleting) {
  TVariable& target = list.SetVar("target", 0);
  Evaluate("target := 7; RESULT := 1;");
  Variant outside;
  target.LinkTo(&outside);
  // Runs the script set above without setting it again, so the assignment has to reach what target
  // is linked to now. After the deletion the same script must still give its result, but leave the
  // outside value alone.
  parser->F();
  EXPECT_EQ(outside, 7);
  list.DeleteVariable("target");
  outside = 0;
  EXPECT_EQ(parser->F(), 1);
  EXPECT_EQ(outside, 0);
}

// TestDatabase comes first among the bases, so it is made before the components and outlives them:
// the query works on its connection and is freed with the owner in the other base.
class BoundVariables : protected TestDatabase, public Variables {
 protected:
  BoundVariables() {
    // Qualified because testing::Test has a Run of its own, which would make the bare name
    // ambiguous.
    TestDatabase::Run("CREATE TABLE t(ID int IDENTITY, AB float, B float, 金额 float, 整数 int)");
    TestDatabase::Run("INSERT INTO t(AB, B) VALUES(1, 10), (2, 20)");
    query->Data().Open("SELECT * FROM t ORDER BY ID");
    source->SetDataSet(query);
  }

  TDataSet* const query = Named<TDataSet>("Query", Db());
  TDataSource* const source = Named<TDataSource>("DS");
};

TEST_F(BoundVariables, ScriptsWalkADataSet) {
  Named<TDataSource>("DSA")->SetDataSet(query);
  // The cases share one cursor, so their order matters. The loop adds 1 + 10 and 2 + 20, giving
  // 33, and stops past the end; the next case reopens the query on its first record, giving 1 for
  // the null test plus 10. The last case reads 10 from that same record.
  Expect({{"WHILE NOT DEOF([Query]) DO BEGIN RESULT := RESULT + [DS].AB + [DSA].B; DNEXT([Query]); END;", "33"},
          {"DCLOSE([Query]); RESULT := VarIsNull([DS].AB); DOPEN([Query]); RESULT := RESULT + [DS].B;", "11"},
          {"DOPEN(5)", "0"},
          {"[DS].Missing", "!Invalid object method: TDataSource.Missing"},
          {"[DS].B", "10"}});
  // F() repeats the last script, [DS].B, whose dataset is now gone: the answer is null, not an
  // error.
  query->Free();
  EXPECT_TRUE(parser->F().IsNull());
}

TEST_F(BoundVariables, WriteTheirResultIntoEachRecord) {
  TVariable& price = list.CreateVariable("price");
  price.SetDataSource(source);
  price.SetDataField("B");
  price.SetValueType(vvDBField);
  TVariable& amount = Computed("amount", "price * [DS].AB");
  amount.SetResultSource(source);
  amount.SetResultField("金额");
  amount.SetSaveResult(true);
  EXPECT_EQ(Rows("SELECT 金额 FROM t ORDER BY ID"), "NULL; NULL");
  // Leaving the first record and posting the second stores both results: 10 * 1 = 10 and 20 * 2 =
  // 40.
  query->Data().Next();
  query->Data().Post();
  EXPECT_EQ(Rows("SELECT 金额 FROM t ORDER BY ID"), "10; 40");
  EXPECT_FALSE(query->Data().IsEditing());

  // The column rounds this one, so it never holds the same value.
  amount.SetResultField("整数");
  // 10 / 3 is stored as 3 and 20 / 3 as 7.
  amount.SetExpression("price / 3");
  query->Data().First();
  query->Data().Post();
  EXPECT_EQ(Rows("SELECT B, 整数 FROM t ORDER BY ID"), "10|3; 20|7");
}

TEST_F(BoundVariables, ComeBackFromAFile) {
  const QTemporaryDir folder;
  const QString path = folder.filePath("variables.ini");
  list.SetVar("z", 1.5).Descr = "系数";
  list.SetVar("text", "abc");
  TVariable& field = list.CreateVariable("field");
  field.SetDataSource(source);
  field.SetDataField("B");
  field.SetValueType(vvDBField);
  Computed("a", "// two lines\nz * field");
  holder->WriteVariablesTo(path);
  EXPECT_TRUE(ReadFile(path).contains("a=10\r\n@a_Descr=\r\n@a_Type=2\r\n@a_Value=15\r\n"));

  list.SetVar("extra", 1);
  holder->ReadVariablesFrom(path);
  query->Data().Next();
  // On the second record a = 1.5 * 20 = 30. The variable extra was set after the file was written,
  // so reading it back leaves no trace of its 1 and the text ends in 0.
  EXPECT_EQ(Evaluate("Concat(text, a, extra)"), "abc300");
  EXPECT_EQ(list.FindVariable("z")->Descr, "系数");
  // The file refers to a data source by its component name, so a renamed one is no longer found.
  source->SetName("Other");
  EXPECT_EQ(ErrorOf([&] { holder->ReadVariablesFrom(path); }), "Wrong DataSource component: DS");
}

}  // namespace
}  // namespace pelmora
