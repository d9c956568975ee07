/*
 * Sizing, clearing, buffer transfer and file dispatch for all maps. SetSize validates through
 * CheckMapSize and MapBytesExceed before it touches the buffer, and the file methods set
 * FileFormat before handing over to the stream base.
 */
#include "maps/BaseFloatMap.h"

#include <cstring>

#include "base/Exceptions.h"
#include "maps/MapFileFormat.h"

namespace pixtrel {

bool MapBytesExceed(int64_t width, int64_t height, int32_t elementSize, int64_t limit) noexcept {
  // A height of 0 returns here, before it is used as a divisor below.
  if (width == 0 || height == 0) return false;
  // The limit is divided, not the sizes multiplied: for a limit of 2e9, 16-byte elements and
  // height 10000 the bound is 12500, so only width 12501 and up exceed it.
  return width > limit / elementSize / height;  // width * height * elementSize > limit
}

void CheckMapSize(int64_t width, int64_t height, int32_t elementSize) {
  if (width < 0 || height < 0) RaiseInvalidBitmapSize();
  if (MapBytesExceed(width, height, elementSize, kMaxMapBytes)) RaiseOutOfMemory();
}

void TBaseFloatMap::SetSize(int32_t width, int32_t height) {
  if (width == width_ && height == height_) return;
  CheckMapSize(width, height, ElementSize());
  Clear();
  // A zero side leaves the map 0 x 0 after Clear, so SetSize(0, 5) still reports Height 0.
  if (width == 0 || height == 0) return;
  // The check above keeps bytes within kMaxMapBytes, which fits int32, so the narrowed fields
  // below cannot overflow.
  const int64_t bytes = static_cast<int64_t>(width) * height * ElementSize();
  buffer_ = AllocateBlock(static_cast<size_t>(bytes));  // on failure the map stays empty
  width_ = width;
  height_ = height;
  count_ = width * height;
  size_ = static_cast<int32_t>(bytes);
  bytesPerLine_ = width * ElementSize();
}

void TBaseFloatMap::SaveToFile(const std::string& fileName) {
  const uint8_t format = MapFormatForSaving(fileName);
  if (format == kMapFormatMatlab) RaiseUnsupportedFileFormat();
  if (format == kMapFormatText && !FitsTextFormat())
    throw EUnsupportedFileFormat("Unsupported file format for complex data");
  // This is set only after both refusals, so a refused save keeps the previous FileFormat.
  SetFileFormat(format);
  TStreamClass::SaveToFile(fileName);
}

void TBaseFloatMap::LoadFromFile(const std::string& fileName) {
  SetFileFormat(MapFormatForLoading(fileName));
  TStreamClass::LoadFromFile(fileName);
}

void TBaseFloatMap::Clear() {
  buffer_.reset();
  width_ = height_ = count_ = size_ = bytesPerLine_ = 0;
}

void TBaseFloatMap::ClearElements() {
  // An empty map has no buffer, so memset is skipped.
  if (size_ > 0) std::memset(buffer_.get(), 0, static_cast<size_t>(size_));
}

void TBaseFloatMap::TakeBufferFrom(TBaseFloatMap& other) noexcept {
  // Without this check, moving the map's own buffer and then zeroing Other's fields would leave
  // this map sized 0.
  if (&other == this) return;
  buffer_ = std::move(other.buffer_);
  width_ = other.width_;
  height_ = other.height_;
  count_ = other.count_;
  size_ = other.size_;
  bytesPerLine_ = other.bytesPerLine_;
  other.width_ = other.height_ = other.count_ = other.size_ = other.bytesPerLine_ = 0;
}

}  // namespace pixtrel
