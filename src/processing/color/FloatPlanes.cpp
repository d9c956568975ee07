/*
 * Splits a Bgr24 image into three floating-point planes through a colour matrix and merges such
 * planes back into Bgr24, for both TFloatMap and TFloatMap32. It also maps one set of
 * single-precision planes to another. The public overloads forward to the SplitImage and
 * MergeImage templates. The Transform overloads pick the arithmetic from the element type of the
 * output row, so each map type is filled with values of its own precision. All loops run rows in
 * parallel, each worker writing only its own row.
 */
#include "processing/color/FloatPlanes.h"

#include <array>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "processing/color/ColorPlanes.h"

namespace pixtrel {

namespace {

// Bytes of a Bgr24 pixel: blue first.
constexpr int32_t kBlue = 0, kGreen = 1, kRed = 2;

template <typename TMap>
void RequireSameSize(const TMap& p1, const TMap& p2, const TMap& p3) {
  // Only sizes are compared; the float maps carry no pixel format to check.
  for (const TMap* plane : {&p2, &p3})
    if (plane->Width() != p1.Width() || plane->Height() != p1.Height()) RaiseInvalidBitmapSize();
}

// The matrix in the element type of the map: doubles as they are, singles rounded once.
inline std::array<double, 3> Transform(const TColorMatrix& m, double c0, double c1, double c2, double*) {
  return TransformToDoubles(m, c0, c1, c2);
}
// Chosen when the output row is float: the sum is done in double and rounded to float once per
// value.
inline std::array<float, 3> Transform(const TColorMatrix& m, double c0, double c1, double c2, float*) {
  return TransformToSingles(m, c0, c1, c2);
}

template <typename TMap>
void SplitImage(const TLinearBitmap& image, TMap& p1, TMap& p2, const TColorMatrix& matrix, TMap& p3) {
  RequireBgr24(image);
  // The planes are resized only after RequireBgr24 has passed, so a wrong format leaves them
  // untouched.
  for (TMap* plane : {&p1, &p2, &p3}) plane->SetSize(image.Width(), image.Height());
  ParallelFor(0, image.Height() - 1, [&](int32_t y) {
    const uint8_t* source = image.Row(y);
    auto* out1 = p1.RowAt(y);
    auto* out2 = p2.RowAt(y);
    auto* out3 = p3.RowAt(y);
    for (int32_t x = 0; x < image.Width(); ++x, source += 3) {
      // The last argument only selects the overload; its value is never read.
      const auto values = Transform(matrix, source[kRed], source[kGreen], source[kBlue], out1);
      out1[x] = values[0];
      out2[x] = values[1];
      out3[x] = values[2];
    }
  });
}

template <typename TMap>
void MergeImage(const TMap& p1, const TMap& p2, const TMap& p3, const TColorMatrix& matrix, TLinearBitmap& image) {
  RequireSameSize(p1, p2, p3);
  image.Allocate(p1.Width(), p1.Height(), TPixelFormat::Bgr24);
  ParallelFor(0, image.Height() - 1, [&](int32_t y) {
    const auto* in1 = p1.RowAt(y);
    const auto* in2 = p2.RowAt(y);
    const auto* in3 = p3.RowAt(y);
    uint8_t* target = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x, target += 3) {
      // Values that leave the byte range after the matrix saturate at 0 or 255.
      const TColorTriple rgb = TransformToBytes(matrix, in1[x], in2[x], in3[x]);
      target[kRed] = rgb[0];
      target[kGreen] = rgb[1];
      target[kBlue] = rgb[2];
    }
  });
}

}  // namespace

void PlanesFromImage(const TLinearBitmap& image, TFloatMap& p1, TFloatMap& p2, const TColorMatrix& matrix,
                     TFloatMap& p3) {
  SplitImage(image, p1, p2, matrix, p3);
}
void PlanesFromImage(const TLinearBitmap& image, TFloatMap32& p1, TFloatMap32& p2, const TColorMatrix& matrix,
                     TFloatMap32& p3) {
  SplitImage(image, p1, p2, matrix, p3);
}

void ImageFromPlanes(const TFloatMap& p1, const TFloatMap& p2, const TFloatMap& p3, const TColorMatrix& matrix,
                     TLinearBitmap& image) {
  MergeImage(p1, p2, p3, matrix, image);
}
void ImageFromPlanes(const TFloatMap32& p1, const TFloatMap32& p2, const TFloatMap32& p3, const TColorMatrix& matrix,
                     TLinearBitmap& image) {
  MergeImage(p1, p2, p3, matrix, image);
}

void PlanesToPlanes(const TFloatMap32& in1, const TFloatMap32& in2, const TFloatMap32& in3, const TColorMatrix& matrix,
                    TFloatMap32& out1, TFloatMap32& out2, TFloatMap32& out3) {
  RequireSameSize(in1, in2, in3);
  const int32_t width = in1.Width();
  const int32_t height = in1.Height();
  // Resizing an output that is also an input would lose its values; same-size outputs keep them.
  for (TFloatMap32* out : {&out1, &out2, &out3}) out->SetSize(width, height);
  ParallelFor(0, height - 1, [&](int32_t y) {
    const float* a = in1.RowAt(y);
    const float* b = in2.RowAt(y);
    const float* c = in3.RowAt(y);
    float* r1 = out1.RowAt(y);
    float* r2 = out2.RowAt(y);
    float* r3 = out3.RowAt(y);
    // All three inputs at x are read before any output at x is written, so an output may be the
    // same map as an input.
    for (int32_t x = 0; x < width; ++x) {
      const std::array<float, 3> values = TransformToSingles(matrix, a[x], b[x], c[x]);
      r1[x] = values[0];
      r2[x] = values[1];
      r3[x] = values[2];
    }
  });
}

}  // namespace pixtrel
