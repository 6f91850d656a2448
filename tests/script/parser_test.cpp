/*
 * Covers the parser as a component: callbacks for unknown names, replacing and checking the
 * source, the function registry and the user library. Many tests compile once with Evaluate or
 * SetExpr and then call F again after changing the surroundings, since a compiled script must
 * follow variables, functions and aliases as they come and go. Failures are compared by message
 * text, thrown ones through ErrorOf and shown ones through ExpectMessage.
 */
#include <QTemporaryDir>

#include "platform/core/files.h"
#include "platform/core/text.h"
#include "script/event_function.h"
#include "script/native_call.h"
#include "script/user_library.h"
#include "script/variables.h"
#include "scripts.h"
#include "support/modals.h"

namespace pelmora {
namespace {

using Parser = ScriptTest;

// A name is asked for once per run, whatever its case: the first run uses 41 twice, so 41 + 41 + 1
// = 83, and the second uses 42. "own" is assigned by the script itself and is not asked for. A
// variable that is set takes precedence over the handler, giving 2 + 2 + 1 = 5.
TEST_F(Parser, AsksForUnknownNamesAtEveryRun) {
  int answer = 40;
  parser->OnVariable = [&](TObject*, const QString&) { return ++answer; };
  parser->SetOnFunction([&](TObject* sender, const QString& name, ArgArray arguments) {
    return sender == parser ? name + arguments.back().ToText() : QString();
  });
  EXPECT_EQ(Evaluate("own := 1; RESULT := Mine(0, qty + QTY + own)"), "Mine83");
  EXPECT_EQ(parser->F(), "Mine85");
  parser->SetVariable("qty", 2);
  EXPECT_EQ(parser->F(), "Mine5");
}

// The surplus 4 is ignored. The second call gives just %0, so %1 keeps 2 from the call before: 5 *
// 10 + 2 = 52.
TEST_F(Parser, KeepsArgumentsThatAreNotGiven) {
  parser->SetExpr("%0 * 10 + %1");
  EXPECT_EQ(parser->F({3, 2, 4}), 32);
  EXPECT_EQ(parser->F({5}), 52);
}

// SetExpr throws and leaves the former source in force, so F still gives 3, and the handler hears
// nothing of it. Editing the text directly keeps the broken source: the handler is told, and each
// later run throws the same message.
TEST_F(Parser, RefusesAnAssignedSourceThatFailsButNotAnEditedOne) {
  QStringList heard;
  parser->EvalObj().OnCompileError = [&](TObject*, const std::exception& error) { heard += ErrorMessage(error); };
  const QString message = "Missing brackets in expression. Expression: (";
  parser->SetExpr("1 +\n2");
  EXPECT_EQ(ErrorOf([&] { parser->SetExpr("("); }), message);
  EXPECT_EQ(parser->F(), 3);
  parser->Expression().SetText("(");
  EXPECT_EQ(heard, QStringList{message});
  for (int run = 0; run < 2; ++run) EXPECT_EQ(ErrorOf([&] { parser->F(); }), message);
}

// The check covers branches that do not run, here the one behind IF 0. DoCheck throws while
// Check(false) shows a message and returns false. Installing a function handler is enough to make
// f count as answered.
TEST_F(Parser, CheckFindsWhatNobodyAnswers) {
  EXPECT_EQ(Evaluate("IF 0 THEN RESULT := f(a)"), 0);
  EXPECT_EQ(ErrorOf([&] { parser->DoCheck(); }), "Expression uses unknown variable: a");
  parser->SetVariable("a", 1);
  ExpectMessage("Expression uses unknown function: f");
  EXPECT_FALSE(parser->Check(false));
  parser->SetOnFunction([](auto&&...) { return 0; });
  EXPECT_TRUE(parser->Check(true));
}

// Callbacks change or destroy the parser in the middle of a run. The run must stop with an error
// that the script's own EXCEPT cannot swallow. The row with Quit has to stay last, because it
// frees the parser.
TEST_F(Parser, SurvivesCallbacksThatPullTheScriptAway) {
  const QString changed = "!The script was changed while it was running";
  parser->SetOnFunction([&](TObject*, const QString& name, ArgArray) {
    if (name == "Again") parser->F();
    if (name == "Replace") Evaluate("1");
    if (name == "Forget") parser->ClearVariables();
    if (name == "Quit") parser->Free();
    return 1;
  });
  parser->SetVariable("v", 0);
  Expect({{"Again()", "!The script is already running"},
          {"TRY x := Replace() + y; EXCEPT END;", changed},
          {"v := Forget();", changed},
          {"x := Quit();", changed}});
}

using Registry = ScriptTest;

TEST_F(Registry, SwitchesGroups) {
  // The total for a fresh registry; it has to be updated when a built-in function is added or
  // removed.
  EXPECT_EQ(functions->FuncList().size(), 202);
  EXPECT_EQ(Evaluate("cos(0)"), 1.0);
  functions->SetTrigonomFuncs(false);
  EXPECT_EQ(parser->F(), 0);
  // A function added while its group is off survives the switch back on, so the sum is 99 + 1. The
  // date group behaves differently and throws when one of its names is taken.
  functions->AddFunction("Sin", Native([](int) { return 99; }));
  functions->SetTrigonomFuncs(true);
  EXPECT_EQ(Evaluate("SIN(0) + COS(0)"), 100.0);

  functions->SetDateFuncs(false);
  functions->AddFunction("decodedate", Native([] {}));
  EXPECT_EQ(ErrorOf([&] { functions->SetDateFuncs(true); }), "Duplicated identifier. Registered function: DecodeDate");
}

// Halves round to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4, while 257 is cut to its
// low byte, 1: 200 + 40 + 1 = 241. Null arrives as empty text. A signature that mixes typed
// parameters with an argument list is reported by a message box and not registered.
TEST_F(Registry, ConvertsTheArgumentsAndResultsOfNativeFunctions) {
  functions->AddFunction("整数", Native([](int a, int b, quint8 low) { return a * 100 + b * 10 + low; }));
  functions->AddFunction("Text", Native([](const QString& a, const QString& b) -> QString { return a + u'|' + b; }));
  functions->AddFunction("Word", Native([](bool all) { return quint16(all ? -1 : 0); }));
  Expect({{"整数(2.5, 3.5, 257)", "241"},
          {"Text(NULL, 12)", "|12"},
          {"Word(TRUE)", "65535"},
          {R"(Word("x"))", "!Invalid variant type conversion"}});

  EXPECT_EQ(ErrorOf([&] { functions->AddStdFunction("1abc", {}); }), "Invalid identifier name: 1abc");
  ExpectMessage("Invalid parameter types in registered function: Mixed");
  functions->AddStdFunction("Mixed", Native([](int, ArgArray) {}));
  EXPECT_FALSE(functions->FindFunction("Mixed"));
}

// Scripts find the function by name at each run. After the rename the compiled Count(7, 8) gives 0
// again, and freeing the object has the same effect on size(1). ClearFunction works the other way
// round and destroys the object behind the name. A taken name makes SetFuncName throw, whereas
// AddFuncObj appends a number.
TEST_F(Registry, CallersFollowAnEventFunctionThroughItsLife) {
  TScriptEventFunc* count = functions->CreateEventFuncObj(owner.get(), "Count").EventFunc();
  EXPECT_EQ(count->Name(), "FunctionsCount1");
  EXPECT_EQ(Evaluate("Count(7, 8)"), 0);
  count->SetOnEvaluate([](ArgArray arguments) { return int(arguments.size()); });
  EXPECT_EQ(parser->F(), 2);
  EXPECT_EQ(ErrorOf([&] { count->SetFuncName("Sum"); }), "Duplicated identifier. Registered function: Sum");
  count->SetFuncName("Size");
  EXPECT_EQ(parser->F(), 0);
  EXPECT_EQ(Evaluate("size(1)"), 1);
  count->Free();
  EXPECT_EQ(parser->F(), 0);

  const Weak other = functions->CreateEventFuncObj(owner.get(), "Other").EventFunc();
  functions->ClearFunction("other");
  EXPECT_FALSE(other);
  EXPECT_EQ(functions->AddFuncObj(std::make_unique<TFuncObj>("SUM")).FuncName(), "SUM1");
}

class Library : public ScriptTest {
 protected:
  Library() {
    library->SetRegFuncs(functions);
    parser->SetUserLib(library);
  }

