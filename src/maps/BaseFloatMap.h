#pragma once
// TBaseFloatMap: the common part of the numeric maps (doubles, complex pairs). A map is a
// Width x Height grid of fixed-size elements, element (x, y) at number x + y * Width, rows packed,
// row 0 at the top like the linear bitmap. The map owns one uncleared buffer.
#include <cstdint>

#include "image/MemUtils.h"
#include "streams/StreamClass.h"

namespace pixtrel {

// Largest element buffer a map may have, in bytes; beyond it sizing raises "Out of memory".
constexpr int64_t kMaxMapBytes = 2000000000;

// File format of the next stream save or load.
enum TMapFileFormat : uint8_t { kMapFormatOwn = 0, kMapFormatMatlab = 1, kMapFormatText = 2 };

class TBaseFloatMap : public TStreamClass {
public:
  ~TBaseFloatMap() override = default;

  int32_t Width() const noexcept { return width_; }
  int32_t Height() const noexcept { return height_; }
  int32_t Count() const noexcept { return count_; }
  int32_t Size() const noexcept { return size_; }
  int32_t BytesPerLine() const noexcept { return bytesPerLine_; }
  bool Empty() const noexcept { return count_ == 0; }
  virtual int32_t ElementSize() const noexcept = 0;

  uint8_t FileFormat() const noexcept { return fileFormat_; }
  void SetFileFormat(uint8_t format) noexcept { fileFormat_ = format; }

  // Nothing when the size is unchanged. Otherwise checks the size first (a negative width or
  // height raises "Invalid bitmap size", more than kMaxMapBytes raises "Out of memory"; the map
  // is unchanged then), frees the old buffer and allocates an uncleared one. A width or height
  // of 0 gives the empty map. If the allocation fails the map is empty and the error passes on.
  void SetSize(int32_t width, int32_t height);
  // Frees the buffer and zeroes the size fields; FileFormat keeps its value.
  virtual void Clear();
  // Sets every element to zero.
  void ClearElements();

  // Choose FileFormat from the extension (MapFileFormat.h) and save or load through a buffered
  // file. Saving refuses, before the file is touched, extensions other than MAP and TXT ("Unsupported
  // file format") and text for data that is not real ("Unsupported file format for complex data").
  void SaveToFile(const std::string& fileName) override;
  void LoadFromFile(const std::string& fileName) override;

protected:
  // Whether the text format can hold this map (complex maps: only when real).
  virtual bool FitsTextFormat() const { return true; }
  TBaseFloatMap() = default;
  uint8_t* Bytes() noexcept { return buffer_.get(); }
  const uint8_t* Bytes() const noexcept { return buffer_.get(); }
  // Takes over Other's buffer and size fields (same element size); Other ends empty.
  void TakeBufferFrom(TBaseFloatMap& other) noexcept;
  // Installs a buffer of this map's current size (column passes build a new one).
  void ReplaceBuffer(TAlignedBlock buffer) noexcept { buffer_ = std::move(buffer); }

private:
  TAlignedBlock buffer_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t count_ = 0;
  int32_t size_ = 0;
  int32_t bytesPerLine_ = 0;
  uint8_t fileFormat_ = kMapFormatOwn;
};

// True when Width x Height elements of ElementSize bytes (all >= 0) are more than Limit bytes;
// never overflows, whatever the sizes.
bool MapBytesExceed(int64_t width, int64_t height, int32_t elementSize, int64_t limit) noexcept;

// Raises "Out of memory" when Width x Height elements of ElementSize bytes exceed kMaxMapBytes
// and "Invalid bitmap size" for a negative width or height.
void CheckMapSize(int64_t width, int64_t height, int32_t elementSize);

}  // namespace pixtrel
