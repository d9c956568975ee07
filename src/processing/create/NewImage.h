#pragma once
// The content of a new image ("New..." in the shell, "new" in pixtrel-cli): an 8-bit grey image
// filled with a constant or with the values of an expression in x (column) and y (row), or a
// 24-bit image filled with one colour.
#include <cstdint>
#include <string_view>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

inline constexpr int32_t kMaxNewImageSide = 32000;

// Exception "Invalid image size" unless both sides lie in 1..kMaxNewImageSide.
void CheckNewImageSize(int64_t width, int64_t height);

// An Indexed8 image with the grey ramp. Content that is an integer number fills it with that
// number clamped to 0..255; anything else is an expression in x (column) and y (row), filled
// in by FillMapFromExpression, each result rounded (halves away from zero) and clamped to
// 0..255. An error of the text itself raises the evaluator's EExpressionError (with its
// position); one met at a later pixel the image function's Exception. Nothing is half made.
TLinearBitmap NewGrayImage(int32_t width, int32_t height, std::string_view content);

// A Bgr24 image of one colour.
TLinearBitmap NewColorImage(int32_t width, int32_t height, TColor color);

}  // namespace pixtrel
