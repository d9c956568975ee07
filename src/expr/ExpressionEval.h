#pragma once
// The expression language of Pixtrel: numbers, names, twelve binary operators, definitions of
// values (":a=2;"), expression symbols (":s()=text;") and one-parameter functions
// (":f(x)=body;"). Every evaluation scans the text once from left to right with an
// operator-precedence value stack; there is no parse tree. A text evaluated again and again in
// an unchanged table runs from its compiled form instead (ExpressionCache.h), with the same
// results and the same errors at the same positions.
#include <string_view>

#include "expr/SymbolTable.h"

namespace pixtrel {

// Evaluates Text in Table (nullptr: the global table) in extended precision. Raises
// EExpressionError for every error in the text and every failure of an operator or function.
// Division by zero and overflow give infinities; an invalid operation is an error. The caller's
// floating-point flags are the same afterwards.
long double EvaluateExpression(std::string_view text, TSymbolTable* table = nullptr);

// The same evaluation, always by scanning the text: the reference the compiled forms must match.
long double EvaluateExpressionByScanning(std::string_view text, TSymbolTable* table = nullptr);

// How deep parentheses, calls and stored definitions may nest before the evaluation stops with
// "Expression nested too deeply" instead of exhausting the stack.
inline constexpr int kMaxExpressionNesting = 256;

}  // namespace pixtrel
