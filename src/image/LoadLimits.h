#pragma once
// TLoadLimits: how large an image a reader may build from outside data. Every reader checks
// them after reading a header and before allocating anything whose size comes from a header
// field, so a few bytes can never make the program allocate gigabytes.
//
// The limits are process-wide: set them once at start-up (the fuzz targets lower them), before
// any load runs; loads on any thread then only read them.
#include <cstdint>

namespace pixtrel {

struct TLoadLimits {
  // Pixels of the image a reader builds (its output size).
  int64_t MaxPixels;
  // Pixels a file may declare per byte of its input. No format packs more than about 8,300
  // pixels into a byte (1-bit pixels at deflate's best ratio), so an image declared denser than
  // this cannot be described by the data that follows its header.
  int64_t MaxPixelsPerInputByte;
};

// By default the pixel limit is the image model's own (an 8-bit image of kMaxBitmapBytes).
inline constexpr TLoadLimits kDefaultLoadLimits{int64_t{0x7FFFFFFE}, int64_t{1} << 14};

const TLoadLimits& CurrentLoadLimits();
void SetLoadLimits(const TLoadLimits& limits);

// ELinearBitmap("Out of memory") when an image of pixels exceeds MaxPixels.
void CheckPixelLimit(int64_t pixels);
// False when pixels declared by a header could not be described by inputBytes bytes of data;
// the reader then refuses the file with its own message.
bool DeclaredPixelsFit(int64_t pixels, int64_t inputBytes);

}  // namespace pixtrel
