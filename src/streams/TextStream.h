#pragma once
// A buffered stream that reads and writes lines of text. Reading recognises line feeds, carriage
// returns and carriage return + line feed pairs: the first line decides which character ends a
// line and which one is dropped.
#include <string>
#include <string_view>

#include "streams/BufStream.h"

namespace pixtrel {

class TTextStream : public TBufferedStream {
public:
  // As TBufferedStream; a readable Next with read buffer size 0 gives a stream that cannot read.
  TTextStream(int32_t readBufferSize, int32_t writeBufferSize, TBaseStream& next);

  // Writes the characters of S; returns their count.
  int32_t WriteText(std::string_view s);
  // Writes S and LineEnd; counts a line; returns the bytes written.
  int32_t WriteLine(std::string_view s);
  // Reads the next line without its terminating character into S and returns its length.
  // Raises "Cannot read from stream" on a stream that cannot read, and
  // "Error reading from stream - Read less than expected" when no byte is left.
  int32_t ReadLine(std::string& s);

  int32_t LineCount() const noexcept { return lineCount_; }
  // The character that ends a line when reading; -1 until the first line decides it.
  int32_t LineEndChar() const noexcept { return lineEndChar_; }
  void SetLineEndChar(int32_t value) noexcept { lineEndChar_ = value; }
  // The character dropped when reading; -1 until the first line decides it.
  int32_t SkipChar() const noexcept { return skipChar_; }
  void SetSkipChar(int32_t value) noexcept { skipChar_ = value; }
  // Written after each line: carriage return + line feed on a writable stream.
  const std::string& LineEnd() const noexcept { return lineEnd_; }
  void SetLineEnd(std::string_view value);

private:
  // Appends the unread buffer up to the end of the line and consumes the terminator; true when
  // the line ended in the buffer, false when the buffer was used up first.
  bool TakeUntilLineEnd(std::string& s);
  // The same for the first line, whose first terminator decides LineEndChar and SkipChar.
  bool DecideLineEnd(std::string& s);

  int32_t lineCount_ = 0;
  int32_t lineEndChar_ = -1;
  int32_t skipChar_ = -1;
  std::string lineEnd_;
};

}  // namespace pixtrel
