/*
 * Reads the text lines of a HIPS header from its own buffered copy of the stream, then hands that
 * same buffered stream over for the samples. Header reads run inside a TExactTransferOff guard, so
 * the end of the file shows as a short read and is handled here. Samples turns exact transfer on
 * for what follows.
 */
#include "formats/hips/HIPSHeaderReader.h"

#include "base/Exceptions.h"
#include "base/QuotedFileText.h"
#include "base/TextFormat.h"

namespace pixtrel::hips {

namespace {
constexpr char kLineFeed = '\n';
}  // namespace

THIPSHeaderReader::THIPSHeaderReader(TBaseStream& stream) : stream_(TBufferedStream::kDefaultBufferSize, 0, stream) {}

std::string THIPSHeaderReader::ReadLine() {
  TExactTransferOff shortReadsAllowed(stream_);
  std::string line;
  char c = 0;
  for (;;) {
    if (stream_.Read(&c, 1) != 1) {
      // An empty read at the very start of a line means no line is left at all.
      if (line.empty()) RaiseReadLessThanExpected();
      return line;  // the last line of the stream needs no line feed
    }
    if (c == kLineFeed) return line;
    // Checked before appending, so a line holds at most kMaxLineLength bytes.
    if (line.size() == kMaxLineLength) RaiseUnsupportedBitmapFormat();
    line += c;
  }
}

void THIPSHeaderReader::SkipLines(int64_t count) {
  if (count > kMaxSkippedLines) RaiseUnsupportedBitmapFormat();
  // Example: asked for 10 lines with 3 left, it reads 3 and returns without error.
  for (int64_t i = 0; i < count && !stream_.EndOfStream(); ++i) ReadLine();
}

void THIPSHeaderReader::SkipBytes(int64_t count) {
  TExactTransferOff shortReadsAllowed(stream_);
  // A null target drops the bytes instead of copying them.
  stream_.CopyTo(nullptr, count);
}

TBufferedStream& THIPSHeaderReader::Samples() {
  stream_.SetExactTransfer(true);
  return stream_;
}

int64_t StrictInteger(const std::string& line) {
  int64_t value = 0;
  if (!TryStrToInt(line, value)) throw EConvertError("'" + QuoteFileText(line) + "' is not a valid integer value");
  return value;
}

}  // namespace pixtrel::hips
