// A parser with all built-in functions, and tables of scripts with what they give.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/exception.h"
#include "script/function_registry.h"
#include "script/script_parser.h"
#include "support/printers.h"

namespace pelmora {

/// The message that `action` raises.
template <class Action>
QString ErrorOf(Action action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.Message();
  }
  return "no error";
}

struct ScriptCase {
  QString script;
  QString outcome;  ///< the result as text, or "!" and the error's message
};

class ScriptTest : public testing::Test {
 protected:
  ScriptTest() { parser->SetRegFuncs(functions); }

  Variant Evaluate(const QString& script) {
    parser->Expression().SetText(script);
    return parser->F();
  }

  QString Outcome(const QString& script) {
    try {
      return Evaluate(script).ToText();
    } catch (const Exception& error) {
      return u'!' + error.Message();
    }
  }

  void Expect(std::initializer_list<ScriptCase> cases) {
    for (const ScriptCase& c : cases) EXPECT_EQ(Outcome(c.script), c.outcome) << c.script;
  }

  template <class T, class... Args>
  T* Named(const QString& name, Args&&... args) {
    T* component = Create<T>(owner.get(), std::forward<Args>(args)...);
    component->SetName(name);
    return component;
  }

  const Owned<TComponent> owner = CreateOwned<TComponent>();
  TScriptParser* const parser = Named<TScriptParser>("Parser");
  TScriptRegFuncs* const functions = Named<TScriptRegFuncs>("Functions");
};

}  // namespace pelmora
