#pragma once
// A private table for a worker thread that evaluates the same texts as the calling thread: a table
// is never shared between threads, so each worker gets its own copy of every definition. Values
// are copied by value and stored texts by text; symbolic functions get fresh instances of their
// class; stateless function objects are shared.
#include <memory>

#include "expr/SymbolTable.h"

namespace pixtrel {

std::unique_ptr<TSymbolTable> CopySymbolTableForWorker(const TSymbolTable& source);

}  // namespace pixtrel
