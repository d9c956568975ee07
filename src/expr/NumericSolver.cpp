/*
 * Implements the four solver functions of the expression language. Evaluate reads the argument
 * text up to the comma and then a variable name, binds that name to num.Guess through a
 * TTemporaryBinding, and wraps the text in an Objective. For num.solve the text is first rewritten
 * as lhs minus rhs, and root and solve minimize its magnitude. StepSearch then walks from the
 * guess. The binding lives until Evaluate returns or throws, and every returned number passes
 * through CleanResult.
 */
#include "expr/NumericSolver.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "expr/ExpressionEval.h"
#include "expr/ExpressionScanner.h"
#include "expr/SymbolTable.h"

namespace pixtrel {
namespace {

using namespace expr_scanner;

// Each round evaluates at most two points, so a search costs at most 10000 evaluations after the
// first.
constexpr int kMaxRounds = 5000;
// Root and solve accept a result only when the magnitude at the best point is at most this.
constexpr long double kRootTolerance = 1e-5L;

// Positions are shown 1-based, so pos 0 is reported as 1.
[[noreturn]] void Raise(const std::string& message, size_t pos) {
  throw EExpressionError(message, static_cast<int32_t>(pos + 1));
}

// "(lhs)-(rhs)" from "lhs=rhs".
std::string EquationAsDifference(std::string_view equation, size_t pos) {
  // Only the first "=" splits the text: "x*x=2" gives "(x*x)-(2)", a root of which solves the
  // equation.
  const size_t equals = equation.find('=');
  // Both errors are reported at pos, which Evaluate has already moved past the variable name.
  if (equals == std::string_view::npos) Raise(FormatText("%s not found", {"="}), pos);
  const std::string_view rhs = equation.substr(equals + 1);
  if (rhs.find('=') != std::string_view::npos) Raise("Extra = found", pos);
  return "(" + std::string(equation.substr(0, equals)) + ")-(" + std::string(rhs) + ")";
}

// NaN and values beyond ±1e100 become ±infinity, and magnitudes below 1e-100 become 0, so 3e-120
// is returned as 0.
long double CleanResult(long double x) {
  if (std::isnan(x) || x > 1e100L) return std::numeric_limits<long double>::infinity();
  if (x < -1e100L) return -std::numeric_limits<long double>::infinity();
  if (std::fabs(x) < 1e-100L) return 0;
  return x;
}

// One objective: the expression evaluated with the variable set to x (its magnitude for roots).
class Objective {
public:
  Objective(std::string expression, TSymbolValue& variable, TSymbolTable& table, bool magnitude)
      : expression_(std::move(expression)), variable_(variable), table_(table), magnitude_(magnitude) {}

  // Writing into the bound symbol makes every use of the variable name inside the expression read
  // x.
  long double operator()(long double x) {
    variable_.Value = x;
    const long double value = EvaluateExpression(expression_, &table_);
    return magnitude_ ? std::fabs(value) : value;
  }

  // A failed evaluation counts as no improvement.
  long double OrFallback(long double x, long double fallback) {
    // Because the fallback is the current best, a failing point never compares below it, so the
    // search never moves there.
    try {
      return (*this)(x);
    } catch (const std::exception&) {
      return fallback;
    }
  }

