// Evaluation speed of the expression language against muParser on sin(x)*cos(y)+x^2/(1+y),
// with x and y changed before every evaluation (the per-pixel pattern of image expressions).
// Our evaluator is shown as callers use it (the text runs from its compiled form from the second
// call on) and scanning the text at every call; muParser compiled once and parsed at each call.
// Run: build/bench/ExpressionBench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <cmath>

#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"

#ifdef PIXTREL_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

const char* const kExpression = "sin(x)*cos(y)+x^2/(1+y)";

template <long double (*Evaluate)(std::string_view, pixtrel::TSymbolTable*)>
void BM_Evaluate_Pixtrel(benchmark::State& state) {
  pixtrel::TSymbolTable table;
  pixtrel::TTemporaryBinding x(table, "x", 0);
  pixtrel::TTemporaryBinding y(table, "y", 0);
  int i = 0;
  for (auto _ : state) {
    x.Value().Value = (i & 255) * 0.01L;
    y.Value().Value = (i >> 8 & 255) * 0.02L;
    ++i;
    benchmark::DoNotOptimize(Evaluate(kExpression, &table));
  }
}
BENCHMARK(BM_Evaluate_Pixtrel<pixtrel::EvaluateExpression>)->Name("BM_Evaluate_Pixtrel");
BENCHMARK(BM_Evaluate_Pixtrel<pixtrel::EvaluateExpressionByScanning>)->Name("BM_Evaluate_PixtrelScanning");

// The same arithmetic written in C++ in 80 bits: the part of every evaluation that no evaluator
// with 80-bit results can avoid (sinl and cosl dominate it).
void BM_Evaluate_NativeLongDouble(benchmark::State& state) {
  long double x = 0, y = 0;
  int i = 0;
  for (auto _ : state) {
    x = (i & 255) * 0.01L;
    y = (i >> 8 & 255) * 0.02L;
    ++i;
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    benchmark::DoNotOptimize(std::sin(x) * std::cos(y) + x * x / (1 + y));
  }
}
BENCHMARK(BM_Evaluate_NativeLongDouble);

// Only the two 80-bit library functions of the expression.
void BM_Evaluate_NativeSinCosOnly(benchmark::State& state) {
  long double x = 0, y = 0;
  int i = 0;
  for (auto _ : state) {
    x = (i & 255) * 0.01L;
    y = (i >> 8 & 255) * 0.02L;
    ++i;
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    benchmark::DoNotOptimize(std::sin(x) * std::cos(y));
  }
}
BENCHMARK(BM_Evaluate_NativeSinCosOnly);

#ifdef PIXTREL_HAVE_MUPARSER
void BM_Evaluate_MuParserCompiled(benchmark::State& state) {
  double x = 0, y = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.DefineVar("y", &y);
  parser.SetExpr(kExpression);
  int i = 0;
  for (auto _ : state) {
    x = (i & 255) * 0.01;
    y = (i >> 8 & 255) * 0.02;
    ++i;
    benchmark::DoNotOptimize(parser.Eval());
  }
}
BENCHMARK(BM_Evaluate_MuParserCompiled);

void BM_Evaluate_MuParserParsedEachTime(benchmark::State& state) {
  double x = 0, y = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.DefineVar("y", &y);
  int i = 0;
  for (auto _ : state) {
    x = (i & 255) * 0.01;
    y = (i >> 8 & 255) * 0.02;
    ++i;
    parser.SetExpr(kExpression);
    benchmark::DoNotOptimize(parser.Eval());
  }
}
BENCHMARK(BM_Evaluate_MuParserParsedEachTime);
#endif

}  // namespace

BENCHMARK_MAIN();
