#pragma once
// The loop behind the image functions: one expression evaluated for every element of a
// rectangle, rows shared between the cores, each worker in its own copy of the table.
#include <cstdint>
#include <memory>
#include <string_view>

#include "expr/SymbolTable.h"
#include "maps/FloatMap.h"

namespace pixtrel {

// What the loop binds. Source, when set, is what "P" reads and brings "p" (the element of Old),
// "Width" and "Height".
struct TElementBindings {
  int32_t Width = 0;
  int32_t Height = 0;
  std::shared_ptr<const TFloatMap> Source;
  const TFloatMap* Old = nullptr;
};

// Result (Width x Height) receives Text evaluated at every element, the bindings made in Table
// for the run and removed afterwards. Progress is reported per row from the calling thread (an
// abort raised there stops every worker). The first error by row is raised after the workers
// have stopped.
void EvaluateForEveryElement(TFloatMap& result, std::string_view text, TSymbolTable& table,
                             const TElementBindings& bindings);

// Text evaluated once, at element (0, 0), with the same bindings: a check of a text before a
// long run. The bindings are removed afterwards.
long double EvaluateAtFirstElement(std::string_view text, TSymbolTable& table, const TElementBindings& bindings);

}  // namespace pixtrel
