// pixtrel-cli eval TEXT: evaluates TEXT in a fresh global symbol table and prints the result
// line of the expression evaluator. An expression error goes to stderr with its position.
#include <iostream>

#include "base/Exceptions.h"
#include "cli/Commands.h"
#include "expr/ExpressionEval.h"
#include "expr/ExpressionResultFormat.h"

namespace pixtrel::cli {

int EvalCommand(std::span<const std::string> args) {
  if (args.size() != 1) throw UsageError{"expected one expression"};
  try {
    const long double value = EvaluateExpression(args[0], &GlobalSymbolTable());
    std::cout << FormatEvaluationResult(value) << "\n";
    return 0;
  } catch (const EExpressionError& e) {
    std::cerr << e.Message() << " (position " << e.Position() << ")\n";
    return 1;
  }
}

}  // namespace pixtrel::cli
