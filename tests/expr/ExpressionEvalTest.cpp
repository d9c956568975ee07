/*
 * Checks the expression evaluator through the helper Evaluate, which turns a thrown
 * EExpressionError into an Outcome holding the message and the 1-based position. Table-driven
 * cases run through CheckCases against a strict private table. The other tests send a series of
 * texts through one TSymbolTable, so a definition made by one call is still there for the next,
 * and the order of calls matters. Further tests cover the global table, the nesting limit, the
 * caller's floating-point flags, symbol ownership and symbolic functions registered at run time.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <string>

#include "expr/ExpressionEval.h"
#include "expr/ExpressionTestSupport.h"
#include "expr/SymbolTable.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

// The expected result for overflow and for division by a nonzero number by zero, which the cases
// treat as values rather than errors.
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// One row of a case table. A non-empty message selects the error branch in CheckCases, and the
// value field is then ignored.
struct Case {
  const char* text;
  long double value;    // when message is empty
  const char* message;  // the expected error, or ""
  int32_t position;     // the error's 1-based position
};

// Evaluates the cases in array order in one table, so a case can see symbols defined by earlier
// rows. CloseTo scales the tolerance by the expected magnitude: 1e-17 with an expected 64 allows a
// difference of 6.4e-16. An exact match passes before any subtraction, which is how infinite
// expectations succeed.
void CheckCases(const Case* begin, const Case* end, TSymbolTable& table, long double tolerance) {
  for (const Case* c = begin; c != end; ++c) {
    const Outcome got = Evaluate(c->text, table);
    if (*c->message == '\0') {
      EXPECT_FALSE(got.failed) << c->text << ": " << got.message << " at " << got.position;
      // A failed Outcome keeps its default value of 0, so the value is compared only on success.
      if (!got.failed) {
        EXPECT_TRUE(CloseTo(got.value, c->value, tolerance)) << c->text;
      }
    } else {
      // The value is printed so that a text which should have failed shows what it returned
      // instead.
      EXPECT_TRUE(got.failed) << c->text << " gave " << static_cast<double>(got.value);
      EXPECT_EQ(got.message, c->message) << c->text;
      EXPECT_EQ(got.position, c->position) << c->text;
    }
  }
}

}  // namespace

// Most error positions point one past the last character read: "x" fails at 2 and "2*" at 3, and
// only the empty text reports 0. "^" groups left to right (2^3^2 = 8^2 = 64), and a leading minus
// applies after "^" (-2^2 = -4). "$" literals read as 32-bit signed ($FFFFFFFF = -1). A stray ")"
// or ";" ends the expression, so "1+2)*5" gives 3.
TEST(ExpressionEval, LanguageEdgeCases) {
  const Case cases[] = {
      // precedence, left-associative "^", signs
      {"2^3^2", 64, "", 0},
      {"-2^2", -4, "", 0},
      {"-2*3+1", -5, "", 0},
      {"2*-3", -6, "", 0},
      {"2^-1", 0.5L, "", 0},
      {"2*-x", 0, "Invalid number format", 4},
      {"2*-(1)", 0, "Invalid number format", 4},
      {"1+2*3^2-4/2", 17, "", 0},
      {"+5", 5, "", 0},
      // literals
      {"1,5*2", 3, "", 0},
      {".5", 0.5L, "", 0},
      {"1e-3", 0.001L, "", 0},
      {"1E+3", 1000, "", 0},
      {"$FF", 255, "", 0},
      {"$ff", 255, "", 0},
      {"$FFFFFFFF", -1, "", 0},
      {"$", 0, "Invalid number format", 2},
      {"$123456789", 0, "Invalid number format", 11},
      {"1.2.3", 0, "Invalid number format", 6},
      {"1,5,5", 0, "Invalid number format", 6},
      {"1e", 0, "Invalid number format", 3},
      // calls need "(" right after the name
      {"sin (0)", 0, "( expected", 4},
      {"sin(0)", 0, "", 0},
      // terminators and the end of the text
      {"(1+2", 3, "", 0},
      {"1+2)*5", 3, "", 0},
      {"1+2;*5", 3, "", 0},
      {"2 3", 0, "Operator expected", 3},
      {"2(3)", 0, "Operator expected", 2},
      {"*2", 0, "Unexpected character: *", 1},
      {"2*?", 0, "Unexpected character: ?", 3},
      {"2*", 0, "Value expected", 3},
      {"   ", 0, "Value expected", 4},
      {"()", 0, "Value expected", 2},
      {"", 0, "Expression is empty", 0},
      // the floating-point regime
      {"1/0", kInf, "", 0},
      {"-1/0", -kInf, "", 0},
      {"0/0", 0, "Invalid floating point operation", 4},
      {"(-8)^(1/3)", 0, "Invalid floating point operation", 11},
      {"(-2)^3", -8, "", 0},
      {"0^0", 1, "", 0},
      {"0^2", 0, "", 0},
      {"2^0.5", 1.41421356237309504880L, "", 0},
      {"inf-inf", 0, "Invalid floating point operation", 8},
      {"sqrt(-1)", 0, "Invalid floating point operation", 8},
      {"ln(0)", -kInf, "", 0},
      {"10^4000", 1e4000L, "", 0},
      {"10^5000", kInf, "", 0},
      // "%" and the tolerant comparisons
      {"7%3", 1, "", 0},
      {"-7%3", -1, "", 0},
      {"7%-3", 1, "", 0},
      {"7%0", 0, "Invalid floating point operation", 4},
      {"0.1+0.2=0.3", 1, "", 0},
      {"1<1+1e-17", 0, "", 0},
      {"1#1+1e-17", 0, "", 0},
      {"1<2", 1, "", 0},
      {"2>1=1", 1, "", 0},
      {"inf=inf", 1, "", 0},
      {"1&0|1", 1, "", 0},
      {"0|0", 0, "", 0},
      {"3&-2", 1, "", 0},
      // names
      {"x", 0, "Undefined symbol: x", 2},
      {"pi", 3.1415926535897932385L, "", 0},
      {"Pi", 0, "Undefined symbol: Pi", 3},
      {"kb+Mb+Gb", 1024.0L + 1048576 + 1073741824, "", 0},
      {"e", 2.71828182845904523536L, "", 0},
      {"é", 0, "Unexpected character: é", 1},
  };
  // RaiseOnUndefined makes unknown names such as x fail instead of reading as 0, and the Pi row
  // shows that names are case-sensitive.
  TSymbolTable table = StrictTable();
  CheckCases(std::begin(cases), std::end(cases), table, 1e-17L);
}

// Rounding goes half to even: 2.5 and -2.5 give 2 and -2, and 3.5 gives 4. ceil and floor already
// fail at 1e10 and -3e9, while round accepts -9e18 and fails at 1e19. bin takes at most 16 binary
// digits, and fac accepts only non-negative integers.
TEST(ExpressionEval, StandardFunctions) {
  const Case cases[] = {
      {"round(2.5)", 2, "", 0},
      {"round(3.5)", 4, "", 0},
      {"round(-2.5)", -2, "", 0},
      {"fac(5)", 120, "", 0},
      {"fac(0)", 1, "", 0},
      {"fac(2.5)", 0, "Undefined", 8},
      {"fac(-1)", 0, "Undefined", 7},
      {"fac(1e300)", kInf, "", 0},
      {"bin(1011)", 11, "", 0},
      {"bin(102)", 0, "Invalid binary number", 8},
      {"bin(11111111111111111)", 0, "Max 16 bits in binary number", 22},
      {"bin(1111111111111111)", 65535, "", 0},
      {"ceil(1.2)+floor(-1.2)", 0, "", 0},
      {"ceil(1e10)", 0, "Invalid floating point operation", 10},
      {"floor(-3e9)", 0, "Invalid floating point operation", 11},
      {"round(1e19)", 0, "Invalid floating point operation", 11},
      {"round(-9e18)", -9e18L, "", 0},
      {"frac(-2.75)", -0.75L, "", 0},
      {"abs(-3)", 3, "", 0},
      {"sinh(0)+cosh(0)+tanh(1e-17)", 1, "", 0},
      {"arctanh(1)", kInf, "", 0},
      {"arctanh(-1)", -kInf, "", 0},
      {"arcsin(1)*2", 3.1415926535897932385L, "", 0},
      {"arccos(2)", 0, "Invalid floating point operation", 9},
      {"log2(8)+log10(1000)+ln(e)", 7, "", 0},
      {"exp(0)+sqrt(16)", 5, "", 0},
      {"cot(pi/4)", 1, "", 0},
      {"sin(inf)", 0, "Invalid floating point operation", 8},
      {"sin(q)", 0, "Undefined symbol: q", 5},
  };
  // The relative tolerance here is 1e-15, a hundred times looser than in LanguageEdgeCases.
  TSymbolTable table = StrictTable();
  CheckCases(std::begin(cases), std::end(cases), table, 1e-15L);
}

// ":a=2;" stores a TSymbolValue and ":f(x)=x*a;" stores a TExpressionFunction that keeps its body
// text and parameter name. Both stay in the table after the call. Names in a body are resolved at
// call time from the bindings active then.
TEST(ExpressionEval, DefinitionsStayAndBindDynamically) {
  TSymbolTable table = StrictTable();
  Outcome got = Evaluate(":a=2; :f(x)=x*a; f(3)", table);
  ASSERT_FALSE(got.failed) << got.message;
  EXPECT_EQ(got.value, 6);
  EXPECT_NE(dynamic_cast<TSymbolValue*>(table.FindSymbol("a")), nullptr);
  auto* f = dynamic_cast<TExpressionFunction*>(table.FindSymbol("f"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Body, "x*a");
  EXPECT_EQ(f->ParamName, "x");
  EXPECT_EQ(table.FindSymbol("x"), nullptr);  // the parameter binding is gone

  // A text holding only a definition has nothing to evaluate after the ";" and fails with Value
  // expected, but b has already been stored.
  got = Evaluate(":b=5;", table);
  EXPECT_EQ(got.message, "Value expected");
  EXPECT_NE(table.FindSymbol("b"), nullptr);

  // Dynamic binding: g sees f's parameter x.
  got = Evaluate(":g(y)=x+y; :f(x)=g(1); f(5)", table);
  // f(5) binds x=5 and calls g(1), which reads that x: 5+1 = 6.
  EXPECT_EQ(got.value, 6);
  // A function that calls itself is reported as Recursive reference.
  got = Evaluate(":f(x)=f(x); f(1)", table);
  EXPECT_EQ(got.message, "Recursive reference");

  // Expression symbols: stored text, trimmed, evaluated at each use.
  got = Evaluate(":s() = a\t*\n10 ;  s + 1", table);
  // With a=2 this gives 2*10+1 = 21. The stored text has the tab and the newline each turned into
  // one space, and the trailing space removed.
  EXPECT_EQ(got.value, 21);
  auto* s = dynamic_cast<TSymbolExpression*>(table.FindSymbol("s"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Text, "a * 10");
  // s keeps its text rather than a value, so redefining a changes its next result to 3*10 = 30.
  Evaluate(":a=3;", table);
  EXPECT_EQ(Evaluate("s", table).value, 30);
  // The recursion error from an expression symbol carries position 0. Afterwards the InUse flag of
  // s is false.
  got = Evaluate(":r()=r+1; r", table);
  EXPECT_EQ(got.message, "Recursive reference");
  EXPECT_EQ(got.position, 0);
  EXPECT_FALSE(s->InUse);

  const struct {
    const char* text;
    const char* message;
    int32_t position;
  } bad[] = {
      {":", "Name expected", 2},
      {":5=1", "Name expected", 2},
      {":a 1", "= or ( expected", 4},
      {":f(1)=2", "Name expected", 4},
      {":f(x=2", ") expected", 5},
      {":f(x) 2", "= expected", 7},
      {":f(x)=  ;1", "Expression is empty", 9},
  };
  // Each malformed definition reports the message and position at which definition parsing
  // stopped.
  for (const auto& c : bad) {
    got = Evaluate(c.text, table);
    EXPECT_EQ(got.message, c.message) << c.text;
    EXPECT_EQ(got.position, c.position) << c.text;
  }
}

// Texts that redefine a name while that name is bound as a parameter, running or used as the
// solver variable must leave a table that still evaluates.
TEST(ExpressionEval, RedefiningBoundOrRunningNamesIsSafe) {
  TSymbolTable table = StrictTable();
  // The parameter is redefined inside the body: the user's definition stays afterwards.
  Outcome got = Evaluate(":f(x)=(:x=7)+x; f(1)", table);
  ASSERT_FALSE(got.failed) << got.message;
  EXPECT_EQ(got.value, 7);
  auto* x = dynamic_cast<TSymbolValue*>(table.FindSymbol("x"));
  ASSERT_NE(x, nullptr);
  // After f returns, x holds the 7 defined inside the body, not the parameter binding or a
  // restored older value.
  EXPECT_EQ(x->Value, 7);

  // The running function redefines its own name.
  got = Evaluate(":f(x)=(:f=1)+x; f(2)", table);
  ASSERT_FALSE(got.failed) << got.message;
  EXPECT_EQ(got.value, 2);  // the definition inside the parentheses consumed the ")"
  // f was replaced by a plain value while it ran, and after the call it is that value.
  ASSERT_NE(dynamic_cast<TSymbolValue*>(table.FindSymbol("f")), nullptr);

  // An expression symbol that redefines itself while it runs.
  got = Evaluate(":s()=(:s=4)+1; s", table);
  ASSERT_FALSE(got.failed) << got.message;
  // s now holds the value 4 it stored during its own run.
  EXPECT_EQ(Evaluate("s", table).value, 4);

  // The solver's variable redefined inside its expression: no crash, the table stays usable.
  got = Evaluate(":x=100; num.root((:x=5)+x-7, x)", table);
  // Only the failure is checked here, not its message.
  EXPECT_TRUE(got.failed);
  got = Evaluate("num.argmin((:x=3)+(x-2)^2, x)", table);
  EXPECT_FALSE(got.failed) << got.message;
  // x, f and s must all still evaluate, and their sum must be finite.
  EXPECT_TRUE(std::isfinite(static_cast<double>(Evaluate("x+f+s", table).value)));

  // A bound value whose outer symbol is shadowed comes back unchanged.
  Evaluate(":x=42;", table);
  // The parameter shadows x=42 only during the call: 3*2 + 42 = 48.
  got = Evaluate(":h(x)=x*2; h(3)+x", table);
  EXPECT_EQ(got.value, 48);
}

// A table built without StrictTable reads an undefined name as 0, so x+1 gives 1.
// EvaluateExpression without a table uses the global table, which raises on undefined names.
// ResetSymbols drops user definitions such as gv and keeps built-ins such as sin.
TEST(ExpressionEval, UndefinedNamesInPrivateAndGlobalTables) {
  TSymbolTable privateTable;
  EXPECT_EQ(Evaluate("x+1", privateTable).value, 1);
  TSymbolTable& global = GlobalSymbolTable();
  // The reset comes first so that definitions left in the global table by earlier tests cannot
  // change the results.
  global.ResetSymbols();
  EXPECT_TRUE(global.RaiseOnUndefined);
  try {
    EvaluateExpression("x");
    FAIL() << "no error";
  } catch (const EExpressionError& e) {
    EXPECT_EQ(e.Message(), "Undefined symbol: x");
  }
  EXPECT_EQ(EvaluateExpression(":gv=3; gv*2"), 6);
  global.ResetSymbols();
  EXPECT_EQ(global.FindSymbol("gv"), nullptr);
  EXPECT_NE(global.FindSymbol("sin"), nullptr);
}

// Depth is bounded. 100000 parentheses, 5000 nested abs calls and a chain of 2000 expression
// symbols each fail with a message, while 200 parentheses still evaluate. The final check shows
// the depth count is restored after such an error.
TEST(ExpressionEval, DeepNestingIsAnErrorNotACrash) {
  TSymbolTable table;
  const std::string deep(100000, '(');
  Outcome got = Evaluate(deep + "1", table);
  EXPECT_EQ(got.message, "Expression nested too deeply");
  EXPECT_EQ(Evaluate(std::string(200, '(') + "1", table).value, 1);
  std::string calls;
  for (int i = 0; i < 5000; ++i) calls += "abs(";
  got = Evaluate(calls + "1", table);
  EXPECT_EQ(got.message, "Expression nested too deeply");
  // A chain of expression symbols, each using the next.
  std::string chain;
  // Each s_i is defined as s_{i+1}, so evaluating s0 goes 2000 levels deep; s2000 itself is never
  // defined.
  for (int i = 0; i < 2000; ++i) chain += ":s" + std::to_string(i) + "()=s" + std::to_string(i + 1) + ";";
  got = Evaluate(chain + "s0", table);
  EXPECT_EQ(got.message, "Expression nested too deeply");
  EXPECT_EQ(Evaluate("1+1", table).value, 2);  // the depth count came back
}

// The texts divide by zero, overflow and make an invalid operation. Afterwards FE_INEXACT, raised
// beforehand, must be the only flag set.
TEST(ExpressionEval, CallerFloatingPointFlagsAreKept) {
  TSymbolTable table;
  feclearexcept(FE_ALL_EXCEPT);
  feraiseexcept(FE_INEXACT);
  EXPECT_EQ(Evaluate("1/0+10^5000", table).value, std::numeric_limits<long double>::infinity());
  EXPECT_TRUE(Evaluate("0/0", table).failed);
  EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
  // Cleared so the raised flag does not carry over into later tests.
  feclearexcept(FE_ALL_EXCEPT);
}

// Names are kept in ascending byte order, so "Gb" comes before "abs". SetSymbol takes ownership
// and releases the old symbol when a name is replaced, which the weak_ptr detects. Removing a
// missing name throws a plain Exception, and the catch order makes an EExpressionError fail the
// test.
TEST(ExpressionEval, SymbolTableIsSortedByteOrderAndOwnsSymbols) {
  TSymbolTable table;
  // Strictly increasing neighbours also show that no name appears twice.
  for (int i = 1; i < table.Count(); ++i) EXPECT_LT(table.Strings(i - 1), table.Strings(i));
  EXPECT_LT(table.IndexOf("Gb"), table.IndexOf("abs"));  // upper case sorts first
  auto value = std::make_shared<TSymbolValue>(1);
  std::weak_ptr<TSymbolValue> watch = value;
  table.SetSymbol("v", std::move(value));
  table.SetSymbol("v", std::make_shared<TSymbolValue>(2));
  EXPECT_TRUE(watch.expired());  // replacing released the old symbol
  table.RemoveSymbol("v");
  EXPECT_EQ(table.FindSymbol("v"), nullptr);
  try {
    table.RemoveSymbol("v");
    FAIL() << "no error";
  } catch (const EExpressionError&) {
    FAIL() << "must be a plain error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Symbol not found");
  }
}

namespace {

// Reads "a,b" and returns a - b: a symbolic function that parses its own arguments.
class DifferenceFunction : public TSymbolicFunction {
public:
  std::shared_ptr<TSymbolicFunction> Create() const override { return std::make_shared<DifferenceFunction>(); }
  // Reads from pos and leaves pos on the closing ")". The two arguments are evaluated as separate
  // texts in the same table. A missing comma throws a plain Exception, which reaches the test
  // below as message and position.
  long double Evaluate(std::string_view text, size_t& pos, TSymbolTable& table) override {
    const size_t comma = text.find(',', pos);
    if (comma == std::string_view::npos) throw Exception("comma missing");
    const size_t close = text.find(')', comma);
    const long double a = EvaluateExpression(text.substr(pos, comma - pos), &table);
    const long double b = EvaluateExpression(text.substr(comma + 1, close - comma - 1), &table);
    pos = close;
    return a - b;
  }
  std::string GetParameters() const override { return "a,b"; }
  std::string GetDescription() const override { return "a minus b"; }
};

}  // namespace

// The function is registered after the global table exists, and it must work both there and in a
// table created later: (10-4)*2 = 12. Its Exception arrives as an error at position 10, and the
// name still needs "(" right after it.
TEST(ExpressionEval, RegisteredSymbolicFunctionsReachEveryTable) {
  GlobalSymbolTable();  // exists before the registration
  RegisterSymbolicFunction("test.diff", [] { return std::make_shared<DifferenceFunction>(); });
  EXPECT_EQ(EvaluateExpression("test.diff( 10 , 4 )*2"), 12);
  TSymbolTable later;
  Outcome got = Evaluate("test.diff(1)", later);
  EXPECT_EQ(got.message, "comma missing");
  EXPECT_EQ(got.position, 10);
  EXPECT_EQ(Evaluate("test.diff 1", later).message, "( expected");
}

// Every literal the 80-bit type holds is read, its subnormals included; beyond them a literal is
// refused as before.
TEST(ExpressionEval, SubnormalLiteralsAreRead) {
  // All three values lie below the smallest normal 80-bit value (about 3.4e-4932) and must equal
  // the compiler's own literal exactly. 1e-5000 and 1e5000 fall outside the type and fail.
  TSymbolTable table;
  for (const auto& [text, value] :
       {std::pair{"1e-4940", 1e-4940L}, std::pair{"-3,5e-4945", -3.5e-4945L}, std::pair{"1e-4950", 1e-4950L}}) {
    const Outcome got = Evaluate(text, table);
    EXPECT_FALSE(got.failed) << text << ": " << got.message;
    EXPECT_EQ(got.value, value) << text;
  }
  for (const char* text : {"1e-5000", "1e5000"}) EXPECT_TRUE(Evaluate(text, table).failed) << text;
}
