#pragma once
// The integer correlation engine of the spatial filters: every output byte is
// clamp(Offset + round(Scale x S), 0, 255), S the integer sum of kernel x pixel over the kernel's
// window (correlation: the kernel is not flipped). Outside the image coordinates are mirrored
// asymmetrically: c < 0 reads -c, c >= n reads 2n - c - 1 (0 if that is still negative), so the
// first row is not repeated above the image while the last row is repeated below it.
#include <cstdint>
#include <vector>

namespace pixtrel {

class TLinearBitmap;

// Kernel rows top-down, Width coefficients each; the output pixel (x, y) sees the kernel element
// (kx, ky) at image position (x + kx - OriginX, y + ky - OriginY).
struct TIntegerKernel {
  std::vector<int32_t> Coefficients;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t OriginX = 0;
  int32_t OriginY = 0;
};

// Channel for FilterBitmap: all channels, or only blue, green or red of a Bgr24 image.
enum : int32_t { kFilterBlue = 0, kFilterGreen = 1, kFilterRed = 2, kFilterAllChannels = 3 };

// Correlates Bitmap (Indexed8 or Bgr24, else ELinearBitmap "Unsupported pixel format") with the
// kernel. The result goes to Dest (size, format and palette of Bitmap) or, with no Dest or Dest =
// Bitmap, replaces Bitmap's pixels; a failure leaves both unchanged. Channels not selected keep
// their values. Scale must be finite (else EInvalidOp); a kernel whose size does not match its
// coefficients raises ERangeError. Rows run in parallel; all channels of a colour image are
// filtered together on the interleaved pixels where the kernel allows (InterleavedCorrelation.h).
void FilterBitmap(TLinearBitmap& bitmap, const TIntegerKernel& kernel, TLinearBitmap* dest, int32_t channel,
                  int32_t offset, double scale);

// The same bytes as FilterBitmap with RowKernel (all channels) into a new image and then with
// ColumnKernel on that image, without holding the whole intermediate image where the kernels
// allow: the two passes run together in bands of rows.
void FilterBitmapSeparable(TLinearBitmap& bitmap, const TIntegerKernel& rowKernel, const TIntegerKernel& columnKernel,
                           TLinearBitmap* dest, int32_t offset, double scale);

// Where row or column C of an axis of N samples (N >= 1) reads from under the asymmetric mirror.
int32_t MirrorCoordinate(int64_t c, int32_t n);

}  // namespace pixtrel
