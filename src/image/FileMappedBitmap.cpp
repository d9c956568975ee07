/*
 * Keeps a TFileMappedBitmap's pixels in one of three places: a heap block, a mapped file viewed
 * whole (pixels_ then borrows that view), or a mapped file viewed through a sliding window
 * (pixels_ is then empty and rows are mapped on demand). mapped_, wholeView_ and pixels_ must
 * agree; IsFileBacked checks this, and DropStaleMapping discards the file once a base-class
 * operation has installed its own buffer. SetStorage sends each request to MoveToMemory, to
 * MoveToFile, or to a remapping of the current file. Each override either works row by row through
 * Row() or maps the file whole via PrepareFlatAccess before it delegates, and then drops a stale
 * mapping.
 */
#include "image/FileMappedBitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

constexpr int64_t kDefaultWindowBytes = 0x4000000;  // 64 MiB

}  // namespace

// Releases this class's mapping and then the base storage.
TFileMappedBitmap::~TFileMappedBitmap() { TFileMappedBitmap::Release(); }

// --- State -------------------------------------------------------------------------------------

bool TFileMappedBitmap::IsFileBacked() const noexcept {
  // In whole-view mode, the bitmap counts as file-backed only while the buffer is the file's view;
  // in windowed mode, only while the buffer is null.
  if (!mapped_ || !HasImage()) return false;
  // A base operation that installed a heap buffer has made the mapping stale.
  return wholeView_ ? Pixels() != nullptr && Pixels() == mapped_->View() : Pixels() == nullptr;
}

void TFileMappedBitmap::DropStaleMapping() noexcept {
  if (mapped_ && !IsFileBacked()) {
    mapped_.reset();
    // Resetting to true keeps IsWindowed false and leaves the state as it is for a heap bitmap.
    wholeView_ = true;
  }
}

int64_t TFileMappedBitmap::ViewWindowSize() const noexcept {
  const int64_t window = windowBytes_ > 0 ? windowBytes_ : kDefaultWindowBytes;
  const int64_t line = BytesPerLine();
  // With a 4096-byte window and 1024-byte rows, this gives 4097, which is over the window, so the
  // result is 3073 (3 rows plus 1). With 3000-byte rows, the result is 3001, because a view holds
  // at least one row.
  int64_t n = window - window % line + 1;  // whole rows plus one byte
  if (n > window) n -= line;
  if (n < line) n += line;
  return n;
}

// --- Rows --------------------------------------------------------------------------------------

uint8_t* TFileMappedBitmap::MapRowsFrom(int64_t offset, int64_t minimumLength) {
  // The view covers at least the rows asked for and at least one window, but stops at the file's
  // end, which is TotalSize + 1.
  const int64_t length = std::min(std::max(minimumLength, ViewWindowSize()), mapped_->FileSize() - offset);
  return mapped_->MapView(length, offset);
}

uint8_t* TFileMappedBitmap::Row(int32_t y) {
  if (!IsWindowed()) return RowAddress(y);
  const int64_t offset = int64_t{y} * BytesPerLine();
  // AddressOf gives the row when the current view already covers it; otherwise a new view is
  // mapped starting at that row.
  if (uint8_t* row = mapped_->AddressOf(offset, BytesPerLine())) return row;
  return MapRowsFrom(offset, BytesPerLine());
}

uint8_t* TFileMappedBitmap::EnsureRows(int32_t first, int32_t count) {
  if (!IsWindowed()) return RowAddress(first);
  const int64_t offset = int64_t{first} * BytesPerLine();
  const int64_t length = int64_t{count} * BytesPerLine();
  if (uint8_t* rows = mapped_->AddressOf(offset, length)) return rows;
  // Asks for one byte beyond the rows, as ViewWindowSize does.
  return MapRowsFrom(offset, length + 1);
}

void TFileMappedBitmap::MapWhole() {
  // A whole-file view is limited to kMaxBitmapBytes.
  if (TotalSize() > kMaxBitmapBytes) RaiseOutOfMemory();
  // The block only borrows the view; the file stays owned by mapped_.
  pixels_ = BorrowedBlock(mapped_->MapView(TotalSize() + 1, 0));
  wholeView_ = true;
}

void TFileMappedBitmap::PrepareFlatAccess() const {
  // Pixel loops of the base class need one flat buffer: map the whole file for them.
  if (IsWindowed()) const_cast<TFileMappedBitmap*>(this)->MapWhole();
}

// --- Storage -----------------------------------------------------------------------------------

