#pragma once
// The symbol table of the expression language: a sorted string list (case-sensitive byte order,
// duplicates ignored) that shares ownership of its symbols. Replacing or deleting a symbol
// releases the table's reference; an evaluation that still uses the symbol keeps it alive.
// A table must never be used by two threads at once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "expr/ExpressionCache.h"
#include "expr/StringLists.h"
#include "expr/Symbols.h"

namespace pixtrel {

class TSymbolTable : public TOpenStringListOf<TSymbolPtr> {
public:
  // An empty sorted table with the built-ins; undefined names read as 0.
  TSymbolTable();

  // Adds the symbol under the name, replacing (and releasing) any symbol of that name.
  TSymbol* SetSymbol(std::string_view name, TSymbolPtr symbol);
  TSymbol* FindSymbol(std::string_view name) const;
  TSymbolPtr FindSharedSymbol(std::string_view name) const;
  // Deletes the symbol; raises Exception "Symbol not found" when the name is absent.
  void RemoveSymbol(std::string_view name);
  // Clears the table and adds the built-ins again.
  void ResetSymbols();
  // Constants, standard functions, solver functions and every registered symbolic function.
  void AddStandardSymbols();

  // When set, an undefined name is the error "Undefined symbol: name"; else it reads as 0.
  bool RaiseOnUndefined = false;

  // The compiled forms of the texts evaluated in this table (used by EvaluateExpression).
  TExpressionCache& CompiledForms() { return compiledForms_; }

private:
  TExpressionCache compiledForms_;
};

// The table of the main thread: created on first use with RaiseOnUndefined set.
TSymbolTable& GlobalSymbolTable();

// A process-wide class reference of a symbolic function: makes a new instance.
using TSymbolicFunctionClass = std::function<std::shared_ptr<TSymbolicFunction>()>;

// Appends to the registry; adds an instance to the global table at once if it exists already.
// Every table made later gets its own instance when its built-ins are added.
void RegisterSymbolicFunction(std::string name, TSymbolicFunctionClass Class);

// Binds a name to a temporary value for the life of the object (function parameters, solver
// variables, image coordinates). A symbol of that name is taken out of the table meanwhile and
// put back afterwards. The restore goes by identity: if the name was redefined while bound, the
// new definition stays. Never throws on restore.
class TTemporaryBinding {
public:
  TTemporaryBinding(TSymbolTable& table, std::string name, long double value);
  ~TTemporaryBinding();
  TTemporaryBinding(const TTemporaryBinding&) = delete;
  TTemporaryBinding& operator=(const TTemporaryBinding&) = delete;

  // The bound value; callers that evaluate one expression for many points update it.
  TSymbolValue& Value() { return *value_; }

private:
  TSymbolTable& table_;
  std::string name_;
  std::shared_ptr<TSymbolValue> value_;
  TSymbolPtr saved_;
};

}  // namespace pixtrel
