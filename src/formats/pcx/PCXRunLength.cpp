/*
 * Encodes and decodes the PCX run-length code. Encoding works one plane row at a time and collects
 * equal samples into runs of at most 63. Decoding writes each run's bytes into the interleaved
 * image buffer, stepping through the planes of each row.
 */
#include "formats/pcx/PCXRunLength.h"

#include "base/Exceptions.h"
#include "formats/pcx/PCXByteSource.h"

namespace pixtrel::pcx {

namespace {

constexpr uint8_t kCountFlag = 0xC0;
constexpr int32_t kLongestRun = 63;

void EmitRun(uint8_t value, int32_t count, std::vector<uint8_t>& out) {
  // Example: a single 200 becomes 0xC1, 200, and a run of 70 fives becomes 0xFF, 5 followed by
  // 0xC7, 5.
  if (count == 1 && value < kCountFlag) {
    out.push_back(value);
    return;
  }
  out.push_back(static_cast<uint8_t>(kCountFlag + count));
  out.push_back(value);
}

// Where the samples of the three planes go in a Bgr24 row: red first, then green, then blue.
constexpr int kPlaneOffset[3] = {2, 1, 0};

}  // namespace

void EncodePlaneRow(const uint8_t* samples, int32_t count, int32_t stride, std::vector<uint8_t>& out) {
  if (count <= 0) return;
  uint8_t current = samples[0];
  // The run starts at 0 because the first sample equals current, which makes it 1.
  int32_t run = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t sample = samples[static_cast<int64_t>(i) * stride];
    if (sample != current || run == kLongestRun) {
      EmitRun(current, run, out);
      current = sample;
      run = 1;
    } else {
      ++run;
    }
  }
  EmitRun(current, run, out);
}

void DecodePlanes(TPCXByteSource& source, uint8_t* buffer, int64_t size, int planes, int32_t planeWidth,
                  const std::function<void(int64_t)>& rowDone) {
  const int64_t rowBytes = int64_t{planeWidth} * planes;
  int64_t rowStart = 0;
  int plane = 0;
  // Example with width 2 and three planes: red goes to offsets 2 and 5, green to 1 and 4, blue to
  // 0 and 3, and the next row then starts at offset 6.
  int64_t position = planes == 1 ? 0 : kPlaneOffset[0];
  int32_t inPlaneRow = 0;
  while (position < size) {
    uint8_t value = source.Next();
    int32_t count = 1;
    if ((value & kCountFlag) == kCountFlag) {
      count = value & kLongestRun;
      if (count == 0) count = 1;
      value = source.Next();
    }
    for (int32_t i = 0; i < count; ++i) {
      if (position >= size) RaiseErrorInBitmapData();
      buffer[position] = value;
      position += planes;
      // With one plane the position simply runs on across row ends.
      if (planes == 1 || ++inPlaneRow < planeWidth) continue;
      inPlaneRow = 0;
      if (++plane == planes) {
        plane = 0;
        rowStart += rowBytes;
        if (rowDone) rowDone(rowStart);
      }
      position = rowStart + kPlaneOffset[plane];
    }
  }
}

}  // namespace pixtrel::pcx
