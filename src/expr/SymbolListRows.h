#pragma once
// The two columns ("Symbol", "Description") of a symbol table row as the evaluator window lists
// them. Kept in the core so that the window only displays what this returns.
#include <string>

#include "expr/Symbols.h"

namespace pixtrel {

struct TSymbolListRow {
  std::string Symbol;
  std::string Description;
};

// Values show their formatted value, expression symbols their text, functions name + "(" +
// parameter + ")" with their description (standard functions without one: "Standard function").
TSymbolListRow DescribeSymbol(const std::string& name, const TSymbol& symbol);

}  // namespace pixtrel
