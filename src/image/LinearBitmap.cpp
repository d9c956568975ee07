/*
 * Keeps an image as one block of rows with a fixed stride, plus a palette for Indexed8, and
 * handles sizing, copying, moving, format conversion, whole-image edits, pixel access and file I/O
 * over it. Each change of the block goes through ResetToEmpty, AdoptBuffer or TakeOver, which set
 * width, height, stride, pixel size and size together. Allocate reuses the block when size and
 * format already match; when it fails, the bitmap is left empty. Copies go row by row because
 * strides may differ. Moves take the block only when the source is exactly a TLinearBitmap. The
 * pixel accessors call PrepareFlatAccess before reaching the bytes.
 */
#include "image/LinearBitmap.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/BitmapFileGateway.h"
#include "image/PixelConversion.h"

namespace pixtrel {

namespace {

// Clamps the value into 0..extent - 1, so -3 gives 0 and 12 with extent 10 gives 9. Callers pass
// the extent of an existing image, which is at least 1.
inline int32_t ClampCoordinate(int32_t value, int32_t extent) noexcept {
  return value < 0 ? 0 : (value >= extent ? extent - 1 : value);
}

}  // namespace

// --- Construction ------------------------------------------------------------------------

TLinearBitmap::TLinearBitmap(int32_t width, int32_t height, TPixelFormat format) { Allocate(width, height, format, 0); }

// Assign copies a TLinearBitmap source and hands any other source to TAssignObject::Assign.
TLinearBitmap::TLinearBitmap(const TAssignObject& source) : TAssignObject() { Assign(source); }

// An empty source leaves this bitmap empty; otherwise rows are copied into a freshly allocated,
// packed block.
TLinearBitmap::TLinearBitmap(const TLinearBitmap& source) : TAssignObject() { CopyImageFrom(source); }

TLinearBitmap& TLinearBitmap::operator=(const TLinearBitmap& source) {
  if (this != &source) CopyImageFrom(source);
  return *this;
}

// Moves go through MoveFrom: a descendant's pixels may not be a heap block to take over.
TLinearBitmap::TLinearBitmap(TLinearBitmap&& source) : TAssignObject() { MoveFrom(source); }

// MoveFrom returns at once when the source is this bitmap, so a self-move keeps the image.
TLinearBitmap& TLinearBitmap::operator=(TLinearBitmap&& source) {
  MoveFrom(source);
  return *this;
}

// ResetToEmpty is declared noexcept; it drops the pixel block and the palette.
TLinearBitmap::~TLinearBitmap() { ResetToEmpty(); }

// --- Internal state changes ----------------------------------------------------------------

void TLinearBitmap::ResetToEmpty() noexcept {
  // An empty bitmap has no block, no palette, NoFormat and all sizes 0, and HasImage then reports
  // false.
  pixels_.reset();
  palette_.reset();
  width_ = height_ = bytesPerLine_ = pixelSize_ = size_ = 0;
  pixelFormat_ = TPixelFormat::NoFormat;
  hasImage_ = false;
}

void TLinearBitmap::EnsurePalette() {
  // A palette is created with the grey ramp only when none exists; an existing palette keeps its
  // entries.
  if (!palette_) palette_ = std::make_unique<TPalette>(kGrayPalette);
}

void TLinearBitmap::AdoptBuffer(TAlignedBlock buffer, int32_t width, int32_t height, TPixelFormat format,
                                int32_t bytesPerLine) noexcept {
  // All size fields are set from the arguments. An Indexed8 target keeps palette_ as it is, so
  // callers make sure one exists; any other format drops it.
  pixels_ = std::move(buffer);
  width_ = width;
  height_ = height;
  pixelFormat_ = format;
  pixelSize_ = PixelSizeOf(format);
  bytesPerLine_ = bytesPerLine;
  // The size covers height x stride, row padding included, not just the packed pixel bytes.
  size_ = height * bytesPerLine;
  hasImage_ = true;
  if (format != TPixelFormat::Indexed8) palette_.reset();
}

void TLinearBitmap::TakeOver(TLinearBitmap& source) noexcept {
  // This bitmap's own block and palette are released first; the source ends empty.
  ResetToEmpty();
  pixels_ = std::move(source.pixels_);
  palette_ = std::move(source.palette_);
  width_ = source.width_;
  height_ = source.height_;
  pixelFormat_ = source.pixelFormat_;
  bytesPerLine_ = source.bytesPerLine_;
  pixelSize_ = source.pixelSize_;
  size_ = source.size_;
  hasImage_ = source.hasImage_;
  source.ResetToEmpty();
}

void TLinearBitmap::CopyImageFrom(const TLinearBitmap& source) {
  if (&source == this) return;
  // An empty source empties this bitmap too.
  if (!source.HasImage()) {
    Release();
    return;
  }
  // A stride of 0 gives packed rows. When size and format already match, the current block is
  // reused.
  Allocate(source.Width(), source.Height(), source.PixelFormat(), 0);
  // Only the pixels of a row are copied: the source's stride may be wider than ours.
  const size_t rowBytes = static_cast<size_t>(width_) * pixelSize_;
  for (int32_t y = 0; y < height_; ++y) std::memcpy(Row(y), source.Row(y), rowBytes);
  // The source's palette is copied, or the grey ramp is used when the source has none.
  if (pixelFormat_ == TPixelFormat::Indexed8) {
    EnsurePalette();
    *palette_ = source.Palette() ? *source.palette_ : kGrayPalette;
  }
}

// --- Virtual operations --------------------------------------------------------------------

void TLinearBitmap::Assign(const TAssignObject& source) {
  // Any TLinearBitmap, descendants included, is copied as an image; every other type goes to the
  // base class.
  if (const auto* bitmap = dynamic_cast<const TLinearBitmap*>(&source)) {
    CopyImageFrom(*bitmap);
    return;
  }
  TAssignObject::Assign(source);
}

uint8_t* TLinearBitmap::Row(int32_t y) { return RowAddress(y); }

void TLinearBitmap::Allocate(int32_t width, int32_t height, TPixelFormat format, int32_t bytesPerLine) {
  // With the same size and format the block and its pixels are kept, and the bytesPerLine argument
  // has no effect.
  if (hasImage_ && width == width_ && height == height_ && format == pixelFormat_) return;
  // Format and size are checked before anything is freed, so these errors raise with the old image
  // still in place.
  if (!IsImageFormat(format)) RaiseUnsupportedPixelFormat();
  if (width < 1 || height < 1) RaiseInvalidBitmapSize();

  // From here on a failure leaves the bitmap empty.
  pixels_.reset();
  hasImage_ = false;
  const int32_t pixelSize = PixelSizeOf(format);
  // Formed in 64 bits, so width x pixel size x height does not wrap before it is compared with the
  // limit.
  const int64_t packedLine = static_cast<int64_t>(width) * pixelSize;
  try {
    if (packedLine * height > kMaxBitmapBytes) RaiseOutOfMemory();
    // A caller's stride may pad the rows but may not be shorter than the packed row.
    if (bytesPerLine != 0 && bytesPerLine < packedLine) RaiseInvalidBitmapSize();
    const int64_t line = bytesPerLine != 0 ? bytesPerLine : packedLine;
    // The limit holds for the stride actually used, padding included.
    if (line * height > kMaxBitmapBytes) RaiseOutOfMemory();
    TAlignedBlock buffer = AllocateBlock(static_cast<size_t>(line * height) + 1);
    // The palette is made before AdoptBuffer, which is noexcept, so a failed palette allocation is
    // caught below and empties the bitmap.
    if (format == TPixelFormat::Indexed8) EnsurePalette();
    AdoptBuffer(std::move(buffer), width, height, format, static_cast<int32_t>(line));
  } catch (...) {
    // Any failure in this block, allocation included, leaves the bitmap empty, and the exception
    // is raised again.
    ResetToEmpty();
    throw;
  }
}

void TLinearBitmap::Release() { ResetToEmpty(); }

void TLinearBitmap::Fill(uint8_t value) {
  // Fills the whole block, row padding included, since size_ is height x stride.
  if (hasImage_) std::memset(pixels_.get(), value, static_cast<size_t>(size_));
}

void TLinearBitmap::MoveFrom(TLinearBitmap& source) {
  if (&source == this) return;
  // typeid compares the dynamic type, so only an exact TLinearBitmap hands over its block; a
  // descendant's pixels are copied instead.
  if (typeid(source) == typeid(TLinearBitmap)) {
    TakeOver(source);
    return;
  }
  // A descendant may keep its pixels elsewhere (a file mapping): copy, then let it go.
  Release();
  CopyImageFrom(source);
  // In both branches the source ends empty.
  source.Release();
}

void TLinearBitmap::PackRows() {
  if (!hasImage_ || IsPacked()) return;
  const size_t rowBytes = static_cast<size_t>(width_) * pixelSize_;
  TAlignedBlock buffer = AllocateBlock(rowBytes * height_ + 1);
  // Each row is copied from its place in the strided block to offset y x width x pixel size in the
  // new one.
  for (int32_t y = 0; y < height_; ++y) std::memcpy(buffer.get() + y * rowBytes, Row(y), rowBytes);
  // The stride becomes the packed row length; the palette stays, since the format is unchanged.
  AdoptBuffer(std::move(buffer), width_, height_, pixelFormat_, static_cast<int32_t>(rowBytes));
}

void TLinearBitmap::PlaceImage(const TLinearBitmap& source, int32_t x, int32_t y, int32_t maxWidth, int32_t maxHeight) {
  // Rows are copied as raw bytes, so both images must share a format.
  if (source.PixelFormat() != pixelFormat_) RaiseUnsupportedPixelFormat();
  if (&source == this) {
    // Rows would be overwritten before they are read: place from a copy.
    const TLinearBitmap copy(*this);
    PlaceImage(copy, x, y, maxWidth, maxHeight);
    return;
  }
  // The destination window is the placed image clipped to this bitmap, worked out in 64 bits so
  // that x + width does not wrap. For example, a 10 x 10 source placed at x = -3 in a 5-wide
  // bitmap fills columns 0..4, starting from source column 3.
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  // maxWidth and maxHeight further limit how much of the source is placed.
  const int64_t right = std::min<int64_t>(int64_t{x} + std::min(source.Width(), maxWidth), width_);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + std::min(source.Height(), maxHeight), height_);
  // No overlap, so nothing is written.
  if (left >= right || top >= bottom) return;
  // A negative offset skips that many source columns or rows.
  const int64_t sourceX = std::max<int64_t>(0, -int64_t{x});
  const int64_t sourceY = std::max<int64_t>(0, -int64_t{y});
  const size_t rowBytes = static_cast<size_t>(right - left) * pixelSize_;
  for (int64_t row = top; row < bottom; ++row) {
    const uint8_t* from = source.Row(static_cast<int32_t>(sourceY + row - top)) + sourceX * pixelSize_;
    std::memcpy(Row(static_cast<int32_t>(row)) + left * pixelSize_, from, rowBytes);
  }
}

