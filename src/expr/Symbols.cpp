#include "expr/Symbols.h"

#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "base/Exceptions.h"

namespace pixtrel {
namespace {

[[noreturn]] void RaiseRecursiveReference() { throw EExpressionError("Recursive reference", 0); }

}  // namespace

long double TSymbolExpression::Evaluate(TSymbolTable& Table) {
  if (InUse) RaiseRecursiveReference();
  InUseGuard guard(InUse);
  return EvaluateExpression(Text, &Table);
}

long double TExpressionFunction::Evaluate(TSymbolTable& Table, long double X) {
  if (InUse) RaiseRecursiveReference();
  TTemporaryBinding parameter(Table, ParamName, X);
  InUseGuard guard(InUse);
  return EvaluateExpression(Body, &Table);
}

}  // namespace pixtrel
