#include "frame/scripts/script_runner.h"

#include "frame/host_objects.h"
#include "platform/core/scope_guards.h"
#include "script/function_registry.h"

namespace pelmora {
namespace {

Owned<TScriptParser> NewParser() {
  Owned<TScriptParser> parser = CreateOwned<TScriptParser>();
  parser->SetRegFuncs(Create<TScriptRegFuncs>(parser.get()));
  return parser;
}

Variant Run(TScriptParser& parser, const QString& script, const TGetVariableEvent& on_variable,
            const TGetFunctionEvent& on_function) {
  parser.OnVariable = on_variable;
  parser.SetOnFunction(on_function);
  parser.Expression().SetText(script);
  return parser.F({3, 2, 4});
}

}  // namespace

Variant RegExCalc(const QString& script, const TGetVariableEvent& on_variable, const TGetFunctionEvent& on_function) {
  // A callback that starts another script must not replace the one that is running.
  constexpr int kDeepestNesting = 16;
  static int running = 0;
  if (running == kDeepestNesting) throw Exception("脚本互相调用,无法结束");
  const ScopedValue depth(running, running + 1);
  if (running > 1) return Run(*NewParser(), script, on_variable, on_function);

  Owned<TComponent>& shared = HostSettings->Slots().script_parser;
  if (!shared) shared = NewParser();
  return Run(static_cast<TScriptParser&>(*shared), script, on_variable, on_function);
}

}  // namespace pelmora
