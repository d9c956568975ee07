/*
 * Turns one symbol table entry into the two strings shown in the symbol list.
 */
#include "expr/SymbolListRows.h"

#include "expr/ExpressionResultFormat.h"

namespace pixtrel {

// The first cast that succeeds decides the row. A function symbol of none of the listed types
// shows its class name, and anything else gets an empty description.
TSymbolListRow DescribeSymbol(const std::string& name, const TSymbol& symbol) {
  if (const auto* value = dynamic_cast<const TSymbolValue*>(&symbol))
    return {name, FormatExpressionValue(value->Value, true)};
  if (const auto* expression = dynamic_cast<const TSymbolExpression*>(&symbol)) return {name, expression->Text};
  if (const auto* standard = dynamic_cast<const TStandardFunction*>(&symbol))
    return {name + "(x)", standard->Description.empty() ? "Standard function" : standard->Description};
  if (const auto* function = dynamic_cast<const TExpressionFunction*>(&symbol))
    return {name + "(" + function->ParamName + ")", function->Body};
  if (const auto* symbolic = dynamic_cast<const TSymbolicFunction*>(&symbol))
    return {name + "(" + symbolic->GetParameters() + ")", symbolic->GetDescription()};
  if (symbol.Kind == TSymbol::KindFunction) return {name + "(x)", symbol.ClassName()};
  return {name, ""};
}

}  // namespace pixtrel
