/*
 * Converts between unfiltered PNG row bytes and the image's own pixel layout. `UnpackRow` picks a
 * routine by sample depth: sub-byte samples become one byte each, 8-bit samples are copied or
 * reordered to blue-green-red, and 16-bit samples are reduced or byte-swapped. `PackRow` is the
 * writer's inverse for depth 8 and for 16-bit grey. Alpha bytes travel in a separate plane, one
 * byte per pixel.
 */
#include "formats/png/PNGRowUnpack.h"

#include <cstring>

namespace pixtrel::png {
namespace {

void UnpackSubByte(const uint8_t* row, int depth, size_t width, uint8_t* pixels) {
  // Depth is 1, 2 or 4 here, so 8, 4 or 2 samples share a byte, the first sample in the high bits.
  const int perByte = 8 / depth;
  const uint8_t mask = static_cast<uint8_t>((1 << depth) - 1);
  for (size_t x = 0; x < width; ++x) {
    // For depth 2 and x = 5: perByte is 4, x % 4 is 1, shift is 8 - 2 * 2 = 4, read from byte 5 /
    // 4 = 1.
    const int shift = 8 - depth * (1 + static_cast<int>(x % static_cast<size_t>(perByte)));
    pixels[x] = static_cast<uint8_t>((row[x / static_cast<size_t>(perByte)] >> shift) & mask);
  }
}

void Unpack8(const uint8_t* row, int channels, size_t width, uint8_t* pixels, uint8_t* alpha) {
  switch (channels) {
    // 8-bit grey is stored unchanged.
    case 1: std::memcpy(pixels, row, width); return;
    case 2:
      for (size_t x = 0; x < width; ++x, row += 2) {
        // Grey with alpha: the grey sample goes to pixels and the alpha sample is dropped when
        // `alpha` is null.
        pixels[x] = row[0];
        if (alpha) alpha[x] = row[1];
      }
      return;
    default:
      // RGB and RGBA: PNG's red-green-blue order is reversed into three bytes per pixel.
      for (size_t x = 0; x < width; ++x, row += channels, pixels += 3) {
        pixels[0] = row[2];
        pixels[1] = row[1];
        pixels[2] = row[0];
        if (alpha && channels == 4) alpha[x] = row[3];
      }
      return;
  }
}

void Unpack16(const uint8_t* row, int channels, size_t width, uint8_t* pixels, uint8_t* alpha) {
  switch (channels) {
    case 1:
      for (size_t x = 0; x < width; ++x, row += 2, pixels += 2) {
        // Big-endian PNG samples become little-endian 16-bit values.
        pixels[0] = row[1];
        pixels[1] = row[0];
      }
      return;
    case 2:
      for (size_t x = 0; x < width; ++x, row += 4, pixels += 2) {
        pixels[0] = row[1];
        pixels[1] = row[0];
        // Only the high byte of the 16-bit alpha is kept.
        if (alpha) alpha[x] = row[2];
      }
      return;
    default:
      for (size_t x = 0; x < width; ++x, row += 2 * channels, pixels += 3) {
        // Offsets 4, 2 and 0 are the high bytes of blue, green and red; offset 6 is the high byte
        // of alpha.
        pixels[0] = row[4];
        pixels[1] = row[2];
        pixels[2] = row[0];
        if (alpha && channels == 4) alpha[x] = row[6];
      }
      return;
  }
}

}  // namespace

void UnpackRow(const uint8_t* row, int depth, int channels, size_t width, uint8_t* pixels, uint8_t* alpha) {
  // Sub-byte rows are grey or palette indices, so `channels` and `alpha` are not used.
  if (depth < 8) return UnpackSubByte(row, depth, width, pixels);
  if (depth == 8) return Unpack8(row, channels, width, pixels, alpha);
  Unpack16(row, channels, width, pixels, alpha);
}

// `alpha` is read for 2 and 4 channels, so it must be non-null then.
bool PackRow(const uint8_t* pixels, const uint8_t* alpha, int depth, int channels, size_t width, uint8_t* row) {
  if (depth == 16) {
    if (channels != 1) return false;
    for (size_t x = 0; x < width; ++x, pixels += 2, row += 2) {
      // Little-endian 16-bit grey becomes big-endian PNG samples.
      row[0] = pixels[1];
      row[1] = pixels[0];
    }
    return true;
  }
  if (depth != 8) return false;
  switch (channels) {
    case 1: std::memcpy(row, pixels, width); return true;
    case 2:
      for (size_t x = 0; x < width; ++x, row += 2) {
        row[0] = pixels[x];
        row[1] = alpha[x];
      }
      return true;
    case 3:
    case 4:
      for (size_t x = 0; x < width; ++x, pixels += 3, row += channels) {
        // Blue-green-red pixels are written as red, green, blue, followed by alpha for 4 channels.
        row[0] = pixels[2];
        row[1] = pixels[1];
        row[2] = pixels[0];
        if (channels == 4) row[3] = alpha[x];
      }
      return true;
    default: return false;
  }
}

}  // namespace pixtrel::png
