/*
 * Halves an 8-bit grey or colour bitmap. Each destination row is built by HalveRow from source
 * rows 2y and 2y + 1, either with a rounded integer mean or, when gamma is not 1, through a gamma
 * table that is built once and shared by all rows.
 */
#include "processing/resize/HalveBitmap.h"

#include <optional>

#include "image/RowPointers.h"
#include "processing/resize/GammaMidpointTable.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

// Channels fixed at compile time so that the plain loop vectorises.
template <int32_t Channels>
void HalveRow(const uint8_t* top, const uint8_t* bottom, int32_t width, const TGammaTable* gamma, uint8_t* out) {
  if (!gamma) {
    for (int32_t x = 0; x < width; ++x, top += 2 * Channels, bottom += 2 * Channels, out += Channels)
      for (int32_t c = 0; c < Channels; ++c)
        out[c] = static_cast<uint8_t>((top[c] + top[c + Channels] + bottom[c] + bottom[c + Channels] + 2) >> 2);
    return;
  }
  const int32_t samples = width * Channels;
  for (int32_t i = 0; i < samples; ++i) {
    // Finds sample i's left source sample. For Channels 3, i = 4 (pixel 1, channel 1) gives left 7
    // and right 10.
    const int32_t left = (i / Channels) * 2 * Channels + i % Channels, right = left + Channels;
    out[i] = GammaMeanOfFour(*gamma, top[left], top[right], bottom[left], bottom[right]);
  }
}

}  // namespace

void HalveBitmap(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  RequireGrayOrColor(source);
  const int32_t width = source.Width() / 2, height = source.Height() / 2;
  if (width < 1 || height < 1) {
    dest.Release();
    return;
  }
  std::optional<TGammaTable> table;
  if (gamma != 1) table.emplace(gamma);
  AllocateLike(source, dest, width, height);
  const std::vector<const uint8_t*> rows = RowPointers(source);
  // RequireGrayOrColor admits only one-byte grey and three-byte colour, so these two instances
  // cover every accepted pixel size.
  const auto halveRow = source.PixelSize() == 1 ? HalveRow<1> : HalveRow<3>;
  const TGammaTable* gammaTable = table ? &*table : nullptr;
  ForEachDestRow(
      dest, 0, height - 1,
      [&](int32_t y) {
        halveRow(rows[static_cast<size_t>(2 * y)], rows[static_cast<size_t>(2 * y + 1)], width, gammaTable,
                 dest.Row(y));
      },
      16);
}

}  // namespace pixtrel
