// Compiled forms of expression texts and their cache, against the scanning evaluator: the same
// values to the bit, the same errors at the same positions, the same order of evaluation, and
// never a compiled form that the table has outgrown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "expr/ExpressionCompiler.h"
#include "expr/ExpressionEval.h"
#include "expr/ExpressionTestSupport.h"
#include "expr/ProgramRandom.h"
#include "expr/SymbolTable.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

// x, y and z as the per-point callers bind them, in a table where undefined names are errors.
struct TPointTable {
  TPointTable() : table(StrictTable()), x(table, "x", 0.5L), y(table, "y", -2), z(table, "z", 0) {}
  TSymbolTable table;
  TTemporaryBinding x, y, z;
};

// A function class the compiler does not know: only the scan may call it.
class TTwiceFunction : public TSymbolFunction {
public:
  long double Evaluate(TSymbolTable&, long double x) override { return 2 * x; }
};

// Both paths from the same random seed, since rand and randn draw from it.
Outcome ScanFromSeed(const std::string& text, TSymbolTable& table) {
  SetProgramRandomSeed(1234);
  return EvaluateByScanning(text, table);
}

}  // namespace

TEST(CompiledExpression, GivesTheScansValuesErrorsAndPositions) {
  const char* const texts[] = {
      // signs, precedence, literals; the leading 0 of every sub-expression keeps the sign of zero
      "sin(x)*cos(y)+x^2/(1+y)",
      "-x",
      "-z",
      "z",
      "+x",
      "-2^2",
      "2^3^2",
      "x^-1",
      "1,5*x",
      "$FF+x",
      "$FFFFFFFF",
      "x%0.3",
      "-7%3",
      "x=0.5",
      "x#0.5",
      "x<y",
      "x>y|z",
      "x&z",
      "0.1+0.2=0.3",
      "e^pi",
      "kb*Mb",
      // terminators and blanks: the rest of the text is ignored, a missing ")" accepted
      "  x  +\ty\n ) ignored",
      "x+y;*5",
      "(x+y",
      "sin( x )",
      "((((x))))",
      // infinities are values, invalid operations errors at the reduction
      "1/z",
      "-1/z",
      "exp(100000)",
      "ln(z)",
      "cot(z)",
      "arctanh(1)",
      "z/z",
      "inf-inf",
      "0*inf",
      "7%z",
      "(-8)^(1/3)",
      "y^0.5",
      "2*(3+y^0.5)",
      // an operand is read before the stack below it is reduced: the call fails first here...
      "z/z+sqrt(-1)",
      // ...and the reduction after the call here
      "z/z * sqrt(4)",
      // failures inside arguments are reported where the scan stood when they happened
      "sqrt(-1)",
      "1+sqrt(ln(z/z))",
      "2*(3+abs(sqrt(-x)))",
      "arcsin(2)",
      "fac(2.5)",
      "fac(5)+bin(1011)",
      "bin(102)",
      "bin(11111111111111111)",
      "ceil(1e20)",
      "round(2.5)+ceil(x)+floor(y)",
      "sin(inf)",
      // functions that draw random numbers, in the scan's order
      "rand(1)-2*randn(1)+rand(x)",
  };
  TPointTable point;
  int failures = 0;
  for (const char* text : texts) {
    const auto compiled = CompileExpression(text, point.table);
    ASSERT_NE(compiled, nullptr) << text;
    const Outcome scanned = ScanFromSeed(text, point.table);
    SetProgramRandomSeed(1234);
    EXPECT_TRUE(SameOutcome(Capture([&] { return compiled->Run(); }), scanned)) << text;
    failures += scanned.failed;
  }
  EXPECT_GT(failures, 15);  // the error paths were exercised, not only values
}

TEST(CompiledExpression, DeepTextsRunOnALargerStack) {
  TPointTable point;
  std::string text = "x";
  for (int i = 0; i < 150; ++i) text = "1+y*(" + text + ")";
  const auto compiled = CompileExpression(text, point.table);
  ASSERT_NE(compiled, nullptr);
  EXPECT_EQ(compiled->NestingDepth(), 151);
  EXPECT_TRUE(SameOutcome(Capture([&] { return compiled->Run(); }), EvaluateByScanning(text, point.table)));
}

