/*
 * Evaluates expression text in a symbol table, either by running a cached compiled form or by
 * scanning the text once with Evaluation. Both entry points wrap the work in OutermostFlagsGuard,
 * and the scanning variant also sets the thread-local ScanningOnly flag so that every evaluation
 * nested inside it scans too. Evaluation keeps one position into the text, shared by all its
 * sub-expressions. SubExpression pushes operands and operators onto a small precedence stack,
 * ReadOperand resolves numbers, parentheses and symbols, and ReadDefinition stores ":" definitions
 * while scanning continues. Every sub-expression passes a NestingGuard, so the thread-local
 * NestingDepth bounds the recursion.
 */
#include "expr/ExpressionEval.h"

#include <cfenv>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "expr/CompiledExpression.h"
#include "expr/ExpressionOperators.h"
#include "expr/ExpressionScanner.h"

namespace pixtrel {
namespace {

using namespace expr_scanner;
using expr_operators::ApplyOperator;
using expr_operators::BecameInvalid;
using expr_operators::kInvalidOperation;
using expr_operators::OperatorLevel;

// Nesting of the evaluations running on this thread (tables are per thread).
thread_local int NestingDepth = 0;

// Set while an evaluation by scanning runs: the evaluations nested in it (stored definitions,
// function bodies, solver expressions) scan as well.
thread_local bool ScanningOnly = false;

class ScanningOnlyGuard {
public:
  // std::exchange saves the previous flag, so a nested guard restores the outer state instead of
  // clearing it.
  ScanningOnlyGuard() : saved_(std::exchange(ScanningOnly, true)) {}
  ~ScanningOnlyGuard() { ScanningOnly = saved_; }
  ScanningOnlyGuard(const ScanningOnlyGuard&) = delete;
  ScanningOnlyGuard& operator=(const ScanningOnlyGuard&) = delete;

private:
  bool saved_;
};

class NestingGuard {
public:
  explicit NestingGuard(size_t pos) {
    // The check comes before the increment, and a throwing constructor never runs the destructor,
    // so the depth stays balanced when the limit is hit.
    if (NestingDepth >= kMaxExpressionNesting)
      throw EExpressionError("Expression nested too deeply", static_cast<int32_t>(pos + 1));
    ++NestingDepth;
  }
  ~NestingGuard() { --NestingDepth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// The outermost evaluation restores the caller's floating-point flags: the arithmetic inside
// raises division-by-zero and overflow flags freely, and invalid operations are detected from
// their NaN results instead.
class OutermostFlagsGuard {
public:
  // Depth 0 means no evaluation is running on this thread. EvaluateExpression builds this guard
  // before any NestingGuard, so only the outermost call saves and restores the flags.
  OutermostFlagsGuard() : outermost_(NestingDepth == 0) {
    if (outermost_) saved_ = fetestexcept(FE_ALL_EXCEPT);
  }
  ~OutermostFlagsGuard() {
    if (!outermost_) return;
    const int now = fetestexcept(FE_ALL_EXCEPT);
    if (now == saved_) return;
    // Flags raised only during the evaluation are cleared, and flags that were set before but
    // cleared inside are raised again. For example, with saved FE_INEXACT and now
    // FE_INEXACT|FE_DIVBYZERO, only FE_DIVBYZERO is cleared.
    feclearexcept(now & ~saved_);
    feraiseexcept(saved_ & ~now);  // no traps are enabled, so this only sets flags
  }
  OutermostFlagsGuard(const OutermostFlagsGuard&) = delete;
  OutermostFlagsGuard& operator=(const OutermostFlagsGuard&) = delete;

private:
  bool outermost_;
  int saved_ = 0;
};

// Positions are 0-based inside the scanner; the error carries them 1-based.
[[noreturn]] void Raise(const std::string& message, size_t pos) {
  throw EExpressionError(message, static_cast<int32_t>(pos + 1));
}

[[noreturn]] void RaiseExpected(const char* what, size_t pos) { Raise(FormatText("%s expected", {what}), pos); }

// An operand with the operator that joins it to the entry below; level is that operator's
// precedence.
struct StackEntry {
  char op;
  int level;
  long double value;
};

// One evaluation of one text; sub-expressions share the position.
class Evaluation {
public:
  // The text is held as a view, so it must outlive the evaluation.
  Evaluation(std::string_view text, TSymbolTable& table) : text_(text), table_(table) {}

  long double Run() { return SubExpression(); }

private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Current() const { return text_[pos_]; }

  long double SubExpression();
  long double ReadOperand();
  long double ReadNameOperand();
  long double CallFunction(TSymbolPtr symbol);
  long double CallSymbolicFunction(TSymbolPtr symbol);
  void ReadDefinition();
  std::string ReadDefinitionBody();
  void Reduce(StackEntry* stack, int& top, int level);

  std::string_view text_;
  TSymbolTable& table_;
  size_t pos_ = 0;
};

long double Evaluation::SubExpression() {
  // Reads operands and operators until ")", ";" or the end, and consumes the terminator. Before
  // each operand is pushed with its preceding operator, entries whose level is at least the new
  // one are reduced. This keeps levels strictly increasing above the bottom and makes equal levels
  // left-associative. Trace of "2+3*4": push (+,2); "+3" reduces 0+2 into the bottom and pushes
  // (+,3); "*4" pushes (*,4); the final reduce gives 3*4=12, then 2+12=14.
  NestingGuard nesting(pos_);
  // At most one entry per precedence level above the bottom, which holds (" ", 0).
  StackEntry stack[8];
  int top = 0;
  stack[0] = {' ', 0, 0.0L};
  SkipBlanks(text_, pos_);
  while (!AtEnd() && Current() != ')' && Current() != ';') {
    // A definition may stand between any two tokens; it changes the table but not the stack.
    if (Current() == ':') {
      ++pos_;
      ReadDefinition();
      SkipBlanks(text_, pos_);
      continue;
    }
    // The first operand counts as added to the bottom value 0, so a leading "-" negates it: "-5"
    // is 0-5.
    char pending = '+';
    if (OperatorLevel(Current()) > 0) {
      // Only + and - may stand before the first operand; any other operator there is an error.
      if (top == 0 && Current() != '+' && Current() != '-')
        Raise("Unexpected character: " + std::string(CharacterAt(text_, pos_)), pos_);
      pending = Current();
      ++pos_;
      SkipBlanks(text_, pos_);
    } else if (top > 0) {
      Raise("Operator expected", pos_);
    }
    const long double operand = ReadOperand();
    const int level = OperatorLevel(pending);
    Reduce(stack, top, level);
    stack[++top] = {pending, level, operand};
    SkipBlanks(text_, pos_);
  }
  if (top == 0) Raise("Value expected", pos_);
  // Level 1 is the lowest operator level, so this reduces every pending entry into the bottom.
  Reduce(stack, top, 1);
  if (!AtEnd()) ++pos_;  // the terminator
  return stack[0].value;
}

// Pops every entry whose level is at least Level and applies its operator to the value below it
// and its own value. A NaN from non-NaN operands, such as 0/0, stops with the invalid-operation
// error at the current position, while 1/0 passes as infinity.
void Evaluation::Reduce(StackEntry* stack, int& top, int level) {
  // Equal levels reduce here too, so 2^3^2 is (2^3)^2 = 64.
  while (top > 0 && stack[top].level >= level) {
    const long double left = stack[top - 1].value;
    const long double right = stack[top].value;
    const long double result = ApplyOperator(stack[top].op, left, right);
    if (BecameInvalid(result, left, right)) Raise(kInvalidOperation, pos_);
    stack[top - 1].value = result;
    --top;
  }
}

long double Evaluation::ReadOperand() {
  if (AtEnd()) Raise("Value expected", pos_);
  const char c = Current();
  if (IsNumberStart(c)) return ReadNumber(text_, pos_);
  // A nested SubExpression also consumes the matching ")".
  if (c == '(') {
    ++pos_;
    return SubExpression();
  }
  if (IsNameStart(c)) return ReadNameOperand();
  Raise("Unexpected character: " + std::string(CharacterAt(text_, pos_)), pos_);
}

long double Evaluation::ReadNameOperand() {
  const std::string_view name = ReadName(text_, pos_);
  int32_t index;
  // An unknown name reads as 0 unless the table asks for an error.
  if (!table_.Find(name, index)) {
    if (table_.RaiseOnUndefined) Raise("Undefined symbol: " + std::string(name), pos_);
    return 0;
  }
  // Read access only: a writable reference would count as a change of the table.
  const TSymbolPtr& symbol = std::as_const(table_).Objects(index);
  // Values return directly, and stored expressions are evaluated again on every use. Functions and
  // symbolic functions read their own parenthesised argument from the text after the name.
  switch (symbol->Kind) {
    case TSymbol::KindValue: return static_cast<const TSymbolValue&>(*symbol).Value;
    case TSymbol::KindExpression: {
      // Our own reference keeps the symbol alive should its text redefine the name.
      const std::shared_ptr<TSymbol> held = symbol;
      return static_cast<TSymbolExpression&>(*held).Evaluate(table_);
    }
    case TSymbol::KindFunction: return CallFunction(symbol);
    case TSymbol::KindSymbolic: return CallSymbolicFunction(symbol);
    default: Raise("Unknown symbol type: " + std::string(name), pos_);
  }
}

long double Evaluation::CallFunction(TSymbolPtr symbol) {
  if (AtEnd() || Current() != '(') RaiseExpected("(", pos_);
  ++pos_;
  // Any std::exception thrown while reading the argument or running the function is rethrown with
  // pos_ as it stands, without the +1 that Raise adds.
  try {
    const long double argument = SubExpression();
    const long double result = static_cast<TSymbolFunction&>(*symbol).Evaluate(table_, argument);
    if (BecameInvalid(result, argument)) throw EInvalidOp(kInvalidOperation);
    return result;
  } catch (const std::exception& e) {
    // Every failure of the argument or the function is reported at the call.
    throw EExpressionError(e.what(), static_cast<int32_t>(pos_));
  }
}

// The symbolic function reads its arguments straight from the text and advances pos_ itself. It
// must leave pos_ at the closing ")", which is checked and consumed below. Its own
// EExpressionError passes through with its own position; other exceptions are wrapped at pos_.
long double Evaluation::CallSymbolicFunction(TSymbolPtr symbol) {
  if (AtEnd() || Current() != '(') RaiseExpected("(", pos_);
  ++pos_;
  SkipBlanks(text_, pos_);
  long double result;
  try {
    result = static_cast<TSymbolicFunction&>(*symbol).Evaluate(text_, pos_, table_);
  } catch (const EExpressionError&) {
    throw;
  } catch (const std::exception& e) {
    throw EExpressionError(e.what(), static_cast<int32_t>(pos_));
  }
  SkipBlanks(text_, pos_);
  if (AtEnd() || Current() != ')') RaiseExpected(")", pos_);
  ++pos_;
  return result;
}

// After ":": ":name=value;" ":name()=text;" or ":name(param)=body;".
void Evaluation::ReadDefinition() {
  // In the "=" form the value is evaluated now, up to and including the ";". The other forms store
  // the body text unevaluated, so errors in it appear only when the name is used. An empty
  // parameter list gives an expression symbol; one name gives a one-parameter function.
  SkipBlanks(text_, pos_);
  if (AtEnd() || !IsNameStart(Current())) Raise("Name expected", pos_);
  const std::string name(ReadName(text_, pos_));
  SkipBlanks(text_, pos_);
  if (!AtEnd() && Current() == '=') {
    ++pos_;
    const long double value = SubExpression();
    table_.SetSymbol(name, std::make_shared<TSymbolValue>(value));
    return;
  }
  if (AtEnd() || Current() != '(') Raise("= or ( expected", pos_);
  ++pos_;
  SkipBlanks(text_, pos_);
  std::string parameter;
  if (!AtEnd() && IsNameStart(Current())) {
    parameter = ReadName(text_, pos_);
    SkipBlanks(text_, pos_);
  } else if (AtEnd() || Current() != ')') {
    Raise("Name expected", pos_);
  }
  if (AtEnd() || Current() != ')') RaiseExpected(")", pos_);
  ++pos_;
  SkipBlanks(text_, pos_);
  if (AtEnd() || Current() != '=') RaiseExpected("=", pos_);
  ++pos_;
  SkipBlanks(text_, pos_);
  std::string body = ReadDefinitionBody();
  if (parameter.empty())
    table_.SetSymbol(name, std::make_shared<TSymbolExpression>(std::move(body)));
  else
    table_.SetSymbol(name, std::make_shared<TExpressionFunction>(std::move(body), std::move(parameter)));
}

// The text up to the next ";" (consumed) or the end, trimmed, with tabs and line breaks as spaces.
std::string Evaluation::ReadDefinitionBody() {
  // The body ends at the first ";" regardless of parentheses. Leading blanks were skipped by the
  // caller and trailing ones are trimmed here; an empty body is reported at its start.
  const size_t start = pos_;
  while (!AtEnd() && Current() != ';') ++pos_;
  std::string body(text_.substr(start, pos_ - start));
  if (!AtEnd()) ++pos_;
  while (!body.empty() && IsBlank(body.back())) body.pop_back();
  for (char& c : body)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  if (body.empty()) throw EExpressionError("Expression is empty", static_cast<int32_t>(start + 1));
  return body;
}

}  // namespace

long double EvaluateExpression(std::string_view text, TSymbolTable* table) {
  // An empty text is reported at position 0, before any table or guard is touched.
  if (text.empty()) throw EExpressionError("Expression is empty", 0);
  TSymbolTable& target = table != nullptr ? *table : GlobalSymbolTable();
  // Built before the cached form runs, so the compiled path restores the flags as well.
  OutermostFlagsGuard flags;
  // Inside a scanning-only evaluation the cache is skipped, so the evaluations nested in the
  // reference scan too.
  if (!ScanningOnly) {
    const TCompiledExpression* compiled = target.CompiledForms().Find(text, target);
    // Near the nesting limit only the scan knows where it stops.
    if (compiled != nullptr && NestingDepth + compiled->NestingDepth() <= kMaxExpressionNesting) return compiled->Run();
  }
  Evaluation evaluation(text, target);
  return evaluation.Run();
}

long double EvaluateExpressionByScanning(std::string_view text, TSymbolTable* table) {
  if (text.empty()) throw EExpressionError("Expression is empty", 0);
  OutermostFlagsGuard flags;
  // Set after the flags guard and reset on return, so scanning covers this call and everything
  // nested in it.
  ScanningOnlyGuard scanningOnly;
  Evaluation evaluation(text, table != nullptr ? *table : GlobalSymbolTable());
  return evaluation.Run();
}

}  // namespace pixtrel