void TFileMappedBitmap::SetImageGeometry(int32_t width, int32_t height, TPixelFormat format) {
  // Only records the geometry; no pixel storage exists until SetStorage runs.
  Release();
  if (!IsImageFormat(format)) RaiseUnsupportedPixelFormat();
  if (width < 1 || height < 1) RaiseInvalidBitmapSize();
  const int64_t line = int64_t{width} * PixelSizeOf(format);
  // The row length must fit the int32 bytesPerLine_.
  if (line > INT32_MAX) RaiseOutOfMemory();
  const int64_t total = line * height;
  width_ = width;
  height_ = height;
  pixelFormat_ = format;
  pixelSize_ = PixelSizeOf(format);
  bytesPerLine_ = static_cast<int32_t>(line);
  // For example, 40000 Bgr24 pixels by 20000 rows is 2.4e9 bytes, so size_ becomes -1.
  size_ = total <= INT32_MAX ? static_cast<int32_t>(total) : -1;
  hasImage_ = true;
  if (format == TPixelFormat::Indexed8) EnsurePalette();
}

void TFileMappedBitmap::AllocateIn(int32_t width, int32_t height, bool wholeView, TPixelStorage storage,
                                   TPixelFormat format) {
  // With the same geometry, the image is only moved; keepContent is false, so its pixels are not
  // carried over.
  if (HasImage() && width == Width() && height == Height() && format == PixelFormat()) {
    SetStorage(false, storage, wholeView);
    return;
  }
  SetImageGeometry(width, height, format);
  try {
    SetStorage(false, storage, wholeView);
  } catch (...) {
    // A failure to create storage leaves the bitmap released, not with a geometry but no pixels.
    Release();
    throw;
  }
}

void TFileMappedBitmap::SetStorage(bool keepContent, TPixelStorage storage, bool wholeView) {
  if (storage == TPixelStorage::Memory) {
    MoveToMemory();
    return;
  }
  // A heap bitmap, or one with a stale mapping, gets a new file.
  if (!IsFileBacked()) {
    MoveToFile(keepContent, storage, wholeView);
  } else if (wholeView != wholeView_) {
    if (wholeView) {
      MapWhole();
    } else {
      // The borrowed pointer is dropped before the view is unmapped, so the block never points at
      // an unmapped view.
      pixels_.reset();
      mapped_->Unmap();
      wholeView_ = false;
    }
  } else if (!wholeView_) {
    // Already windowed: only the current view is unmapped, and the next Row() maps again.
    mapped_->Unmap();
  }
}

void TFileMappedBitmap::MoveToMemory() {
  if (TotalSize() > kMaxBitmapBytes) RaiseOutOfMemory();
  if (IsFileBacked()) {
    TAlignedBlock block = AllocateBlock(static_cast<size_t>(TotalSize()) + 1);
    const size_t line = static_cast<size_t>(BytesPerLine());
    // Copies through Row(), which also works on a windowed file; mapped_ must live until the copy
    // ends.
    for (int32_t y = 0; y < Height(); ++y) std::memcpy(block.get() + y * line, Row(y), line);
    pixels_ = std::move(block);
    mapped_.reset();
  } else {
    DropStaleMapping();
    // A heap bitmap with an image but no block gets a fresh one, one byte larger than the image,
    // like the backing files.
    if (HasImage() && Pixels() == nullptr) pixels_ = AllocateBlock(static_cast<size_t>(TotalSize()) + 1);
  }
  wholeView_ = true;
}

std::unique_ptr<TMemoryMappedFile> TFileMappedBitmap::CreateBackingFile(TPixelStorage storage, bool wholeView) const {
  // The file is one byte larger than the image.
  const int64_t fileSize = TotalSize() + 1;
  if (storage != TPixelStorage::PagingFile) return TMemoryMappedFile::CreateInTemporaryFile(fileSize, wholeView);
  // Only paging-file storage is limited to kMaxBitmapBytes here.
  if (TotalSize() > kMaxBitmapBytes) RaiseOutOfMemory();
  return TMemoryMappedFile::CreateInPagingFile(fileSize, wholeView);
}

void TFileMappedBitmap::MoveToFile(bool keepContent, TPixelStorage storage, bool wholeView) {
  DropStaleMapping();
  if (!HasImage()) {
    pixels_.reset();
    return;
  }
  // The file comes first: when it cannot be made, the bitmap still owns its heap block.
  std::unique_ptr<TMemoryMappedFile> mapped = CreateBackingFile(storage, wholeView);
  // Without keepContent, the new file's content is whatever CreateBackingFile gives it.
  if (keepContent && pixels_) CopyHeapInto(*mapped, wholeView);
  pixels_.reset();
  mapped_ = std::move(mapped);
  storage_ = storage;
  wholeView_ = wholeView;
  if (wholeView) pixels_ = BorrowedBlock(mapped_->View());
}

