#pragma once
// The resampling methods the Resize dialog offers, in its list order, and what each one runs.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "image/LinearBitmap.h"

namespace pixtrel {

enum class TResizeMethod : int32_t {
  Bilinear = 0,
  Pixel = 1,
  WienerM4 = 2,
  WienerM6 = 3,
  Lanczos2 = 4,
  Lanczos3 = 5,
  BicubicSpline = 6,
  Sinc = 7,
};

// The method chosen when the dialog first opens.
constexpr TResizeMethod kDefaultResizeMethod = TResizeMethod::WienerM4;

// The list's captions, index = method number.
std::span<const std::string_view> ResizeMethodCaptions();
// A caption in lower case, runs of other characters than letters and digits as one "-"
// ("Lanczos, a=3" -> "lanczos-a-3"): the name pixtrel-cli takes.
std::string ResizeMethodName(TResizeMethod method);
// The method of a name, or -1.
int32_t FindResizeMethod(std::string_view name);

// Resizes Bitmap to NewWidth x NewHeight with Method (a method number), as the dialog's OK
// does: a 1 x 1 image and a palette image that is not grey always take pixel resize; an
// unchanged size does nothing. The Wiener methods enlarge (when either dimension grows) by
// WienerEnlarge with M = 4 or 6 and otherwise reduce with the Lanczos filter of the same order.
// An unknown method number raises Exception "Not implemented". Bitmap is unchanged on failure.
void ResizeWithMethod(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma, int32_t method);

}  // namespace pixtrel
