/*
 * Evaluates expression symbols and user functions by passing their stored text to the expression
 * evaluator. Each raises "Recursive reference" when it is reached again while its own evaluation
 * is still running.
 */
#include "expr/Symbols.h"

#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"

namespace pixtrel {
namespace {

[[noreturn]] void RaiseRecursiveReference() { throw EExpressionError("Recursive reference", 0); }

}  // namespace

long double TSymbolExpression::Evaluate(TSymbolTable& table) {
  if (InUse) RaiseRecursiveReference();
  // The guard clears InUse even when evaluation throws, so a failed evaluation leaves the symbol
  // usable.
  InUseGuard guard(InUse);
  return EvaluateExpression(Text, &table);
}

long double TExpressionFunction::Evaluate(TSymbolTable& table, long double x) {
  if (InUse) RaiseRecursiveReference();
  TTemporaryBinding parameter(table, ParamName, x);
  InUseGuard guard(InUse);
  return EvaluateExpression(Body, &table);
}

}  // namespace pixtrel
