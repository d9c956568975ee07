#include "app/document/UndoItem.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "app/document/MemoryGauge.h"
#include "app/operations/OperationCatalogue.h"

namespace pixtrel {

namespace {

void CopyPalette(const TLinearBitmap& from, TLinearBitmap& to) {
  if (from.Palette() != nullptr && to.Palette() != nullptr)
    std::copy_n(from.Palette(), kPaletteEntryCount, to.Palette());
}

}  // namespace

TUndoItem::TUndoItem() : image_(std::make_unique<TFileMappedBitmap>()) {}

TUndoItem::~TUndoItem() = default;

void TUndoItem::Store(std::string_view name, const TLinearBitmap& bitmap, uint8_t kind, const TMemoryGauge& gauge) {
  auto snapshot = std::make_unique<TFileMappedBitmap>();
  if (bitmap.HasImage()) {
    const int64_t size = int64_t{bitmap.Height()} * bitmap.Width() * bitmap.PixelSize();
    // Copying needs a second image's worth of memory: short of that, write it to a file.
    if (gauge.FreeMemory() < 2 * size)
      snapshot->AllocateIn(bitmap.Width(), bitmap.Height(), false, TPixelStorage::TemporaryFile,
                           bitmap.PixelFormat());
    snapshot->Assign(bitmap);
    if (snapshot->IsWindowed()) snapshot->SetStorage(true, TPixelStorage::TemporaryFile, false);
  }
  name_ = UndoName(name);
  kind_ = kind;
  image_ = std::move(snapshot);
}

void TUndoItem::TakeOver(std::string_view name, TLinearBitmap& bitmap, uint8_t kind) {
  auto snapshot = std::make_unique<TFileMappedBitmap>();
  if (typeid(bitmap) == typeid(TLinearBitmap)) {
    snapshot->MoveFrom(bitmap);  // the buffer changes hands, no pixel is copied
  } else {
    snapshot->Assign(bitmap);
  }
  name_ = UndoName(name);
  kind_ = kind;
  image_ = std::move(snapshot);
}

void TUndoItem::SwapOut() {
  if (!image_->HasImage() || image_->IsFileBacked()) return;
  // Built aside, so that a failure to create or fill the file leaves the snapshot in memory.
  auto swapped = std::make_unique<TFileMappedBitmap>();
  swapped->AllocateIn(image_->Width(), image_->Height(), false, TPixelStorage::TemporaryFile, image_->PixelFormat());
  swapped->Assign(*image_);
  swapped->SetStorage(true, TPixelStorage::TemporaryFile, false);  // drops the last view
  image_ = std::move(swapped);
}

void TUndoItem::MapWhole() {
  if (image_->IsWindowed()) image_->SetStorage(true, TPixelStorage::TemporaryFile, true);
}

TLinearBitmap TUndoItem::Restored() const {
  TLinearBitmap copy;
  if (!image_->HasImage()) return copy;
  copy.Allocate(image_->Width(), image_->Height(), image_->PixelFormat());
  const size_t line = static_cast<size_t>(image_->Width()) * image_->PixelSize();
  if (!image_->IsWindowed() && image_->BytesPerLine() == copy.BytesPerLine()) {
    std::memcpy(copy.Pixels(), image_->Pixels(), static_cast<size_t>(copy.Size()));
  } else {
    for (int32_t y = 0; y < copy.Height(); ++y) std::memcpy(copy.Row(y), image_->Row(y), line);
  }
  CopyPalette(*image_, copy);
  return copy;
}

}  // namespace pixtrel