// --- Conversion ------------------------------------------------------------------------------

namespace {

// Results above this size are converted on all cores; below it a run would cost more than it saves.
constexpr size_t kParallelConversionBytes = size_t{2} << 20;

// Rows per band of a conversion split over the cores: bands large enough that the kernel keeps
// its streaming stores, and at least two per thread so that the bands even out between threads.
int32_t ConversionBandRows(int32_t height, size_t destLine) {
  // The number of rows it takes to reach kStreamingOutputBytes of output, rounded up.
  const int64_t streamingRows = static_cast<int64_t>((kStreamingOutputBytes + destLine - 1) / destLine);
  // Two bands per processor.
  const int64_t bands = 2 * static_cast<int64_t>(ProcessorCount());
  const int64_t evenRows = (height + bands - 1) / bands;
  // The smaller of the two counts, but never below 1. For example, 1000 rows on 8 processors give
  // 16 bands of (1000 + 15) / 16 = 63 rows, unless streamingRows is smaller.
  return static_cast<int32_t>(std::max<int64_t>(1, std::min(streamingRows, evenRows)));
}

// Runs a row kernel over rows First..Last into a packed buffer: in one call when the source is
// packed, else row by row.
template <typename Kernel>
void ConvertRowRange(const TLinearBitmap& source, uint8_t* dest, size_t destLine, int32_t first, int32_t last,
                     Kernel& kernel) {
  const size_t width = static_cast<size_t>(source.Width());
  if (source.IsPacked()) {
    // Packed source rows lie end to end, so the whole range is one run of width x row-count
    // pixels.
    kernel(source.RowAddress(first), dest + first * destLine, width * (last - first + 1));
    return;
  }
  // The source rows are passed one at a time because padding lies between them; the destination
  // rows are always destLine apart.
  for (int32_t y = first; y <= last; ++y) kernel(source.RowAddress(y), dest + y * destLine, width);
}

// Runs a row kernel over the whole image into a packed buffer; large images in bands of rows
// over the cores. The kernels work pixel by pixel, so every split gives the same bytes.
template <typename Kernel>
void ConvertRows(const TLinearBitmap& source, uint8_t* dest, int32_t destPixelSize, Kernel kernel) {
  const size_t destLine = static_cast<size_t>(source.Width()) * destPixelSize;
  const int32_t height = source.Height();
  // Up to 2 MiB of output is converted on the calling thread as a single range.
  if (destLine * height <= kParallelConversionBytes) {
    ConvertRowRange(source, dest, destLine, 0, height - 1, kernel);
    return;
  }
  const int32_t bandRows = ConversionBandRows(height, destLine);
  // Rounded up, so the last band may be shorter and is cut at the height below. For example, 1000
  // rows in bands of 63 give 16 bands, the last holding rows 945..999.
  const int32_t bands = (height + bandRows - 1) / bandRows;
  // Each band writes its own range of destination rows, so no two bands write the same bytes.
  ParallelFor(0, bands - 1, [&](int32_t band) {
    const int32_t first = band * bandRows;
    ConvertRowRange(source, dest, destLine, first, std::min(first + bandRows, height) - 1, kernel);
  });
}

}  // namespace

