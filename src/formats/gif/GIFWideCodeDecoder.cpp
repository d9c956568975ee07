#include "formats/gif/GIFWideCodeDecoder.h"

#include "base/Exceptions.h"
#include "streams/ReadExact.h"
#include "streams/Streams.h"

namespace pixtrel::gif {

namespace {

constexpr int kMaxCodeWidth = 12;

}  // namespace

TGIFWideCodeDecoder::TGIFWideCodeDecoder(TSeekableStream& stream, int minCodeSize)
    : stream_(stream), minCodeSize_(minCodeSize), clearCode_(1 << minCodeSize), endCode_(clearCode_ + 1) {
  Restart();
}

void TGIFWideCodeDecoder::Restart() {
  width_ = minCodeSize_ + 1;
  nextEntry_ = endCode_ + 1;
  previous_ = -1;
}

int TGIFWideCodeDecoder::NextDataByte() {
  if (blockLeft_ == 0) {
    if (dataEnded_) return -1;
    uint8_t size = 0;
    ReadExact(stream_, &size, 1);
    if (size == 0) {  // the terminator: no more data for this image
      dataEnded_ = true;
      return -1;
    }
    blockLeft_ = size;
  }
  uint8_t value = 0;
  ReadExact(stream_, &value, 1);
  --blockLeft_;
  return value;
}

int TGIFWideCodeDecoder::ReadCode() {
  while (bitCount_ < width_) {
    const int value = NextDataByte();
    if (value < 0) RaiseErrorInBitmapData();  // the image needs more codes than its data hold
    bitBuffer_ |= static_cast<uint32_t>(value) << bitCount_;
    bitCount_ += 8;
  }
  const int code = static_cast<int>(bitBuffer_ & ((1u << width_) - 1));
  bitBuffer_ >>= width_;
  bitCount_ -= width_;
  return code;
}

int TGIFWideCodeDecoder::PushString(int code) {
  while (code > endCode_) {  // an entry of the table: its last pixel, then its prefix
    if (stackSize_ >= kTableSize) RaiseErrorInBitmapData();
    stack_[static_cast<size_t>(stackSize_++)] = static_cast<uint8_t>(suffix_[static_cast<size_t>(code)]);
    code = prefix_[static_cast<size_t>(code)];
  }
  // A single pixel: its index must fit the image's 8 bits.
  if (code > 255 || stackSize_ >= kTableSize) RaiseErrorInBitmapData();
  stack_[static_cast<size_t>(stackSize_++)] = static_cast<uint8_t>(code);
  return code;
}

void TGIFWideCodeDecoder::ReadLine(uint8_t* line, int32_t width) {
  for (int32_t x = 0; x < width; ++x) {
    while (stackSize_ == 0) {
      const int code = ReadCode();
      if (code == clearCode_) {
        Restart();
        continue;
      }
      if (code == endCode_) RaiseErrorInBitmapData();  // the data end before the image does
      int first;
      if (previous_ < 0) {
        if (code > endCode_) RaiseErrorInBitmapData();  // right after a clear only single pixels are known
        first = PushString(code);
      } else if (code < nextEntry_) {
        first = PushString(code);
      } else if (code == nextEntry_ && nextEntry_ < kTableSize) {
        // The entry this very code adds: the previous string and its own first pixel.
        stack_[static_cast<size_t>(stackSize_++)] = 0;  // placeholder for the last pixel
        first = PushString(previous_);
        stack_[0] = static_cast<uint8_t>(first);
      } else {
        RaiseErrorInBitmapData();
      }
      if (previous_ >= 0 && nextEntry_ < kTableSize) {
        prefix_[static_cast<size_t>(nextEntry_)] = static_cast<uint16_t>(previous_);
        suffix_[static_cast<size_t>(nextEntry_)] = static_cast<uint16_t>(first);
        ++nextEntry_;
        if (nextEntry_ == 1 << width_ && width_ < kMaxCodeWidth) ++width_;
      }
      previous_ = code;
    }
    line[x] = stack_[static_cast<size_t>(--stackSize_)];
  }
}

}  // namespace pixtrel::gif
