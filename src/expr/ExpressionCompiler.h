#pragma once
// Compiles an expression text for one symbol table. The compiler reads the text exactly as the
// scanning evaluator does, but records the arithmetic instead of performing it. It refuses
// (returns nullptr) whatever the compiled form cannot reproduce, which the scan then handles as
// always: definitions, expression symbols, expression functions, symbolic functions and other
// function classes, undefined names, and every error the text itself contains.
#include <memory>
#include <string_view>

#include "expr/CompiledExpression.h"

namespace pixtrel {

class TSymbolTable;

std::unique_ptr<TCompiledExpression> CompileExpression(std::string_view text, const TSymbolTable& table);

}  // namespace pixtrel