void TLinearBitmap::ConvertTo(TPixelFormat format) {
  // With no image, or with the image already in the target format, nothing changes.
  if (!hasImage_ || format == pixelFormat_) return;
  // Only these three formats are targets; Gray16 appears below only as a source.
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32) {
    RaiseUnsupportedPixelFormat();
  }
  const int32_t newPixelSize = PixelSizeOf(format);
  const int64_t newLine = static_cast<int64_t>(width_) * newPixelSize;
  // The packed size of the result is checked against the limit before anything is allocated.
  if (newLine * height_ > kMaxBitmapBytes) RaiseOutOfMemory();
  // The conversion writes into a new block, so the old pixels stay readable until AdoptBuffer
  // installs it.
  TAlignedBlock buffer = AllocateBlock(static_cast<size_t>(newLine * height_) + 1);
  uint8_t* dest = buffer.get();
  // The source palette is taken while it still exists; AdoptBuffer drops it for Bgr24 and Bgrx32
  // targets.
  const TPaletteEntry* palette = Palette();
  const TPixelFormat from = pixelFormat_;
  using F = TPixelFormat;

  // Held apart and installed after AdoptBuffer, which leaves palette_ as it is for an Indexed8
  // target.
  std::unique_ptr<TPalette> newPalette;
  if (format == F::Indexed8) {
    // Gray16 keeps its grey levels under the grey ramp; colour images get the 3-3-2 cube.
    newPalette = std::make_unique<TPalette>(from == F::Gray16 ? kGrayPalette : CubePalette332());
    if (from == F::Gray16) ConvertRows(*this, dest, 1, ConvertGray16ToIndexed8);
    if (from == F::Bgr24) ConvertRows(*this, dest, 1, ConvertBgr24ToIndexed332);
    if (from == F::Bgrx32) ConvertRows(*this, dest, 1, ConvertBgrx32ToIndexed332);
  } else if (format == F::Bgr24) {
    if (from == F::Indexed8) {
      // The lambda captures the palette pointer by value, so every band reads the same table.
      ConvertRows(*this, dest, 3,
                  [palette](const uint8_t* s, uint8_t* d, size_t n) { ConvertIndexed8ToBgr24(s, d, n, palette); });
    }
    if (from == F::Gray16) ConvertRows(*this, dest, 3, ConvertGray16ToBgr24);
    if (from == F::Bgrx32) ConvertRows(*this, dest, 3, ConvertBgrx32ToBgr24);
  } else {
    // Indexed8 and Gray16 go straight to four bytes; the result equals the way through Bgr24.
    if (from == F::Indexed8) {
      ConvertRows(*this, dest, 4,
                  [palette](const uint8_t* s, uint8_t* d, size_t n) { ConvertIndexed8ToBgrx32(s, d, n, palette); });
    }
    if (from == F::Gray16) ConvertRows(*this, dest, 4, ConvertGray16ToBgrx32);
    if (from == F::Bgr24) ConvertRows(*this, dest, 4, ConvertBgr24ToBgrx32);
  }
  // The new block gets a packed stride.
  AdoptBuffer(std::move(buffer), width_, height_, format, static_cast<int32_t>(newLine));
  if (newPalette) palette_ = std::move(newPalette);
}

