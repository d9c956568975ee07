/*
 * Combines two images of equal size and format byte by byte into a third, using one of a fixed set
 * of operations. CombineTwo validates the shapes and the operation code, allocates the destination
 * and copies A's palette. It then picks a byte lambda, which CombineRows applies to every byte of
 * every row in parallel.
 */
#include "processing/color/CombineTwo.h"

#include <algorithm>
#include <cstring>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

namespace {

template <typename ByteOperation>
void CombineRows(const TLinearBitmap& a, const TLinearBitmap& b, TLinearBitmap& dest, ByteOperation op) {
  // Counts bytes, not pixels, so on a multi-byte format each channel is combined on its own.
  const int32_t rowBytes = a.Width() * a.PixelSize();
  ParallelFor(0, a.Height() - 1, [&](int32_t y) {
    const uint8_t* rowA = a.Row(y);
    const uint8_t* rowB = b.Row(y);
    uint8_t* out = dest.Row(y);
    for (int32_t i = 0; i < rowBytes; ++i) out[i] = op(rowA[i], rowB[i]);
  });
}

void RequireSameShape(const TLinearBitmap& a, const TLinearBitmap& b) {
  if (a.PixelFormat() != b.PixelFormat()) RaiseUnsupportedPixelFormat();
  if (a.Width() != b.Width() || a.Height() != b.Height()) RaiseInvalidBitmapSize();
}

// Codes 2 and 3 fall in neither test and are rejected.
bool IsCombineOperation(int32_t operation) {
  return operation == CombineSubtract || operation == CombineAdd ||
         (operation >= CombineAnd && operation <= CombineMax);
}

}  // namespace

void CombineTwo(const TLinearBitmap& a, const TLinearBitmap& b, TLinearBitmap& dest, int32_t operation,
                int32_t offset) {
  RequireSameShape(a, b);
  // Both checks come before Dest is allocated, so a rejected call leaves Dest as it was.
  if (!IsCombineOperation(operation)) throw ELinearBitmap("Operation not supported");
  // Allocating A or B again keeps its pixels (same size and format), so Dest may be either.
  dest.Allocate(a.Width(), a.Height(), a.PixelFormat());
  // Skipped when Dest is A, which already holds the palette, and when A has none.
  if (&dest != &a && a.Palette()) std::memcpy(dest.Palette(), a.Palette(), sizeof(TPalette));
  const int64_t bias = offset;
  switch (operation) {
    case CombineSubtract:
      // The bytes widen to int64, so the sum may leave 0 ... 255 before clamping: a = 10, b = 50
      // and offset 128 give 88; with offset 0 the result clamps to 0.
      CombineRows(a, b, dest, [bias](int64_t x, int64_t y) { return ClampByte(x + bias - y); });
      break;
    case CombineAdd: CombineRows(a, b, dest, [bias](int64_t x, int64_t y) { return ClampByte(x + y + bias); }); break;
    case CombineAnd: CombineRows(a, b, dest, [](uint8_t x, uint8_t y) -> uint8_t { return x & y; }); break;
    case CombineOr: CombineRows(a, b, dest, [](uint8_t x, uint8_t y) -> uint8_t { return x | y; }); break;
    case CombineXor: CombineRows(a, b, dest, [](uint8_t x, uint8_t y) -> uint8_t { return x ^ y; }); break;
    case CombineMin: CombineRows(a, b, dest, [](uint8_t x, uint8_t y) { return std::min(x, y); }); break;
    case CombineMax: CombineRows(a, b, dest, [](uint8_t x, uint8_t y) { return std::max(x, y); }); break;
  }
}

}  // namespace pixtrel
