/*
 * Checks the Symbol and Description columns that DescribeSymbol builds for each kind of table
 * entry: a variable shows its value with digit grouping, user functions show their parameter list
 * and body, built-ins show fixed texts, and the added PlainFunction shows its ClassName.
 */
#include <gtest/gtest.h>

#include "expr/ExpressionEval.h"
#include "expr/SymbolListRows.h"
#include "expr/SymbolTable.h"

using namespace pixtrel;

namespace {

// A minimal function whose Evaluate returns its argument unchanged; only its ClassName shows up in
// the listing.
class PlainFunction : public TSymbolFunction {
public:
  const char* ClassName() const override { return "TPlainFunction"; }
  long double Evaluate(TSymbolTable&, long double x) override { return x; }
};

}  // namespace

TEST(SymbolListRows, EveryKindOfSymbol) {
  TSymbolTable table;
  EvaluateExpression(":big=1234567.5; :s() = big*2; :f(t)=t^2; 0", &table);
  table.SetSymbol("plain", std::make_shared<PlainFunction>());
  const struct {
    const char* name;
    const char* symbol;
    const char* description;
  } rows[] = {
      {"big", "big", "1,234,567.5"},
      {"s", "s", "big*2"},
      {"f", "f(t)", "t^2"},
      {"sin", "sin(x)", "Standard function"},
      {"sqrt", "sqrt(x)", "Square root"},
      {"num.solve", "num.solve(equation,x)", "Solve equation in x"},
      {"num.argmin", "num.argmin(expression,x)", "Find x that minimizes expression"},
      {"num.Guess", "num.Guess", "0.500000001"},
      {"plain", "plain(x)", "TPlainFunction"},
  };
  for (const auto& row : rows) {
    const TSymbol* symbol = table.FindSymbol(row.name);
    ASSERT_NE(symbol, nullptr) << row.name;
    const TSymbolListRow got = DescribeSymbol(row.name, *symbol);
    EXPECT_EQ(got.Symbol, row.symbol);
    EXPECT_EQ(got.Description, row.description);
  }
}
