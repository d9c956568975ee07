#pragma once
// Images and maps computed by an expression text per element. The element's position is bound
// as "x" and "y"; the updates also bind "Width", "Height", the old value "p" and "P(x,y)", which
// reads the source bilinearly. The bindings live only while the operation runs: afterwards the
// names are undefined, whatever they meant before and however the operation ended.
//
// Rows are shared between the processor cores; each worker evaluates in a private copy of the
// table (the calling thread uses the table itself). The result replaces the target only once
// every element is computed, so an error or an abort leaves the target as it was.
#include <cstdint>
#include <string_view>

#include "expr/SymbolTable.h"
#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"

namespace pixtrel {

// Every element of Map (its size is kept) becomes the value of Text at its (x, y). Table
// nullptr: the global table. Expression errors propagate as EExpressionError.
void FillMapFromExpression(TFloatMap& map, std::string_view text, TSymbolTable* table = nullptr);

// The same for an Indexed8 bitmap: values rounded (halves to even) and clamped to 0..255. Any
// other format: "Unsupported pixel format".
void FillBitmapFromExpression(TLinearBitmap& bitmap, std::string_view text, TSymbolTable* table = nullptr);

// Every element becomes the value of Text with "p" its old value; "P" reads Source (nullptr: the
// map as it was before the update). An expression error becomes a plain Exception: the message,
// then the text in double quotes with "][" marking the place of the error.
void TransformMapByExpression(TFloatMap& map, std::string_view text, TSymbolTable* table = nullptr,
                              const TFloatMap* source = nullptr);

// The image variant in the global table: an Indexed8 image is updated as a map of its indices
// and becomes grey; any other image is updated per red, green and blue plane (each "P" reading
// its own plane) and becomes Bgr24.
void TransformBitmapByExpression(TLinearBitmap& bitmap, std::string_view text);

// Raises the EExpressionError an update of a Width x Height image by Text would meet at its
// first element, where the errors of the text itself show: evaluated in a private copy of the
// global table, so nothing the text defines stays behind.
void CheckUpdateExpression(std::string_view text, int32_t width, int32_t height);

// The text "7", " -3" or "$1F": a whole 32-bit integer literal, which the operations above
// store without evaluating anything.
bool TryIntegerShortcut(std::string_view text, int32_t& value);

}  // namespace pixtrel
