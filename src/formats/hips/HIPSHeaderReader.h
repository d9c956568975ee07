#pragma once
// The text lines of a HIPS header, read from a buffered stream: lines end at line feeds and
// keep every other character. Header data comes from outside, so a line may hold at most
// kMaxLineLength bytes and a skipped block at most kMaxSkippedLines lines.
#include <cstdint>
#include <string>

#include "streams/BufStream.h"

namespace pixtrel::hips {

inline constexpr int32_t kMaxLineLength = 65536;
inline constexpr int64_t kMaxSkippedLines = 65536;

class THIPSHeaderReader {
public:
  // Reads Stream through a 65536-byte read buffer.
  explicit THIPSHeaderReader(TBaseStream& stream);

  // The next line without its line feed. EInOutError "Read less than expected" at the end of
  // the stream; ELinearBitmap "Unsupported bitmap format" for a line above the length cap.
  std::string ReadLine();
  // Skips up to Count lines, stopping quietly at the end of the stream (the samples that must
  // follow then report the short file). Counts above the cap are refused like long lines.
  void SkipLines(int64_t count);
  // Drops up to Count bytes, stopping at the end of the stream.
  void SkipBytes(int64_t count);
  // The stream the samples are read from, positioned after the header, with exact transfer on.
  TBufferedStream& Samples();

private:
  TBufferedStream stream_;
};

// The whole-text integer value of Line, or EConvertError "'Line' is not a valid integer value".
int64_t StrictInteger(const std::string& line);

}  // namespace pixtrel::hips