void TFileMappedBitmap::CopyHeapInto(TMemoryMappedFile& mapped, bool wholeView) const {
  if (wholeView) {
    std::memcpy(mapped.View(), pixels_.get(), static_cast<size_t>(TotalSize()));
    return;
  }
  // Row by row through a sliding view; afterwards no view stays mapped.
  const int64_t line = BytesPerLine();
  const int64_t window = ViewWindowSize();
  for (int32_t y = 0; y < Height(); ++y) {
    // Line is int64, so the offset cannot wrap for rows beyond 2^31 bytes.
    const int64_t offset = y * line;
    uint8_t* row = mapped.AddressOf(offset, line);
    // The view is clipped to the file's end.
    if (row == nullptr) row = mapped.MapView(std::min(window, mapped.FileSize() - offset), offset);
    std::memcpy(row, pixels_.get() + offset, static_cast<size_t>(line));
  }
  mapped.Unmap();
}

// --- Overrides of the base operations ----------------------------------------------------------

void TFileMappedBitmap::Assign(const TAssignObject& source) {
  const auto* bitmap = dynamic_cast<const TLinearBitmap*>(&source);
  if (bitmap != nullptr && bitmap != this && HasImage() && bitmap->HasImage() && bitmap->Width() == Width() &&
      bitmap->Height() == Height() && bitmap->PixelFormat() == PixelFormat()) {
    const size_t line = static_cast<size_t>(BytesPerLine());
    std::vector<uint8_t> row(line);
    for (int32_t y = 0; y < Height(); ++y) {  // through a copy: both may slide their views
      std::memcpy(row.data(), bitmap->Row(y), line);
      std::memcpy(Row(y), row.data(), line);
    }
    // A source without a palette contributes kGrayPalette.
    if (PixelFormat() == TPixelFormat::Indexed8)
      std::copy_n(bitmap->Palette() ? bitmap->Palette() : kGrayPalette.data(), kPaletteEntryCount, Palette());
    return;
  }
  TLinearBitmap::Assign(source);
  // The base Assign may have replaced the buffer, so a mapping that no longer backs the pixels is
  // dropped.
  DropStaleMapping();
}

void TFileMappedBitmap::ConvertTo(TPixelFormat format) {
  // Returning here avoids mapping a windowed file whole for nothing.
  if (!HasImage() || format == PixelFormat()) return;
  PrepareFlatAccess();
  TLinearBitmap::ConvertTo(format);
  DropStaleMapping();
}

void TFileMappedBitmap::Allocate(int32_t width, int32_t height, TPixelFormat format, int32_t bytesPerLine) {
  TLinearBitmap::Allocate(width, height, format, bytesPerLine);
  // The base Allocate installs its own buffer, which makes any previous mapping stale.
  DropStaleMapping();
}

void TFileMappedBitmap::Release() {
  // The mapping goes first, so the base Release never deals with a borrowed view.
  mapped_.reset();
  wholeView_ = true;
  TLinearBitmap::Release();
}

void TFileMappedBitmap::Fill(uint8_t value) {
  if (!IsWindowed()) {
    TLinearBitmap::Fill(value);
    return;
  }
  // Fills row by row, because a windowed bitmap has no flat buffer.
  for (int32_t y = 0; y < Height(); ++y) std::memset(Row(y), value, static_cast<size_t>(BytesPerLine()));
}

void TFileMappedBitmap::MoveFrom(TLinearBitmap& source) {
  TLinearBitmap::MoveFrom(source);
  DropStaleMapping();
}

void TFileMappedBitmap::PlaceImage(const TLinearBitmap& source, int32_t x, int32_t y, int32_t maxWidth,
                                   int32_t maxHeight) {
  // Formats must match; nothing is converted.
  if (source.PixelFormat() != PixelFormat()) RaiseUnsupportedPixelFormat();
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + std::min(source.Width(), maxWidth), Width());
  const int64_t bottom = std::min<int64_t>(int64_t{y} + std::min(source.Height(), maxHeight), Height());
  // Clips to this bitmap; for example, x = -10 with a source 50 wide and a target 30 wide gives
  // left 0, right 30 and SourceX 10.
  if (left >= right || top >= bottom) return;
  const int64_t sourceX = std::max<int64_t>(0, -int64_t{x});
  const int64_t sourceY = std::max<int64_t>(0, -int64_t{y});
  const size_t bytes = static_cast<size_t>((right - left) * PixelSize());
  std::vector<uint8_t> row(bytes);
  for (int64_t target = top; target < bottom; ++target) {
    // Through a copy: the source may be this bitmap, whose view moves between the two rows.
    const uint8_t* from = source.Row(static_cast<int32_t>(sourceY + target - top)) + sourceX * PixelSize();
    std::memcpy(row.data(), from, bytes);
    std::memcpy(Row(static_cast<int32_t>(target)) + left * PixelSize(), row.data(), bytes);
  }
}

}  // namespace pixtrel
