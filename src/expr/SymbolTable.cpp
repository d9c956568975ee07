/*
 * Implements TSymbolTable on the sorted string list, with a mutex-guarded registry of symbolic
 * function classes. Each table adds an instance of every registered class after its built-ins. The
 * global table is created lazily. TTemporaryBinding swaps a symbol in and out of a table by
 * identity.
 */
#include "expr/SymbolTable.h"

#include <mutex>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "expr/ExpressionPlot.h"
#include "expr/NumericSolver.h"
#include "expr/StandardFunctions.h"

namespace pixtrel {
namespace {

struct TRegisteredClass {
  std::string name;
  TSymbolicFunctionClass create;
};

std::mutex RegistryLock;
// The registry is a function-local static, constructed the first time it is used.
std::vector<TRegisteredClass>& Registry() {
  static std::vector<TRegisteredClass> registry;
  return registry;
}

// Set once GlobalSymbolTable has created its table, so that a later registration can add to it at
// once.
TSymbolTable* GlobalTableIfCreated = nullptr;

}  // namespace

TSymbolTable::TSymbolTable() : TOpenStringListOf<TSymbolPtr>(true, TDuplicates::Ignore) { AddStandardSymbols(); }

TSymbol* TSymbolTable::SetSymbol(std::string_view name, TSymbolPtr symbol) {
  // The pointer is taken before the shared pointer is moved into the table. An existing name is
  // replaced with PutObject, because Add in this duplicates-ignoring list would drop the new
  // symbol.
  TSymbol* raw = symbol.get();
  int32_t index;
  if (Find(name, index))
    PutObject(index, std::move(symbol));
  else
    Add(std::string(name), std::move(symbol));
  return raw;
}

TSymbol* TSymbolTable::FindSymbol(std::string_view name) const {
  int32_t index;
  // The const overload of Objects is used here, so a lookup does not advance the generation.
  return Find(name, index) ? Objects(index).get() : nullptr;
}

TSymbolPtr TSymbolTable::FindSharedSymbol(std::string_view name) const {
  int32_t index;
  return Find(name, index) ? Objects(index) : nullptr;
}

void TSymbolTable::RemoveSymbol(std::string_view name) {
  int32_t index;
  if (!Find(name, index)) throw Exception("Symbol not found");
  Delete(index);
}

void TSymbolTable::ResetSymbols() {
  Clear();
  AddStandardSymbols();
}

void TSymbolTable::AddStandardSymbols() {
  AddStandardConstants(*this);
  AddStandardFunctions(*this);
  AddSolverFunctions(*this);
  AddPlotFunction(*this);
  std::lock_guard<std::mutex> guard(RegistryLock);
  // Registered classes are added last, so a registered name overrides a built-in of the same name.
  for (const TRegisteredClass& entry : Registry()) SetSymbol(entry.name, entry.create());
}

TSymbolTable& GlobalSymbolTable() {
  static TSymbolTable table;
  // The lambda runs only on the first call, marking the table before it is returned.
  static const bool initialised = [] {
    table.RaiseOnUndefined = true;
    GlobalTableIfCreated = &table;
    return true;
  }();
  (void)initialised;
  return table;
}

void RegisterSymbolicFunction(std::string name, TSymbolicFunctionClass functionClass) {
  {
    std::lock_guard<std::mutex> guard(RegistryLock);
    Registry().push_back({name, functionClass});
  }
  // The global table is updated outside the registry lock.
  if (GlobalTableIfCreated != nullptr) GlobalTableIfCreated->SetSymbol(name, functionClass());
}

// ---- TTemporaryBinding -----------------------------------------------------------------------

TTemporaryBinding::TTemporaryBinding(TSymbolTable& table, std::string name, long double value)
    : table_(table), name_(std::move(name)), value_(std::make_shared<TSymbolValue>(value)) {
  int32_t index;
  // An existing symbol is swapped out and kept in saved_; otherwise the name is added with the
  // temporary value.
  if (table_.Find(name_, index))
    saved_ = table_.ExchangeObject(index, value_);
  else
    table_.Add(name_, value_);
}

TTemporaryBinding::~TTemporaryBinding() {
  int32_t index;
  // If the name was deleted or now holds another symbol, that newer state is left as it is.
  if (!table_.Find(name_, index) || table_.Objects(index).get() != value_.get()) return;
  // Neither step allocates: the entry is replaced in place or erased.
  if (saved_)
    table_.ExchangeObject(index, std::move(saved_));
  else
    table_.Delete(index);
}

}  // namespace pixtrel
