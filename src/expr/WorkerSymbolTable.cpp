/*
 * Builds a worker thread's private symbol table. It copies the source table's RaiseOnUndefined
 * setting, then re-adds each entry under its name in index order. CopySymbol picks a copy for each
 * symbol by its Kind, and falls back to sharing objects that hold no per-call state.
 */
#include "expr/WorkerSymbolTable.h"

namespace pixtrel {
namespace {

TSymbolPtr CopySymbol(const TSymbolPtr& symbol) {
  switch (symbol->Kind) {
    case TSymbol::KindValue: {
      const auto& value = static_cast<const TSymbolValue&>(*symbol);
      // A parameter value also has KindValue, so it is checked here to make sure the copy stays a
      // TParameterValue and remains editable.
      if (dynamic_cast<const TParameterValue*>(&value) != nullptr)
        return std::make_shared<TParameterValue>(value.Value);
      return std::make_shared<TSymbolValue>(value.Value);
    }
    case TSymbol::KindExpression:
      return std::make_shared<TSymbolExpression>(static_cast<const TSymbolExpression&>(*symbol).Text);
    // Symbolic functions are not copied field by field; each gets a new instance of its own class.
    case TSymbol::KindSymbolic: return static_cast<const TSymbolicFunction&>(*symbol).Create();
    default:
      // A user function carries an in-use flag; the other function classes hold no state.
      if (const auto* function = dynamic_cast<const TExpressionFunction*>(symbol.get()))
        return std::make_shared<TExpressionFunction>(function->Body, function->ParamName);
      // Standard functions are returned as the same object, shared with the source table.
      return symbol;
  }
}

}  // namespace

std::unique_ptr<TSymbolTable> CopySymbolTableForWorker(const TSymbolTable& source) {
  auto copy = std::make_unique<TSymbolTable>();
  copy->RaiseOnUndefined = source.RaiseOnUndefined;
  for (int32_t index = 0; index < source.Count(); ++index)
    copy->SetSymbol(source.Strings(index), CopySymbol(source.Objects(index)));
  return copy;
}

}  // namespace pixtrel
