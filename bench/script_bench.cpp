// The script engine: a million evaluations within 0.5 s, and long expressions compiled within 0.2 s each.
#include <benchmark/benchmark.h>

#include "script/function_registry.h"
#include "script/script_parser.h"

namespace pelmora {
namespace {

Owned<TScriptParser> NewParser() {
  auto parser = CreateOwned<TScriptParser>();
  parser->SetRegFuncs(Create<TScriptRegFuncs>(parser.get()));
  parser->OnVariable = [](TObject*, const QString& name) { return name.size() == 2 ? 12.5 : 0.25; };
  return parser;
}

void MillionEvaluations(benchmark::State& state) {
  const auto parser = NewParser();
  parser->SetExpr("用量+损耗量");
  for (auto _ : state)
    for (int i = 0; i < 1'000'000; ++i) benchmark::DoNotOptimize(parser->F({1, 2, 3}));
}

/// `a` followed by further terms, in which "#" stands for the number of the term.
void Compile(benchmark::State& state, const QString& term, int terms) {
  QString text = "a";
  for (int i = 1; i < terms; ++i) text += QString(term).replace(u'#', QString::number(i));
  const auto parser = NewParser();
  for (auto _ : state) parser->SetExpr(text);
}

/// What a grid and the script runner do for each formula.
void CompileAndEvaluate(benchmark::State& state) {
  const auto parser = NewParser();
  for (auto _ : state) {
    parser->Expression().SetText("ROUND(数量*单价*(1+税率/100))");
    benchmark::DoNotOptimize(parser->F());
  }
}

/// What each new grid pays.
void ParserWithRegistry(benchmark::State& state) {
  for (auto _ : state) NewParser();
}

BENCHMARK(MillionEvaluations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compile, DifferenceOf200Terms, "-b#", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compile, SumOf65000Bytes, "+a", 32'500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compile, SumOf65000BytesOfNewNames, "+b#", 11'000)->Unit(benchmark::kMillisecond);
BENCHMARK(CompileAndEvaluate)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParserWithRegistry)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelmora

BENCHMARK_MAIN();
