#include "expr/CompiledExpression.h"

#include <exception>

#include "base/Exceptions.h"
#include "expr/ExpressionOperators.h"
#include "expr/Symbols.h"

namespace pixtrel {
namespace {

using expr_operators::ApplyOperator;
using expr_operators::BecameInvalid;
using expr_operators::kInvalidOperation;

// Enough for every text but the most deeply nested ones without touching the heap.
constexpr int32_t kInlineStackSize = 64;

[[noreturn, gnu::cold]] void RaiseInvalidOperation(const TCompiledExpression::TStep& step) {
  throw EExpressionError(kInvalidOperation, step.errorPosition);
}

// Inline in the loop: an out-of-line call would pass the 80-bit operands through memory.
inline long double Reduce(const TCompiledExpression::TStep& step, long double left, long double right) {
  long double result;
  // The four common operators directly; they compute what ApplyOperator computes.
  switch (step.op) {
    case '+': result = left + right; break;
    case '-': result = left - right; break;
    case '*': result = left * right; break;
    case '/': result = left / right; break;
    default: result = ApplyOperator(step.op, left, right); break;
  }
  if (BecameInvalid(result, left, right)) RaiseInvalidOperation(step);
  return result;
}

// A standard function call: every failure is reported at the call, as the scan does.
long double Call(const TCompiledExpression::TStep& step, long double argument) {
  long double result;
  try {
    result = step.function->Callback(argument);
  } catch (const std::exception& e) {
    throw EExpressionError(e.what(), step.errorPosition);
  }
  if (BecameInvalid(result, argument)) RaiseInvalidOperation(step);
  return result;
}

long double RunSteps(const std::vector<TCompiledExpression::TStep>& steps, long double* stack) {
  using TStepKind = TCompiledExpression::TStepKind;
  long double* top = stack;  // one past the top entry
  for (const TCompiledExpression::TStep& step : steps) {
    switch (step.kind) {
      case TStepKind::Constant: *top++ = step.constant; break;
      case TStepKind::Value: *top++ = step.value->Value; break;
      case TStepKind::ZeroPlusValue: *top++ = 0.0L + step.value->Value; break;  // NaN only from NaN
      case TStepKind::ReduceBelowTop:
        top[-3] = Reduce(step, top[-3], top[-2]);
        top[-2] = top[-1];
        --top;
        break;
      case TStepKind::ReduceTop:
        top[-2] = Reduce(step, top[-2], top[-1]);
        --top;
        break;
      case TStepKind::Call: top[-1] = Call(step, top[-1]); break;
    }
  }
  return stack[0];
}

}  // namespace

long double TCompiledExpression::Run() const {
  if (stackSize_ <= kInlineStackSize) {
    long double stack[kInlineStackSize];
    return RunSteps(steps_, stack);
  }
  std::vector<long double> stack(static_cast<size_t>(stackSize_));
  return RunSteps(steps_, stack.data());
}

}  // namespace pixtrel
