// pelmora-fuzz SECONDS [FIRST_SEED]: feeds made-up scripts to the engine. Meant for the preset "sanitize".
// Scripts that crash or have to be stopped are printed with their seeds. After a crash the exit code is 1.
#include <random>

#include "batches.h"
#include "script/function_registry.h"
#include "script/objects/script_classes.h"
#include "script/script_parser.h"

namespace pelmora {
namespace {

constexpr unsigned kBatch = 2000;

const QStringList kOperands =
    QString(
        R"(a|b|s|数量|RESULT|%0|%1|%70000|0|1|2|3|-1|12|17|256|8204|0.5|-2.5|1e18|-1e300|1e308|2147483647|$80000000|)"
        R"(40000.75|NULL|TRUE|UNASSIGNED|PI|""|"a"|"1,5"|"金額𠀀"|"%5.2f%s%*d"|"#,##0.0E+00;(0) "|"yyyy-mm-dd h:n"|)"
        R"("!99>L\;0;_"|"RESULT := %0"|"ExecScript(%0, %0) "|'2009/11/07'|Copy("数", 1, 1)|VarArrayOf(1, s)|)"
        R"(VarArrayCreate(1, 2, 0, 1, 3)|[TObject].Create|[Exception].Create("e")|ExceptObject())")
        .split(u'|');
const QStringList kOperators = QString("+|-|*|/|^|=|<>|<=|>| DIV | MOD | AND | OR | SHL | SHR ").split(u'|');
const QStringList kNames = {"a", "b", "s", "RESULT"};
const QStringList kMembers = {"Free", "Message", "ClassName", "ClassType", "Create", "Tag"};
const QStringList kNoise = QString(R"((|)|[|]|"|'|{|}|//|;|:=|,|.|-|~| NOT | BEGIN | END | ELSE | BREAK )").split(u'|')
                           << "\n";

class ScriptMaker {
 public:
  ScriptMaker(unsigned seed, const std::vector<TFuncObj*>& functions) : random_(seed), functions_(functions) {}

  QString Script() {
    QString text = Below(3) == 0 ? Expression(4) : Statements(3);
    for (int edits = Below(3) == 0 ? Below(4) : 0; edits > 0; --edits)
      text.replace(Below(text.size() + 1), Below(3), OneOf(kNoise));
    return text;
  }

 private:
  int Below(size_t limit) { return int(random_() % limit); }
  QString OneOf(const QStringList& choices) { return choices[Below(choices.size())]; }

  QString Call(int depth) {
    const TFuncObj& function = *functions_[Below(functions_.size())];
    QStringList arguments(function.ArgCnt() == kAnyCount ? Below(6) : function.ArgCnt());
    for (QString& argument : arguments) argument = Expression(Below(2) * (depth - 1));
    return function.FuncName() + u'(' + arguments.join(", ") + u')';
  }

  QString Expression(int depth) {
    switch (depth <= 0 ? 0 : Below(10)) {
      case 0: return OneOf(Below(4) == 0 ? kNames : kOperands);
      case 1: return Expression(depth - 1) + OneOf(kOperators) + Expression(depth - 1);
      case 2: return OneOf({"(", "(-", "(NOT ", "(~"}) + Expression(depth - 1) + u')';
      case 3: return Place(depth);
      default: return Call(depth);
    }
  }

  QString Place(int depth) {
    return OneOf(kNames) + OneOf({"", "", "", u'[' + Expression(depth - 1) + u']', u'.' + OneOf(kMembers)});
  }

  QString Statement(int depth) {
    switch (depth <= 0 ? 0 : Below(12)) {
      case 1: return "IF " + Expression(1) + " THEN " + Statement(depth - 1) + " ELSE " + Statement(depth - 1);
      case 2: return "FOR i := 1 TO 3 DO BEGIN " + Statements(depth - 1) + " END";
      case 3: return "WHILE INC(k) < 4 DO " + OneOf({Statement(depth - 1), "BREAK"});
      case 4: return "REPEAT " + Statements(depth - 1) + " UNTIL INC(k) > 2";
      case 5: return "TRY " + Statements(depth - 1) + OneOf({" EXCEPT ", " FINALLY "}) + Statements(depth - 1) + " END";
      default: return "TRY " + Place(1) + " := " + Expression(2) + "; EXCEPT END";
    }
  }

  QString Statements(int depth) {
    QString text;
    for (int count = Below(4); count >= 0; --count) text += Statement(depth) + ";\n";
    return text;
  }

  std::mt19937 random_;
  const std::vector<TFuncObj*>& functions_;
};

int Fuzz(int seconds, unsigned first_seed) {
  const auto parser = CreateOwned<TScriptParser>();
  auto* functions = Create<TScriptRegFuncs>(parser.get());
  functions->SetFileFuncs(false);
  functions->SetSystemFuncs(false);
  functions->SetRegClasses(Create<TScriptRegClasses>(parser.get()));
  parser->SetRegFuncs(functions);

  const std::vector<TFuncObj*> function_list = functions->FuncList();
  const FuzzTally tally = RunInBatches(
      seconds, first_seed, kBatch,
      [&](unsigned seed) {
        try {
          parser->Expression().SetText(ScriptMaker(seed, function_list).Script());
          parser->F({1, "x"}).ToText();
        } catch (const Exception&) {
        }
      },
      [&](unsigned seed, bool is_slow) {
        std::cerr << (is_slow ? "stopped" : "crashed") << " at seed " << seed << ":\n"
                  << qPrintable(ScriptMaker(seed, function_list).Script()) << '\n';
      });
  std::cerr << tally << '\n';
  return tally.crashed > 0;
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) { return pelmora::Fuzz(argc > 1 ? atoi(argv[1]) : 60, argc > 2 ? atoi(argv[2]) : 0); }
