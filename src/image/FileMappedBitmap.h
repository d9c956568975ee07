#pragma once
// TFileMappedBitmap: a linear bitmap whose pixels can live in heap memory, in an anonymous
// memory file ("paging file") or in an unnamed temporary file. A file-backed bitmap is mapped
// either whole (Pixels() is then one flat buffer, as for any bitmap) or through one sliding
// view of about 64 MiB ("windowed"), so an image of any size costs little address space.
//
// Windowed bitmaps: rows are reached only through Row(), PixelAddress() and EnsureRows(); a
// pointer they return is valid until the next call of any of them (the view may move).
// Pixels() is null. Base operations that walk the flat buffer (FillColor, ResizeCanvas,
// IsGrayScale, AssignPlanes, pixel get/set, ConvertTo) first map the bitmap whole, or raise
// ELinearBitmap "Out of memory" when it is larger than kMaxBitmapBytes. Size() is -1 when the
// image has more than 2^31 - 1 bytes; TotalSize() always holds the 64-bit size.
//
// Rows are always packed; only Indexed8, Gray16, Bgr24 and Bgrx32 are allowed.
#include <cstdint>
#include <memory>

#include "image/LinearBitmap.h"
#include "image/MemoryMappedFile.h"

namespace pixtrel {

enum class TPixelStorage : int {
  Memory = 0,         // heap block
  PagingFile = 1,     // anonymous memory file (memfd)
  TemporaryFile = 2,  // unnamed temporary file on disk
};

class TFileMappedBitmap : public TLinearBitmap {
public:
  TFileMappedBitmap() = default;
  ~TFileMappedBitmap() override;
  const char* ClassName() const noexcept override { return "TFileMappedBitmap"; }

  // Same width, height and format: rows are copied through Row() of both (a windowed
  // destination keeps its storage); otherwise the base Assign (reallocation in memory).
  void Assign(const TAssignObject& source) override;
  uint8_t* Row(int32_t y) override;
  using TLinearBitmap::Row;
  void ConvertTo(TPixelFormat format) override;
  void Allocate(int32_t width, int32_t height, TPixelFormat format, int32_t bytesPerLine = 0) override;
  void Release() override;
  void Fill(uint8_t value) override;
  void MoveFrom(TLinearBitmap& source) override;
  void PlaceImage(const TLinearBitmap& source, int32_t x, int32_t y, int32_t maxWidth = INT32_MAX,
                  int32_t maxHeight = INT32_MAX) override;

  // Allocates Width x Height in Format directly in Storage. An image of exactly that size and
  // format is kept and only moved (its content is not kept).
  void AllocateIn(int32_t width, int32_t height, bool wholeView, TPixelStorage storage, TPixelFormat format);
  // Moves the pixels between storages or changes the access mode (see the .cpp for the rules).
  void SetStorage(bool keepContent, TPixelStorage storage, bool wholeView);

  bool IsFileBacked() const noexcept;
  bool IsWindowed() const noexcept { return IsFileBacked() && !wholeView_; }
  TPixelStorage Storage() const noexcept { return IsFileBacked() ? storage_ : TPixelStorage::Memory; }
  int64_t TotalSize() const noexcept { return int64_t{Height()} * BytesPerLine(); }

  // Makes rows First..First+Count-1 addressable in one view; returns the address of row First.
  uint8_t* EnsureRows(int32_t first, int32_t count);
  // Row(Y) + X * PixelSize; works in windowed mode (hides the base's flat-buffer version).
  uint8_t* PixelAddress(int32_t x, int32_t y) { return Row(y) + int64_t{x} * PixelSize(); }

  // Preferred view size in bytes; 0 means 64 MiB.
  int32_t WindowBytes() const noexcept { return windowBytes_; }
  void SetWindowBytes(int32_t bytes) noexcept { windowBytes_ = bytes; }
  // Bytes of one view in windowed mode: whole rows plus one byte, within WindowBytes when a
  // row fits.
  int64_t ViewWindowSize() const noexcept;

protected:
  void PrepareFlatAccess() const override;

private:
  void DropStaleMapping() noexcept;
  void SetImageGeometry(int32_t width, int32_t height, TPixelFormat format);
  void MoveToMemory();
  void MoveToFile(bool keepContent, TPixelStorage storage, bool wholeView);
  std::unique_ptr<TMemoryMappedFile> CreateBackingFile(TPixelStorage storage, bool wholeView) const;
  // Copies the heap block into a new backing file before the bitmap switches over to it.
  void CopyHeapInto(TMemoryMappedFile& mapped, bool wholeView) const;
  void MapWhole();
  uint8_t* MapRowsFrom(int64_t offset, int64_t minimumLength);

  std::unique_ptr<TMemoryMappedFile> mapped_;
  TPixelStorage storage_ = TPixelStorage::Memory;
  bool wholeView_ = true;
  int32_t windowBytes_ = 0;
};

}  // namespace pixtrel
