// Fuzz target of the expression language: any text must evaluate or raise EExpressionError,
// never crash, hang on the stack or leak, and the table must stay usable afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Long texts only repeat what short ones reach; nested solver calls multiply their 5000-round
  // searches and would measure patience rather than safety.
  if (size == 0 || size > 512) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t firstSolver = text.find("num.");
  if (firstSolver != std::string_view::npos && text.find("num.", firstSolver + 1) != std::string_view::npos) return 0;
  pixtrel::TSymbolTable table;
  table.RaiseOnUndefined = (data[0] & 1) != 0;
  try {
    pixtrel::EvaluateExpression(text, &table);
  } catch (const pixtrel::EExpressionError& e) {
    if (e.Position() < 0 || static_cast<size_t>(e.Position()) > size + 1) __builtin_trap();
  }
  // The table survived whatever the text defined or rebound.
  if (pixtrel::EvaluateExpression("1+1", &table) != 2) __builtin_trap();
  return 0;
}
