#pragma once
// TRawSetup: how a file of raw pixel data is laid out (size, pixel format, plane order and the
// header bytes before the pixels), and the guess made from a file's size alone.
#include <cstdint>

#include "image/PixelFormat.h"

namespace pixtrel {

struct TRawSetup {
  int32_t Width = 1;
  int32_t Height = 1;
  // Bytes skipped at the start of the file.
  int32_t HeaderSize = 0;
  // Indexed8 (grey bytes) or Bgr24.
  TPixelFormat Format = TPixelFormat::Indexed8;
  // Bgr24 only: blue, green and red together per pixel, else three planes one after another.
  bool Interleaved = true;

  bool operator==(const TRawSetup&) const = default;
};

// The setup a file of fileSize bytes most likely has: 24-bit when the size divides by 3, else
// 8-bit; the divisor pair of the pixel count nearest to a square (at most 32768 on the short
// side); a square image with the rest as header when the count has no such divisor. An empty
// file is proposed as one 8-bit pixel, which the setup dialog accepts. interleaved stays as
// given.
TRawSetup ProposeRawSetup(int64_t fileSize, bool interleaved);

// The setup proposed to the user for the next raw file: what was last confirmed again for a file
// of the same size as the last one, else a fresh guess (keeping the last plane order).
class TRawSetupMemory {
public:
  TRawSetup ProposalFor(int64_t fileSize);
  void Remember(const TRawSetup& confirmed) { remembered_ = confirmed; }

private:
  int64_t lastFileSize_ = 0;
  TRawSetup remembered_ = ProposeRawSetup(0, true);
};

}  // namespace pixtrel
