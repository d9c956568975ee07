/*
 * Moves Bgr24 pixels into three Indexed8 planes and back: as plain red, green and blue, through a
 * colour matrix, or through a per-pixel function. Each split first checks the source format, then
 * allocates the three planes to the image's size, then fills the rows in parallel. Each merge
 * checks that the planes agree, allocates the Bgr24 target and fills it row by row. Rows are
 * independent: each worker writes only its own row of every output.
 */
#include "processing/color/ColorPlanes.h"

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "processing/color/MatrixRows.h"

namespace pixtrel {

namespace {

// Bytes of a Bgr24 pixel: blue first.
constexpr int32_t kBlue = 0, kGreen = 1, kRed = 2;

// Allocate gives each plane the image's width and height as Indexed8, so the outputs match the
// source whatever they held before.
void AllocatePlanes(const TLinearBitmap& image, std::array<TLinearBitmap*, 3> planes) {
  for (TLinearBitmap* plane : planes) plane->Allocate(image.Width(), image.Height(), TPixelFormat::Indexed8);
}

// Row y of the image into three plane rows, each pixel through Pixel(red, green, blue).
template <typename PixelToPlanes>
void SplitRow(const TLinearBitmap& image, int32_t y, std::array<TLinearBitmap*, 3> planes, PixelToPlanes pixel) {
  const uint8_t* source = image.Row(y);
  uint8_t* out0 = planes[0]->Row(y);
  uint8_t* out1 = planes[1]->Row(y);
  uint8_t* out2 = planes[2]->Row(y);
  // Source steps three bytes a pixel; the bytes are stored blue first but are handed over as red,
  // green, blue.
  for (int32_t x = 0; x < image.Width(); ++x, source += 3) {
    const TColorTriple values = pixel(source[kRed], source[kGreen], source[kBlue]);
    out0[x] = values[0];
    out1[x] = values[1];
    out2[x] = values[2];
  }
}

}  // namespace

void RequireBgr24(const TLinearBitmap& image) {
  if (image.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
}

void RequireMatchingPlanes(const TLinearBitmap& p1, const TLinearBitmap& p2, const TLinearBitmap& p3) {
  // The format is checked before the sizes, so mixed formats report Unsupported pixel format even
  // when the sizes differ too; sizes are compared with the first plane.
  for (const TLinearBitmap* plane : {&p1, &p2, &p3})
    if (plane->PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedPixelFormat();
  for (const TLinearBitmap* plane : {&p2, &p3})
    if (plane->Width() != p1.Width() || plane->Height() != p1.Height()) RaiseInvalidBitmapSize();
}

void SplitRGB(const TLinearBitmap& image, TLinearBitmap& red, TLinearBitmap& green, TLinearBitmap& blue) {
  // The format check comes before allocation, so on a wrong format the planes are left untouched.
  RequireBgr24(image);
  AllocatePlanes(image, {&red, &green, &blue});
  // The range runs from 0 to Height - 1, one call per row.
  ParallelFor(0, image.Height() - 1,
              [&](int32_t y) { SplitBgrRun(image.Row(y), image.Width(), red.Row(y), green.Row(y), blue.Row(y)); });
}

void MergeRGB(const TLinearBitmap& red, const TLinearBitmap& green, const TLinearBitmap& blue, TLinearBitmap& image) {
  RequireMatchingPlanes(red, green, blue);
  // The target takes the first plane's size, which RequireMatchingPlanes has made the size of all
  // three.
  image.Allocate(red.Width(), red.Height(), TPixelFormat::Bgr24);
  ParallelFor(0, image.Height() - 1,
              [&](int32_t y) { MergeBgrRun(red.Row(y), green.Row(y), blue.Row(y), image.Width(), image.Row(y)); });
}

TPlaneTriple SplitPlanes(const TLinearBitmap& image) {
  TPlaneTriple planes;
  SplitRGB(image, planes[0], planes[1], planes[2]);
  return planes;
}

TPlaneTriple SplitPlanesWithMatrix(const TLinearBitmap& image, const TColorMatrix& matrix) {
  TPlaneTriple planes;
  // The matrix is SplitWithMatrix's fourth argument, between the second and the third plane.
  SplitWithMatrix(image, planes[0], planes[1], matrix, planes[2]);
  return planes;
}

void SplitWithMatrix(const TLinearBitmap& image, TLinearBitmap& p1, TLinearBitmap& p2, const TColorMatrix& matrix,
                     TLinearBitmap& p3) {
  RequireBgr24(image);
  AllocatePlanes(image, {&p1, &p2, &p3});
  ParallelFor(0, image.Height() - 1, [&](int32_t y) {
    const std::array<uint8_t*, 3> out{p1.Row(y), p2.Row(y), p3.Row(y)};
    MatrixPlanesOfBgrRow(matrix, 0, 3, image.Row(y), image.Width(), out.data());
  });
}

void MergeWithMatrix(const TLinearBitmap& p1, const TLinearBitmap& p2, const TLinearBitmap& p3,
                     const TColorMatrix& matrix, TLinearBitmap& image) {
  RequireMatchingPlanes(p1, p2, p3);
  image.Allocate(p1.Width(), p1.Height(), TPixelFormat::Bgr24);
  ParallelFor(0, image.Height() - 1,
              [&](int32_t y) { BgrRowOfMatrix(matrix, p1.Row(y), p2.Row(y), p3.Row(y), image.Width(), image.Row(y)); });
}

void SplitWithFunction(const TLinearBitmap& image, TLinearBitmap& p1, TLinearBitmap& p2, TPixelFunction function,
                       TLinearBitmap& p3) {
  RequireBgr24(image);
  AllocatePlanes(image, {&p1, &p2, &p3});
  // The function pointer becomes SplitRow's per-pixel rule, once per row.
  ParallelFor(0, image.Height() - 1, [&](int32_t y) { SplitRow(image, y, {&p1, &p2, &p3}, function); });
}

void MergeWithFunction(const TLinearBitmap& p1, const TLinearBitmap& p2, const TLinearBitmap& p3,
                       TPixelFunction function, TLinearBitmap& image) {
  // MergePlanesWith does the checks, the allocation and the parallel loop; the function maps the
  // three plane bytes back to red, green and blue.
  MergePlanesWith(p1, p2, p3, image, function);
}

}  // namespace pixtrel
