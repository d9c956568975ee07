/*
 * Builds one 256-entry lookup table that maps each byte value to its inverse, either plain 255 - v
 * or a gamma-weighted curve. That table is applied to every pixel byte or to the palette colours.
 * For gamma 1 the pixel path skips the table and complements the bits directly, using 16-byte SSE
 * blocks on x86-64 and splitting rows over cores for large images.
 */
#include "processing/filters/InvertBitmap.h"

#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/ByteMapping.h"
#include "image/LinearBitmap.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pixtrel {

namespace {

// 2 MiB is the image size above which the complement is run over several threads.
constexpr int32_t kParallelBytes = 2 * 1024 * 1024;

// 255 - v is the complement of every bit: 16 bytes per instruction, no table.
void ComplementRow(uint8_t* row, int32_t bytes) {
  int32_t i = 0;
#if defined(__x86_64__)
  const __m128i ones = _mm_set1_epi8(-1);
  for (; i + 16 <= bytes; i += 16) {
    auto* block = reinterpret_cast<__m128i*>(row + i);
    _mm_storeu_si128(block, _mm_xor_si128(_mm_loadu_si128(block), ones));
  }
#endif
  // This loop handles the bytes left after the 16-byte blocks, or the whole row when SSE is not
  // compiled in.
  for (; i < bytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
}

}  // namespace

std::array<uint8_t, 256> InversionTable(double gamma) {
  if (!std::isfinite(gamma) || gamma <= 0) throw Exception("Invalid gamma");
  std::array<uint8_t, 256> table;
  for (int32_t v = 0; v < 256; ++v) {
    // Gamma 1 gets an exact table, so this case never depends on floating-point rounding.
    if (gamma == 1) {
      table[v] = static_cast<uint8_t>(255 - v);
      continue;
    }
    // Example for gamma 2 and v = 128: (128/255)^2 ≈ 0.252, so linear ≈ 0.748 and its square root
    // times 255 is about 220.5 before ClampByte. The value 0 maps to 255 and 255 maps to 0.
    const double linear = 1 - std::pow(v / 255.0, gamma);
    table[v] = ClampByte(255 * std::pow(linear, 1 / gamma));
  }
  return table;
}

void InvertBitmap(TLinearBitmap& bitmap, double gamma) {
  // The table is built before the empty-image check, so an invalid gamma raises even when there is
  // no image.
  const std::array<uint8_t, 256> table = InversionTable(gamma);
  if (!bitmap.HasImage()) return;
  // The bit complement equals the table only for gamma 1, so any other gamma goes through the
  // general byte mapping.
  if (gamma != 1) return MapImageBytes(table, bitmap);
  const int32_t rowBytes = bitmap.Width() * bitmap.PixelSize();
  if (bitmap.Size() > kParallelBytes) {
    ParallelFor(
        0, bitmap.Height() - 1, [&](int32_t y) { ComplementRow(bitmap.Row(y), rowBytes); }, 16);
    return;
  }
  for (int32_t y = 0; y < bitmap.Height(); ++y) ComplementRow(bitmap.Row(y), rowBytes);
}

void InvertPalette(TLinearBitmap& bitmap, double gamma) {
  if (bitmap.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedPixelFormat();
  const std::array<uint8_t, 256> table = InversionTable(gamma);
  // Only the blue, green and red bytes go through the table; the other fields of each entry are
  // left as they are.
  for (int32_t i = 0; i < kPaletteEntryCount; ++i) {
    TPaletteEntry& entry = bitmap.Palette()[i];
    entry.Blue = table[entry.Blue];
    entry.Green = table[entry.Green];
    entry.Red = table[entry.Red];
  }
}

}  // namespace pixtrel
