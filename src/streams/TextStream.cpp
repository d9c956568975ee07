#include "streams/TextStream.h"

#include <algorithm>
#include <cstring>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

constexpr int32_t kLineFeed = 10;
constexpr int32_t kCarriageReturn = 13;

// Index of the first Char in [from, to), or `to` when there is none (or Char is -1).
int32_t Find(const uint8_t* data, int32_t from, int32_t to, int32_t ch) {
  if (ch < 0) return to;
  const void* hit = std::memchr(data + from, ch, to - from);
  return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - data) : to;
}

}  // namespace

TTextStream::TTextStream(int32_t readBufferSize, int32_t writeBufferSize, TBaseStream& next)
    : TBufferedStream(readBufferSize, writeBufferSize, next) {
  if (CanRead() && readBufferSize == 0) SetCanRead(false);
  if (CanWrite()) lineEnd_ = "\r\n";
}

void TTextStream::SetLineEnd(std::string_view value) { lineEnd_ = value.substr(0, 2); }

int32_t TTextStream::WriteText(std::string_view s) { return Write(s.data(), static_cast<int32_t>(s.size())); }

int32_t TTextStream::WriteLine(std::string_view s) {
  const int32_t written = WriteText(s) + WriteText(lineEnd_);
  ++lineCount_;
  return written;
}

bool TTextStream::DecideLineEnd(std::string& s) {
  const uint8_t* data = readBuffer_.get();
  const int32_t lf = Find(data, readPos_, readCount_, kLineFeed);
  const int32_t cr = Find(data, readPos_, readCount_, kCarriageReturn);
  const int32_t end = std::min(lf, cr);
  s.append(reinterpret_cast<const char*>(data + readPos_), end - readPos_);
  readPos_ = end;
  if (end == readCount_) return false;  // neither yet: the search goes on after a refill
  // The first line's terminator decides for the rest of the stream; its partner is dropped.
  const bool lineFeedFirst = lf < cr;
  lineEndChar_ = lineFeedFirst ? kLineFeed : kCarriageReturn;
  if (skipChar_ == -1) skipChar_ = lineFeedFirst ? kCarriageReturn : kLineFeed;
  ++readPos_;
  return true;
}

bool TTextStream::TakeUntilLineEnd(std::string& s) {
  if (lineEndChar_ == -1) return DecideLineEnd(s);
  const uint8_t* data = readBuffer_.get();
  while (readPos_ < readCount_) {
    const int32_t end = Find(data, readPos_, readCount_, lineEndChar_);
    const int32_t skip = Find(data, readPos_, end, skipChar_);
    s.append(reinterpret_cast<const char*>(data + readPos_), skip - readPos_);
    readPos_ = skip;
    if (skip < end) {  // the dropped character comes first: leave it out and go on
      ++readPos_;
      continue;
    }
    if (end == readCount_) return false;
    readPos_ = end + 1;
    return true;
  }
  return false;
}

int32_t TTextStream::ReadLine(std::string& s) {
  if (!CanRead()) RaiseCannotReadFromStream();
  s.clear();
  bool consumedAny = false;
  for (;;) {
    if (readPos_ >= readCount_) {
      if (RefillReadBuffer() == 0) {
        if (!consumedAny) RaiseStreamReadError("Read less than expected");
        break;  // an unterminated last line ends with the data
      }
    }
    consumedAny = true;
    if (TakeUntilLineEnd(s)) break;
  }
  ++lineCount_;
  return static_cast<int32_t>(s.size());
}

}  // namespace pixtrel