// --- Whole-image operations ------------------------------------------------------------------

void TLinearBitmap::FillColor(TColor color) {
  if (!hasImage_) return;
  // PrepareFlatAccess is called before any pixel is written.
  PrepareFlatAccess();
  // Only the low 24 bits of the colour are tested; black fills every byte with 0, whatever the
  // format.
  if ((color & 0xFFFFFF) == 0) {
    Fill(0);
    return;
  }
  // Every format other than Bgr24 gets the single byte GrayLevel(color) in every byte of the
  // block, so Bgrx32 also gets it in its fourth byte.
  if (pixelFormat_ != TPixelFormat::Bgr24) {
    Fill(GrayLevel(color));
    return;
  }
  // Fill the first row pixel by pixel, then copy it to the others.
  uint8_t* first = Row(0);
  for (int32_t x = 0; x < width_; ++x) {
    first[3 * x] = BlueOf(color);
    first[3 * x + 1] = GreenOf(color);
    first[3 * x + 2] = RedOf(color);
  }
  // After the first row is set pixel by pixel, each further row costs one memcpy.
  const size_t rowBytes = static_cast<size_t>(width_) * 3;
  for (int32_t y = 1; y < height_; ++y) std::memcpy(Row(y), first, rowBytes);
}

void TLinearBitmap::ResizeCanvas(int32_t newWidth, int32_t newHeight, int32_t xOffset, int32_t yOffset,
                                 TColor background) {
  // A size below 1 in either direction empties the bitmap instead of raising.
  if (newWidth < 1 || newHeight < 1) {
    Release();
    return;
  }
  PrepareFlatAccess();
  if (!hasImage_) {
    // Without an image, a new Indexed8 canvas with the grey ramp is filled with the background.
    Allocate(newWidth, newHeight, TPixelFormat::Indexed8, 0);
    *palette_ = kGrayPalette;
    FillColor(background);
    return;
  }
  // Same size and no offset, so the image stays as it is.
  if (newWidth == width_ && newHeight == height_ && xOffset == 0 && yOffset == 0) return;
  // The canvas takes the old format and palette, is filled with the background, and the old image
  // is placed at the offset with clipping.
  TLinearBitmap canvas(newWidth, newHeight, pixelFormat_);
  if (palette_) *canvas.palette_ = *palette_;
  canvas.FillColor(background);
  canvas.PlaceImage(*this, xOffset, yOffset);
  // TakeOver releases the old block and leaves the canvas empty.
  TakeOver(canvas);
}

