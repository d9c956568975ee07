#include "expr/ExpressionCompiler.h"

#include <algorithm>
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"
#include "expr/ExpressionOperators.h"
#include "expr/ExpressionScanner.h"
#include "expr/SymbolTable.h"

namespace pixtrel {
namespace {

using namespace expr_scanner;
using expr_operators::OperatorLevel;
using TStep = TCompiledExpression::TStep;
using TStepKind = TCompiledExpression::TStepKind;

// Thrown inside the compiler when the text is not one it can compile.
struct TRefused {};

// Follows the scanning evaluator step by step (ExpressionEval.cpp); every place where the scan
// computes a value here appends the step that computes it.
class TCompiler {
public:
  TCompiler(std::string_view text, const TSymbolTable& table) : text_(text), table_(table) {}

  std::unique_ptr<TCompiledExpression> Compile() {
    try {
      SubExpression(1);
    } catch (const TRefused&) {
      return nullptr;
    }
    return std::make_unique<TCompiledExpression>(std::move(steps_), maxStackSize_, maxDepth_);
  }

private:
  struct TPendingOperator {
    char op;
    int level;
  };

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Current() const { return text_[pos_]; }

  // Where the scan reports a failure at the current character: 1-based, except inside the
  // argument of a function call, whose handler re-raises every failure at the scan's 0-based
  // position (the innermost failure's, since the position does not move while it unwinds).
  int32_t ErrorPositionHere() const { return static_cast<int32_t>(callDepth_ > 0 ? pos_ : pos_ + 1); }

  void Append(const TStep& step, int32_t stackChange) {
    steps_.push_back(step);
    stackSize_ += stackChange;
    maxStackSize_ = std::max(maxStackSize_, stackSize_);
  }

  void AppendConstant(long double value) {
    TStep step(TStepKind::Constant);
    step.constant = value;
    Append(step, 1);
  }

  void SubExpression(int32_t depth);
  void Operand(int32_t depth);
  void NameOperand(int32_t depth);
  void FunctionCall(const TStandardFunction& function, int32_t depth);
  void Reduce(TPendingOperator* stack, int& top, int level, TStepKind kind);
  void ShortenSingleOperand(size_t firstStep);

  std::string_view text_;
  const TSymbolTable& table_;
  size_t pos_ = 0;
  std::vector<TStep> steps_;
  int32_t stackSize_ = 0;
  int32_t maxStackSize_ = 0;
  int32_t maxDepth_ = 0;
  int32_t callDepth_ = 0;  // function calls whose argument is being read
};

void TCompiler::SubExpression(int32_t depth) {
  if (depth > kMaxExpressionNesting) throw TRefused();
  maxDepth_ = std::max(maxDepth_, depth);
  const size_t firstStep = steps_.size();
  // The operator half of the scan's stack; the values live in the compiled form's stack.
  TPendingOperator stack[8];
  int top = 0;
  stack[0] = {' ', 0};
  AppendConstant(0.0L);
  SkipBlanks(text_, pos_);
  while (!AtEnd() && Current() != ')' && Current() != ';') {
    if (Current() == ':') throw TRefused();  // a definition changes the table
    char pending = '+';
    if (OperatorLevel(Current()) > 0) {
      if (top == 0 && Current() != '+' && Current() != '-') throw TRefused();
      pending = Current();
      ++pos_;
      SkipBlanks(text_, pos_);
    } else if (top > 0) {
      throw TRefused();
    }
    Operand(depth);
    const int level = OperatorLevel(pending);
    Reduce(stack, top, level, TStepKind::ReduceBelowTop);
    stack[++top] = {pending, level};
    SkipBlanks(text_, pos_);
  }
  if (top == 0) throw TRefused();
  Reduce(stack, top, 1, TStepKind::ReduceTop);
  ShortenSingleOperand(firstStep);
  if (!AtEnd()) ++pos_;
}

// A sub-expression of one literal or one name (most function arguments) is 0 + operand: one
// step does it, with the same arithmetic.
void TCompiler::ShortenSingleOperand(size_t firstStep) {
  if (steps_.size() - firstStep != 3) return;
  const TStep& operand = steps_[firstStep + 1];
  if (steps_[firstStep + 2].op != '+' || (operand.kind != TStepKind::Constant && operand.kind != TStepKind::Value))
    return;
  TStep shortened = operand;
  if (operand.kind == TStepKind::Constant)
    shortened.constant = 0.0L + operand.constant;  // a literal is never NaN, so this cannot fail
  else
    shortened.kind = TStepKind::ZeroPlusValue;
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(firstStep), steps_.end());
  steps_.push_back(shortened);
}

void TCompiler::Reduce(TPendingOperator* stack, int& top, int level, TStepKind kind) {
  while (top > 0 && stack[top].level >= level) {
    TStep step(kind);
    step.op = stack[top].op;
    step.errorPosition = ErrorPositionHere();
    Append(step, -1);
    --top;
  }
}

void TCompiler::Operand(int32_t depth) {
  if (AtEnd()) throw TRefused();
  const char c = Current();
  if (IsNumberStart(c)) {
    long double value;
    try {
      value = ReadNumber(text_, pos_);
    } catch (const EExpressionError&) {
      throw TRefused();
    }
    AppendConstant(value);
  } else if (c == '(') {
    ++pos_;
    SubExpression(depth + 1);
  } else if (IsNameStart(c)) {
    NameOperand(depth);
  } else {
    throw TRefused();
  }
}

void TCompiler::NameOperand(int32_t depth) {
  const std::string_view name = ReadName(text_, pos_);
  const TSymbol* symbol = table_.FindSymbol(name);
  if (symbol == nullptr) throw TRefused();
  if (symbol->Kind == TSymbol::KindValue) {
    TStep step(TStepKind::Value);
    step.value = static_cast<const TSymbolValue*>(symbol);
    Append(step, 1);
    return;
  }
  // Only the plain standard functions: other classes may evaluate text or bind names.
  if (symbol->Kind == TSymbol::KindFunction && typeid(*symbol) == typeid(TStandardFunction)) {
    FunctionCall(static_cast<const TStandardFunction&>(*symbol), depth);
    return;
  }
  throw TRefused();
}

void TCompiler::FunctionCall(const TStandardFunction& function, int32_t depth) {
  if (AtEnd() || Current() != '(') throw TRefused();
  ++pos_;
  ++callDepth_;
  SubExpression(depth + 1);
  TStep step(TStepKind::Call);
  step.function = &function;
  step.errorPosition = ErrorPositionHere();  // after the argument's ")", still inside the call
  --callDepth_;
  Append(step, 0);
}

}  // namespace

std::unique_ptr<TCompiledExpression> CompileExpression(std::string_view text, const TSymbolTable& table) {
  if (text.empty()) return nullptr;
  return TCompiler(text, table).Compile();
}

}  // namespace pixtrel
