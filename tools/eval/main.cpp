// pelmora-eval: evaluates the script on standard input and prints its result.
#include <QFile>
#include <iostream>

#include "platform/core/exception.h"
#include "platform/core/gbk.h"
#include "script/function_registry.h"
#include "script/script_parser.h"

int main() {
  using namespace pelmora;
  try {
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    const auto parser = CreateOwned<TScriptParser>();
    parser->SetRegFuncs(Create<TScriptRegFuncs>(parser.get()));
    parser->Expression().SetText(FromUtf8OrGbk(input.readAll()));
    std::cout << parser->F().ToText().toStdString() << '\n';
    return 0;
  } catch (const std::exception& error) {
    std::cerr << ErrorMessage(error).toStdString() << '\n';
    return 1;
  }
}