bool TLinearBitmap::IsGrayScale() const {
  if (!hasImage_) return false;
  PrepareFlatAccess();
  switch (pixelFormat_) {
    // An Indexed8 image counts as grey only when its palette equals the grey ramp exactly,
    // whatever indices its pixels use.
    case TPixelFormat::Indexed8: return *palette_ == kGrayPalette;
    case TPixelFormat::Gray16: return true;
    case TPixelFormat::Bgr24:
      for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* p = RowAddress(y);
        for (int32_t x = 0; x < width_; ++x, p += 3) {
          // The first pixel whose three bytes differ ends the scan.
          if (p[0] != p[1] || p[1] != p[2]) return false;
        }
      }
      return true;
    // Bgrx32 and any other format return false without reading the pixels.
    default: return false;
  }
}

void TLinearBitmap::AssignPlanes(const uint8_t* planes, int32_t planeCount) {
  if (!hasImage_) return;
  PrepareFlatAccess();
  if (pixelFormat_ != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  // A count above three is cut to three, and a negative count to none.
  planeCount = std::clamp(planeCount, 0, 3);
  TAlignedBlock ownCopy;
  // A null pointer, or a pointer to this bitmap's own bytes, means the planes are read from a copy
  // of those bytes, since the writes below would overwrite bytes still to be read.
  if (planes == nullptr || planes == pixels_.get()) {
    ownCopy = AllocateBlock(static_cast<size_t>(size_));
    std::memcpy(ownCopy.get(), pixels_.get(), static_cast<size_t>(size_));
    planes = ownCopy.get();
  }
  // Each plane holds width x height bytes, one per pixel, row after row.
  const size_t planeSize = static_cast<size_t>(width_) * height_;
  for (int32_t plane = 0; plane < planeCount; ++plane) {
    const uint8_t* from = planes + plane * planeSize;
    for (int32_t y = 0; y < height_; ++y) {
      // Plane 0 goes to blue, plane 1 to green and plane 2 to red, at every third byte of the row.
      uint8_t* to = RowAddress(y) + plane;
      for (int32_t x = 0; x < width_; ++x) to[3 * x] = *from++;
    }
  }
}

// --- Pixel access ----------------------------------------------------------------------------

TColor TLinearBitmap::GetPixelColor(int32_t x, int32_t y) const {
  if (!hasImage_) return 0;
  PrepareFlatAccess();
  // Out-of-range coordinates are clamped to the nearest edge pixel, while SetPixelColor ignores
  // them.
  const uint8_t* p = PixelAddress(ClampCoordinate(x, width_), ClampCoordinate(y, height_));
  switch (pixelFormat_) {
    // Indexed8 returns the colour of the pixel's palette entry.
    case TPixelFormat::Indexed8: return PaletteEntryColor((*palette_)[*p]);
    case TPixelFormat::Bgr24:
    // The fourth byte of a Bgrx32 pixel is not read.
    case TPixelFormat::Bgrx32: return MakeColor(p[2], p[1], p[0]);
    // Gray16 and any other format raise here.
    default: RaiseUnsupportedPixelFormat();
  }
}

void TLinearBitmap::SetPixelColor(int32_t x, int32_t y, TColor color) {
  // An empty bitmap has width 0, so it also returns here without writing.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  PrepareFlatAccess();
  uint8_t* p = PixelAddress(x, y);
  switch (pixelFormat_) {
    // Indexed8 stores the index of the nearest palette entry, so reading the pixel back may give a
    // different colour.
    case TPixelFormat::Indexed8: *p = NearestPaletteIndex(color, Palette()); break;
    case TPixelFormat::Bgr24:
    case TPixelFormat::Bgrx32:
      // The fourth byte of a Bgrx32 pixel is left as it was.
      p[0] = BlueOf(color);
      p[1] = GreenOf(color);
      p[2] = RedOf(color);
      break;
    default: RaiseUnsupportedPixelFormat();
  }
}

int32_t TLinearBitmap::GetPixelValue(int32_t x, int32_t y) const {
  if (!hasImage_) return 0;
  PrepareFlatAccess();
  const uint8_t* p = PixelAddress(ClampCoordinate(x, width_), ClampCoordinate(y, height_));
  switch (pixelFormat_) {
    case TPixelFormat::Indexed8: return *p;
    // Two bytes, low byte first: bytes 0x34 and 0x12 give 0x1234.
    case TPixelFormat::Gray16: return p[0] | (p[1] << 8);
    // Bgr24 returns the pixel's grey level; Bgrx32 raises.
    case TPixelFormat::Bgr24: return GrayLevel(p[2], p[1], p[0]);
    default: RaiseUnsupportedPixelFormat();
  }
}

void TLinearBitmap::SetPixelValue(int32_t x, int32_t y, int32_t value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  PrepareFlatAccess();
  uint8_t* p = PixelAddress(x, y);
  switch (pixelFormat_) {
    // Keeps only the low 8 bits of the value.
    case TPixelFormat::Indexed8: *p = static_cast<uint8_t>(value); break;
    case TPixelFormat::Gray16:
      // Stored low byte first, in the layout GetPixelValue reads.
      p[0] = static_cast<uint8_t>(value);
      p[1] = static_cast<uint8_t>(value >> 8);
      break;
    // All three bytes take the low 8 bits of the value.
    case TPixelFormat::Bgr24: p[0] = p[1] = p[2] = static_cast<uint8_t>(value); break;
    default: RaiseUnsupportedPixelFormat();
  }
}

// --- Files and streams -----------------------------------------------------------------------

TBitmapLoader& TLinearBitmap::LoadFromFile(const std::string& fileName) {
  // The gateway and loader are looked up before Release, so an unknown extension raises with the
  // old image still in place.
  const std::string ext = UpperCaseExtension(fileName);
  TBitmapFileGateway& gateway = RequireBitmapFileGateway(ext);
  TBitmapLoader& loader = gateway.LoaderForLoading(ext);
  // The bitmap is emptied, so the gateway loads into an empty bitmap.
  Release();
  gateway.LoadFile(loader, fileName, ext, *this);
  return loader;
}

TBitmapLoader& TLinearBitmap::SaveToFile(const std::string& fileName) const {
  const std::string ext = UpperCaseExtension(fileName);
  TBitmapFileGateway& gateway = RequireBitmapFileGateway(ext);
  TBitmapLoader& loader = gateway.LoaderForSaving(ext);
  gateway.SaveFile(loader, fileName, ext, *this);
  return loader;
}

void TLinearBitmap::LoadFromStream(TSeekableStream& stream, const std::string& ext) {
  TBitmapFileGateway& gateway = RequireBitmapFileGateway(ext);
  // As with files, the loader is looked up before the bitmap is emptied.
  TBitmapLoader& loader = gateway.LoaderForLoading(ext);
  Release();
  gateway.LoadStream(loader, stream, ext, *this);
}

void TLinearBitmap::SaveToStream(TSeekableStream& stream, const std::string& ext) const {
  // Saving does not change the bitmap; the gateway writes it to the stream.
  TBitmapFileGateway& gateway = RequireBitmapFileGateway(ext);
  TBitmapLoader& loader = gateway.LoaderForSaving(ext);
  gateway.SaveStream(loader, stream, ext, *this);
}

}  // namespace pixtrel
