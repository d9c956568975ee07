#pragma once
// TIconList: the images of one icon or cursor file, with the file's reader and writer.
//
// The file: a 6-byte header (reserved, type 1 = icon or 2 = cursor, image count), a 16-byte
// directory entry per image (width, height, colour count, reserved, hot spot x and y, byte
// count, offset), then each image as a PNG stream or as a 40-byte bitmap header, a palette for
// 1 to 8 bits, colour rows and mask rows.
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/ico/IconImage.h"

namespace pixtrel {

class TSeekableStream;

enum class TIconKind : uint8_t { Other = 0, Icon = 1, Cursor = 2 };

// Exception "Image is too large for icon".
[[noreturn]] void RaiseImageTooLargeForIcon();

class TIconList {
public:
  // The largest side of a PNG image the reader decodes; larger ones are refused with
  // ELinearBitmap "Invalid bitmap size: W x H (...)" before anything is decoded.
  static constexpr int32_t kMaxPNGSide = 1024;

  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  TIconImage& Item(int32_t index) { return *items_.at(static_cast<size_t>(index)); }
  const TIconImage& Item(int32_t index) const { return *items_.at(static_cast<size_t>(index)); }

  void Clear() noexcept { items_.clear(); }
  // Appends a new image and returns it.
  TIconImage& Add(int32_t width, int32_t height, int32_t bitCount);

  // Reads the file from the stream's start. On a failure the images read before it stay in the
  // list. Failures: Exception "Size mismatch in icon %d" when a bitmap header disagrees with its
  // directory entry, "Unsupported pixel format (N)", ELinearBitmap "Invalid bitmap size: W x H
  // (...)" for a PNG image above kMaxPNGSide, the PNG reader's errors, EInOutError "Read less than expected"; all
  // images together must pass the load limits.
  void LoadFromStream(TSeekableStream& stream);
  // Writes the file; a kind other than icon or cursor raises EUnsupportedFileFormat "Unsupported file format".
  void SaveToStream(TSeekableStream& stream) const;

  TIconKind Kind = TIconKind::Other;

private:
  std::vector<std::unique_ptr<TIconImage>> items_;
};

}  // namespace pixtrel
