#include "app/document/UndoItem.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "app/document/MemoryGauge.h"
#include "app/operations/catalogue/OperationCatalogue.h"

namespace pixtrel {

namespace {

void CopyPalette(const TLinearBitmap& from, TLinearBitmap& to) {
  if (from.Palette() != nullptr && to.Palette() != nullptr)
    std::copy_n(from.Palette(), kPaletteEntryCount, to.Palette());
}

bool SameGeometry(const TLinearBitmap& a, const TLinearBitmap& b) {
  return a.HasImage() && b.HasImage() && a.Width() == b.Width() && a.Height() == b.Height() &&
         a.PixelFormat() == b.PixelFormat() && a.IsPacked() && b.IsPacked();
}

// Copies Source's pixels and palette into Target, which has Source's geometry (rows may be
// reached through views: row by row unless both are flat).
void CopyPixels(const TLinearBitmap& source, TLinearBitmap& target) {
  const size_t line = static_cast<size_t>(source.Width()) * source.PixelSize();
  if (source.Pixels() != nullptr && target.Pixels() != nullptr && source.BytesPerLine() == target.BytesPerLine()) {
    std::memcpy(target.Pixels(), source.Pixels(), static_cast<size_t>(source.Height()) * source.BytesPerLine());
  } else {
    for (int32_t y = 0; y < source.Height(); ++y) std::memcpy(target.Row(y), source.Row(y), line);
  }
  CopyPalette(source, target);
}

// A new windowed file-backed copy of Bitmap, with no view left mapped.
std::unique_ptr<TFileMappedBitmap> FileCopyOf(const TLinearBitmap& bitmap) {
  auto file = std::make_unique<TFileMappedBitmap>();
  file->AllocateIn(bitmap.Width(), bitmap.Height(), false, TPixelStorage::TemporaryFile, bitmap.PixelFormat());
  file->Assign(bitmap);
  file->SetStorage(true, TPixelStorage::TemporaryFile, false);
  return file;
}

}  // namespace

const TLinearBitmap& TUndoItem::Image() const {
  if (file_) return *file_;
  return memory_;
}

void TUndoItem::Store(std::string_view name, const TLinearBitmap& bitmap, uint8_t kind, const TMemoryGauge& gauge,
                      TLinearBitmap spare) {
  std::unique_ptr<TFileMappedBitmap> file;
  TLinearBitmap memory;
  if (bitmap.HasImage()) {
    const int64_t size = int64_t{bitmap.Height()} * bitmap.Width() * bitmap.PixelSize();
    if (gauge.FreeMemory() < 2 * size) {
      file = FileCopyOf(bitmap);  // a copy in memory would need a second image's worth
    } else if (SameGeometry(spare, bitmap)) {
      memory.MoveFrom(spare);
      CopyPixels(bitmap, memory);
    } else {
      memory = bitmap;
    }
  }
  name_ = UndoName(name);
  kind_ = kind;
  memory_.MoveFrom(memory);
  file_ = std::move(file);
}

void TUndoItem::TakeOver(std::string_view name, TLinearBitmap& bitmap, uint8_t kind) {
  TLinearBitmap memory;
  if (typeid(bitmap) == typeid(TLinearBitmap))
    memory.MoveFrom(bitmap);  // the buffer changes hands, no pixel is copied
  else
    memory.Assign(bitmap);
  name_ = UndoName(name);
  kind_ = kind;
  memory_.MoveFrom(memory);
  file_.reset();
}

void TUndoItem::SwapOut() {
  if (file_ || !memory_.HasImage()) return;
  file_ = FileCopyOf(memory_);  // built aside: a failure leaves the snapshot in memory
  memory_.Release();
}

void TUndoItem::MapWhole() {
  if (file_ && file_->IsWindowed()) file_->SetStorage(true, TPixelStorage::TemporaryFile, true);
}

TLinearBitmap TUndoItem::Restored() const {
  const TLinearBitmap& image = Image();
  TLinearBitmap copy;
  if (!image.HasImage()) return copy;
  copy.Allocate(image.Width(), image.Height(), image.PixelFormat());
  CopyPixels(image, copy);
  return copy;
}

TLinearBitmap TUndoItem::TakeMemoryImage() noexcept {
  TLinearBitmap image;
  image.MoveFrom(memory_);  // plain to plain: no copy, cannot fail
  return image;
}

void TUndoItem::PutBack(TLinearBitmap& image) noexcept { memory_.MoveFrom(image); }

}  // namespace pixtrel