  TScriptUserLib* const library = Named<TScriptUserLib>("Library");
};

// Aliases are spliced in as text without brackets, so KK becomes 1 + 2 * 3 = 7, not 9. Strings and
// comments are left alone. A function argument is evaluated first, so Twice(K) is 3 * 2 = 6.
// Redefining K to 5 reaches the already compiled KK, giving 15.
TEST_F(Library, SplicesAliasesAndCallsFunctions) {
  library->Aliases.AddExpr("K", "1 + 2");
  library->Aliases.AddExpr("KK", "k * 3");
  library->Functions.AddExpr("Twice", "%0 * 2");
  Expect({{R"(Concat(KK, "K//", Twice(K)) // K)", "7K//6"},
          {"Twice(1, 2)", "!Arguments mismatching Twice(1, 2)"},
          {"KK", "7"}});
  library->Aliases.AddExpr("K", "5");
  EXPECT_EQ(parser->F(), 15);
  EXPECT_EQ(ErrorOf([&] { parser->CallFunction("K", {}); }), "Specified function does not exist: K");
}

// A refused change leaves the old entry working, so G() still returns 1. An entry that others
// refer to can be neither renamed nor removed.
TEST_F(Library, RefusesCirclesAndBrokenReferences) {
  library->Functions.AddExpr("F", "1");
  library->Functions.AddExpr("G", "F()");
  EXPECT_EQ(ErrorOf([&] { library->Functions.AddExpr("F", "G()"); }), "Circular reference: F");
  EXPECT_EQ(Evaluate("G()"), 1);
  EXPECT_EQ(ErrorOf([&] { library->Functions[0].SetName("H"); }), "This item is referenced by another!");
  EXPECT_EQ(ErrorOf([&] { library->Functions.RemoveFunc(library->Functions[0]); }),
            "This item is referenced by another!");
  EXPECT_EQ(ErrorOf([&] { library->Functions[1].SetName("f"); }), "Duplicated identifier");

  // Between BeginUpdate and EndUpdate circles are not refused; they surface when a script uses the
  // names. SQR refers to itself because the alias hides the built-in function.
  library->BeginUpdate();
  library->Aliases.AddExpr("A", "B");
  library->Aliases.AddExpr("B", "A");
  library->Aliases.AddExpr("SQR", "SQR(2)");
  library->EndUpdate();
  Expect({{"A", "!Circular reference: A"}, {"SQR", "!Circular reference: SQR"}});
}

TEST_F(Library, KeepsItsEntriesInAFile) {
  const QTemporaryDir folder;
  const QString path = folder.filePath("library.ini");
  library->Aliases.AddExpr("K", "1000");
  library->Functions.Add("TAX", {"x := %0 * K;", "RESULT := x / 10;"}).Descr = "税";
  library->WriteUserLibTo(path);
  const QString text = ReadTextFile(path, TextEncoding::kGbk);
  // The number after a name is its count of source lines plus one for the description, so two
  // lines give TAX=3.
  EXPECT_EQ(SplitLines(text).filter("="), QStringList({"K=2", "@K_Descr=", "@K_001=1000", "TAX=3", "@TAX_Descr=税",
                                                       "@TAX_001=x := %0 * K;", "@TAX_002=RESULT := x / 10;"}));

  // An entry may also stand on one line, with its source directly after the name. The functions
  // are cleared before loading, so TAX must come from the file: 2 * 1000 / 10 = 200.
  WriteTextFile(path, text + "Short=RESULT := 2\r\n", TextEncoding::kGbk);
  library->Functions.ClearEntries();
  library->SetIniFile(path);
  EXPECT_EQ(Evaluate("TAX(Short())"), 200.0);
  EXPECT_EQ(library->Functions[0].Descr, "税");
}

}  // namespace
}  // namespace pelmora