TEST(CompiledExpression, RefusesWhatOnlyTheScanReproduces) {
  TPointTable point;
  TSymbolTable& table = point.table;
  EXPECT_EQ(Evaluate(":s()=x*2; :f(t)=t+1; :v=3;", table).message, "Value expected");  // but defines
  table.SetSymbol("twice", std::make_shared<TTwiceFunction>());
  const char* const refused[] = {
      // definitions, stored texts, other function classes, names the table lacks
      ":a=2; a",
      "x+(:b=1)",
      "s+1",
      "f(2)",
      "twice(x)",
      "num.root(t^2-2, t)",
      "undefinedName",
      "sin(q)",
      // every error the text itself contains
      "2 3",
      "*2",
      "sin (0)",
      "sin",
      "1e",
      "$",
      "x+",
      "()",
      "2*-x",
      "(1)(2)",
      "é",
  };
  for (const char* text : refused) EXPECT_EQ(CompileExpression(text, table), nullptr) << text;
  EXPECT_EQ(CompileExpression(std::string(kMaxExpressionNesting, '(') + "1", table), nullptr);
  EXPECT_NE(CompileExpression("v+sin(x)", table), nullptr);  // a value the text defined earlier is fine
}

TEST(ExpressionCache, RepeatedEvaluationsMatchTheScanEvenWhenTheyChangeTheTable) {
  // Twin tables: one always scanned, one through the cache; each text three times in a row, as
  // the per-point callers do, with definitions that change the table between calls.
  const char* const texts[] = {
      "sin(x)*cos(y)", ":a=2; a*x",    "a*x",    ":a=a+1;", "a*x", ":s()=a*10; s",           "s+x",           ":s=1;",
      "s+x",           ":sin(t)=t*3;", "sin(x)", "2 3",     "z/z", "num.argmin((t-3)^2, t)", "undefinedName", "rand(1)",
  };
  TPointTable scanned, cached;
  for (const char* text : texts) {
    for (int pass = 0; pass < 3; ++pass) {
      const Outcome expected = ScanFromSeed(text, scanned.table);
      SetProgramRandomSeed(1234);
      EXPECT_TRUE(SameOutcome(Evaluate(text, cached.table), expected)) << text << " pass " << pass;
    }
  }
}

TEST(ExpressionCache, ChangesOfTheTableReachCompiledTexts) {
  TSymbolTable table = StrictTable();
  const auto evaluate3 = [&](const char* text) {
    Outcome last;
    for (int pass = 0; pass < 3; ++pass) last = Evaluate(text, table);
    return last;
  };
  table.SetSymbol("a", std::make_shared<TSymbolValue>(1));
  EXPECT_EQ(evaluate3("a*2").value, 2);
  // A new symbol under the name: a stale form would still read the old one.
  table.SetSymbol("a", std::make_shared<TSymbolValue>(5));
  EXPECT_EQ(evaluate3("a*2").value, 10);
  // Values are read when the form runs.
  static_cast<TSymbolValue*>(table.FindSymbol("a"))->Value = 7;
  EXPECT_EQ(Evaluate("a*2", table).value, 14);
  // The name becomes an expression symbol, then disappears.
  Evaluate(":a()=4;", table);
  EXPECT_EQ(evaluate3("a*2").value, 8);
  table.RemoveSymbol("a");
  const Outcome undefined = Evaluate("a*2", table);
  EXPECT_EQ(undefined.message, "Undefined symbol: a");
  EXPECT_EQ(undefined.position, 2);
  {
    TTemporaryBinding bound(table, "a", 3);
    EXPECT_EQ(evaluate3("a*2").value, 6);
  }
  EXPECT_EQ(Evaluate("a*2", table).message, "Undefined symbol: a");
  // A standard function redefined by the user, then the table reset.
  EXPECT_EQ(evaluate3("sqrt(16)").value, 4);
  Evaluate(":sqrt(t)=t*3;", table);
  EXPECT_EQ(evaluate3("sqrt(16)").value, 48);
  table.ResetSymbols();
  EXPECT_EQ(evaluate3("sqrt(16)").value, 4);
}

TEST(ExpressionCache, NestingLimitStaysTheScans) {
  // 256 nested sub-expressions fit at the top level, not inside the use of a stored symbol.
  TSymbolTable table;
  const std::string deep = std::string(kMaxExpressionNesting - 1, '(') + "1";
  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(Evaluate(deep, table).value, 1);
  Evaluate(":s()=" + deep + ";", table);
  for (int pass = 0; pass < 3; ++pass) {
    const Outcome got = Evaluate("s", table);
    EXPECT_TRUE(SameOutcome(got, EvaluateByScanning("s", table)));
    EXPECT_EQ(got.message, "Expression nested too deeply");
  }
}

TEST(ExpressionCache, WorkerThreadsWithPrivateTables) {
  // Each worker evaluates one text for many points in its own table, as per-pixel code does.
  constexpr int kThreads = 4;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t, &mismatches] {
      TSymbolTable table;
      TTemporaryBinding x(table, "x", 0);
      for (int i = 0; i < 2000; ++i) {
        x.Value().Value = t + i * 0.001L;
        const long double cached = EvaluateExpression("sin(x)*x+x^2/(1+x)", &table);
        if (cached != EvaluateExpressionByScanning("sin(x)*x+x^2/(1+x)", &table)) ++mismatches[t];
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}