  const std::string& Expression() const { return expression_; }

private:
  std::string expression_;
  TSymbolValue& variable_;
  TSymbolTable& table_;
  bool magnitude_;
};

struct SearchResult {
  long double x;
  long double best;
};

// Step search: try x + step, then x - step; grow the step by 1.1 after a success (reversing it
// after a success downwards), halve it after two failures.
SearchResult StepSearch(Objective& f, long double x, long double best) {
  // The step's sign carries the direction: it is negated after a success downwards.
  long double step = 1;
  for (int round = 0; round < kMaxRounds; ++round) {
    // The search stops early once the step has become too small to change x.
    if (x + step == x) break;
    const long double up = f.OrFallback(x + step, best);
    if (up < best) {
      x += step;
      best = up;
      step *= 1.1L;
      continue;
    }
    const long double down = f.OrFallback(x - step, best);
    if (down < best) {
      x -= step;
      best = down;
      // Example: at x=0 with step 1, if only x-1 improves, x becomes -1 and step -1.1, so the next
      // first try is -2.1, continuing downwards.
      step *= -1.1L;
      continue;
    }
    // With repeated halving the loop eventually reaches the x + step == x exit unless a later step
    // improves again.
    step /= 2;
  }
  return {x, best};
}

}  // namespace

std::shared_ptr<TSymbolicFunction> TOptimizationFunction::Create() const {
  return std::make_shared<TOptimizationFunction>(Mode);
}

std::string TOptimizationFunction::GetParameters() const { return Mode == ModeSolve ? "equation,x" : "expression,x"; }

std::string TOptimizationFunction::GetDescription() const {
  switch (Mode) {
    case ModeArgMin: return "Find x that minimizes expression";
    case ModeMin: return "Minimum value for expression in x";
    case ModeRoot: return "Root of expression in x";
    default: return "Solve equation in x";
  }
}

long double TOptimizationFunction::Evaluate(std::string_view text, size_t& pos, TSymbolTable& table) {
  const size_t argumentStart = pos;
  // ReadArgumentUpTo leaves pos on the comma, which the next line skips.
  const std::string_view argument = ReadArgumentUpTo(text, pos, ',');
  ++pos;  // the comma
  SkipBlanks(text, pos);
  if (pos >= text.size() || !IsNameStart(text[pos])) Raise("Name expected", pos);
  const std::string variableName(ReadName(text, pos));

  // A num.Guess that was removed or replaced by something other than a TSymbolValue gives "Guess
  // undefined".
  const auto* guess = dynamic_cast<const TSymbolValue*>(table.FindSymbol("num.Guess"));
  if (guess == nullptr) Raise("Guess undefined", pos);
  const long double start = guess->Value;

  TTemporaryBinding variable(table, variableName, start);
  std::string expression = Mode == ModeSolve ? EquationAsDifference(argument, pos) : std::string(argument);
  // Mode >= ModeRoot covers both root and solve, which minimize the magnitude.
  Objective f(std::move(expression), variable.Value(), table, Mode >= ModeRoot);

  long double first;
  try {
    // The first evaluation is made without the fallback so that a failure at the guess is reported
    // instead of hidden.
    first = f(start);
  } catch (const EExpressionError& e) {
    // Positions inside the argument are shown in the outer text.
    const size_t at = (Mode != ModeSolve && e.Position() > 0) ? argumentStart + e.Position() - 1 : argumentStart;
    Raise("Unable to evaluate guess: " + e.Message(), at);
  }
  const SearchResult found = StepSearch(f, start, first);
  // num.min returns the smallest value found; the other modes return the x where it was found.
  if (Mode == ModeMin) return CleanResult(found.best);
  // Written as !(best <= tolerance) so that a NaN best is also refused.
  if (Mode >= ModeRoot && !(found.best <= kRootTolerance)) Raise("No solution found, try changing starting guess", pos);
  return CleanResult(found.x);
}

void AddSolverFunctions(TSymbolTable& table) {
  table.SetSymbol("num.argmin", std::make_shared<TOptimizationFunction>(TOptimizationFunction::ModeArgMin));
  table.SetSymbol("num.min", std::make_shared<TOptimizationFunction>(TOptimizationFunction::ModeMin));
  table.SetSymbol("num.root", std::make_shared<TOptimizationFunction>(TOptimizationFunction::ModeRoot));
  table.SetSymbol("num.solve", std::make_shared<TOptimizationFunction>(TOptimizationFunction::ModeSolve));
}

}  // namespace pixtrel
