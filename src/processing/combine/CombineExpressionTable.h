#pragma once
// "User expression" of Combine images: the user's formula in p1 and p2 tabulated once for every
// pair of bytes, so an image of any size costs 65536 evaluations and a lookup per byte.
#include <array>
#include <cstdint>
#include <string_view>

#include "expr/SymbolTable.h"

namespace pixtrel {

// Entry p1 * 256 + p2: the formula's value with "p1" and "p2" bound in Table, 0 below 0 or for
// a value that is not a number, 255 above 255, else rounded (halves to even). "p1" and "p2" are
// undefined afterwards, however the evaluation ended. Expression errors propagate.
using TCombineExpressionTable = std::array<uint8_t, 256 * 256>;
TCombineExpressionTable TabulateCombineExpression(std::string_view formula, TSymbolTable& table);

}  // namespace pixtrel
