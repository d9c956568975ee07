/*
 * Runs every pixel of a Bgr24 image through a per-pixel rule, either a colour matrix applied
 * through TMatrixTables or a caller's pixel function. The result is written in place or into a
 * destination. Both entry points share TransformRows, which checks the format, prepares the
 * destination and processes the rows in parallel.
 */
#include "processing/color/TransformPixels.h"

#include "base/multicore/MultiCoreProcessing.h"
#include "processing/color/ColorPlanes.h"
#include "processing/color/MatrixTables.h"

namespace pixtrel {

namespace {

template <typename PixelTransform>
void TransformRows(TLinearBitmap& image, TLinearBitmap* dest, PixelTransform pixel) {
  RequireBgr24(image);
  TLinearBitmap& target = dest ? *dest : image;
  // A Dest that is Image itself is not reallocated, so passing the image as its own destination
  // works as in place.
  if (dest && dest != &image) dest->Allocate(image.Width(), image.Height(), TPixelFormat::Bgr24);
  ParallelFor(0, image.Height() - 1, [&](int32_t y) {
    const uint8_t* source = image.Row(y);
    uint8_t* out = target.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x, source += 3, out += 3) {
      // Bgr24 keeps blue first; the model's plane 0 goes where red was.
      const TColorTriple values = pixel(source[2], source[1], source[0]);
      // The whole triple is computed from the source bytes before any byte is written, so in place
      // each source pixel is read intact.
      out[2] = values[0];
      out[1] = values[1];
      out[0] = values[2];
    }
  });
}

}  // namespace

void TransformPixels(TLinearBitmap& image, const TColorMatrix& matrix, TLinearBitmap* dest) {
  // Built once per call and captured by reference, so every row reads the same tables.
  const TMatrixTables tables(matrix);
  TransformRows(image, dest,
                [&tables](uint8_t red, uint8_t green, uint8_t blue) { return tables.Apply(red, green, blue); });
}

void TransformPixelsWithFunction(TLinearBitmap& image, TPixelFunction function, TLinearBitmap* dest) {
  TransformRows(image, dest, function);
}

}  // namespace pixtrel
