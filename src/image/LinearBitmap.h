#pragma once
// TLinearBitmap: the one in-memory raster image of the program. The pixels of one image lie
// in a single buffer, row 0 at the top, row y at Pixels() + y * BytesPerLine(), in one of the
// formats of PixelFormat.h; Indexed8 images own a 256-entry palette. Every reader writes into
// it, every operation works on it, document windows own one.
//
// The buffer holds Size() bytes plus one spare byte, so a four-byte access at the last
// Bgr24 pixel stays inside it. Rows are packed unless a larger BytesPerLine was asked for
// at allocation. A new buffer is not cleared. Row(), PixelAddress() do no checking; pointers
// from them are stale after ConvertTo, PackRows, ResizeCanvas and every reallocation.
// Conversions, fills and copies work row by row where rows are padded, so padding is never
// read as pixels.
//
// One thread owns a bitmap at a time; workers may write disjoint rows concurrently but must
// not allocate, convert or release it meanwhile.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/AssignObject.h"
#include "image/Color.h"
#include "image/MemUtils.h"
#include "image/PixelFormat.h"

namespace pixtrel {

class TSeekableStream;  // streams/Streams.h
class TBitmapLoader;    // image/BitmapLoader.h

// Largest pixel buffer the image model accepts, in bytes.
constexpr int64_t kMaxBitmapBytes = 0x7FFFFFFE;

class TLinearBitmap : public TAssignObject {
public:
  TLinearBitmap() = default;
  // Allocate(Width, Height, Format, 0).
  TLinearBitmap(int32_t width, int32_t height, TPixelFormat format);
  // Assign(Source), for sources of other TAssignObject classes.
  explicit TLinearBitmap(const TAssignObject& source);
  // Copies (deep) and moves (MoveFrom: Source ends empty). A move may throw, since moving from
  // a descendant copies; standard containers would therefore copy on growth, so hold bitmaps
  // in them by pointer.
  TLinearBitmap(const TLinearBitmap& source);
  TLinearBitmap& operator=(const TLinearBitmap& source);
  TLinearBitmap(TLinearBitmap&& source);
  TLinearBitmap& operator=(TLinearBitmap&& source);
  ~TLinearBitmap() override;

  const char* ClassName() const noexcept override { return "TLinearBitmap"; }

  // --- State -----------------------------------------------------------------------------
  int32_t Width() const noexcept { return width_; }
  int32_t Height() const noexcept { return height_; }
  TPixelFormat PixelFormat() const noexcept { return pixelFormat_; }
  int32_t BytesPerLine() const noexcept { return bytesPerLine_; }
  int32_t PixelSize() const noexcept { return pixelSize_; }
  int32_t Size() const noexcept { return size_; }  // Height * BytesPerLine
  bool HasImage() const noexcept { return hasImage_; }
  uint8_t* Pixels() noexcept { return pixels_.get(); }
  const uint8_t* Pixels() const noexcept { return pixels_.get(); }
  // The 256-entry palette; present only for Indexed8 (nullptr otherwise).
  TPaletteEntry* Palette() noexcept { return palette_ ? palette_->data() : nullptr; }
  const TPaletteEntry* Palette() const noexcept { return palette_ ? palette_->data() : nullptr; }
  // True when rows carry no padding.
  bool IsPacked() const noexcept { return bytesPerLine_ == width_ * pixelSize_; }

  // --- Virtual operations, in the order descendants override them --------------------------
  // Copies a TLinearBitmap (any descendant); other sources go to TAssignObject.
  // (AssignTo is TAssignObject's: the image model knows no other destination classes.)
  void Assign(const TAssignObject& source) override;
  // Address of row Y (unchecked). A file-mapped descendant may map the row in first.
  virtual uint8_t* Row(int32_t y);
  const uint8_t* Row(int32_t y) const { return const_cast<TLinearBitmap*>(this)->Row(y); }
  // Changes the pixel format: targets Indexed8, Bgr24, Bgrx32; nothing when empty or equal.
  // Raises ELinearBitmap "Unsupported pixel format" for any other target.
  virtual void ConvertTo(TPixelFormat format);
  // Gives the bitmap an image of Width x Height in Format. When it already has an image of
  // that width, height and format nothing happens (pixels and palette are kept). BytesPerLine
  // 0 means packed rows; a larger stride may be asked for. Errors (ELinearBitmap):
  // "Unsupported pixel format", "Invalid bitmap size", "Out of memory" (Height x stride above
  // kMaxBitmapBytes). An Indexed8 bitmap keeps an existing palette; a new one is the grey ramp.
  virtual void Allocate(int32_t width, int32_t height, TPixelFormat format, int32_t bytesPerLine = 0);
  // Frees buffer and palette: the empty state.
  virtual void Release();
  // Sets every one of the Size() bytes to Value.
  virtual void Fill(uint8_t value);
  // Takes over Source's image. A plain TLinearBitmap gives up its buffer and palette without a
  // copy; a descendant is copied and then released. Source ends empty either way.
  virtual void MoveFrom(TLinearBitmap& source);
  // Removes row padding.
  virtual void PackRows();
  // Copies Source (same format, else "Unsupported pixel format") with its top-left corner at
  // (X, Y), at most MaxWidth x MaxHeight of it, clipped to this image. Palettes are untouched.
  // Source may be this bitmap itself.
  virtual void PlaceImage(const TLinearBitmap& source, int32_t x, int32_t y, int32_t maxWidth = INT32_MAX,
                          int32_t maxHeight = INT32_MAX);

  // --- Whole-image operations -------------------------------------------------------------
  // Color 0 clears every byte; Bgr24 gets the colour; other formats get its grey level in
  // every byte (for Indexed8 that is an index).
  void FillColor(TColor color);
  // New size, old content shifted by the offsets, the rest filled with Background. A size
  // below 1 releases; an empty bitmap becomes a grey-ramp Indexed8 image.
  void ResizeCanvas(int32_t newWidth, int32_t newHeight, int32_t xOffset, int32_t yOffset, TColor background);
  // Indexed8: palette is exactly the grey ramp; Gray16: true; Bgr24: every pixel has B=G=R;
  // Bgrx32 and empty: false.
  bool IsGrayScale() const;
  // Writes up to three planes of Width x Height bytes (blue, green, red in that order, one
  // after another) into the bytes of a Bgr24 image. Planes = nullptr, or this bitmap's own
  // buffer, means the buffer's current content serves as the planes.
  void AssignPlanes(const uint8_t* planes, int32_t planeCount);

  // --- Pixel access -----------------------------------------------------------------------
  // Non-virtual twin of Row(); no check.
  uint8_t* RowAddress(int32_t y) noexcept { return pixels_.get() + static_cast<ptrdiff_t>(y) * bytesPerLine_; }
  const uint8_t* RowAddress(int32_t y) const noexcept {
    return pixels_.get() + static_cast<ptrdiff_t>(y) * bytesPerLine_;
  }
  uint8_t* PixelAddress(int32_t x, int32_t y) noexcept {
    return RowAddress(y) + static_cast<ptrdiff_t>(x) * pixelSize_;
  }
  const uint8_t* PixelAddress(int32_t x, int32_t y) const noexcept {
    return RowAddress(y) + static_cast<ptrdiff_t>(x) * pixelSize_;
  }
  // Coordinates are clamped into the image. An empty bitmap gives 0 (its memory is never
  // read). Gray16 raises "Unsupported pixel format".
  TColor GetPixelColor(int32_t x, int32_t y) const;
  // Outside the image nothing happens. Indexed8 stores the nearest palette index; Bgrx32
  // keeps its fourth byte. Gray16 raises "Unsupported pixel format".
  void SetPixelColor(int32_t x, int32_t y, TColor color);
  // Clamped like GetPixelColor; index, 16-bit value or Bgr24 grey level; empty gives 0;
  // Bgrx32 raises "Unsupported pixel format".
  int32_t GetPixelValue(int32_t x, int32_t y) const;
  // Outside the image nothing happens; stores the low byte, the low 16 bits, or B=G=R=Value
  // (low byte) for Bgr24; Bgrx32 raises "Unsupported pixel format".
  void SetPixelValue(int32_t x, int32_t y, int32_t value);

  // --- Files and streams, through the loader registry -------------------------------------
  // The registry installs a TBitmapFileGateway (BitmapFileGateway.h) at start-up; these four
  // delegate to it. Without one every extension is unsupported. The extension is the
  // upper-cased text after the last "." of the name (see FileNameExtension.h).
  // LoadFromFile finds the loader before releasing, so an unsupported extension leaves the
  // image intact and raises EUnsupportedFileFormat.
  TBitmapLoader& LoadFromFile(const std::string& fileName);
  TBitmapLoader& SaveToFile(const std::string& fileName) const;
  void LoadFromStream(TSeekableStream& stream, const std::string& ext);
  void SaveToStream(TSeekableStream& stream, const std::string& ext) const;

protected:
  // Called first by the operations that walk the flat buffer directly (FillColor,
  // ResizeCanvas, IsGrayScale, AssignPlanes, pixel get/set): a descendant whose pixels are not
  // one addressable buffer (a windowed file-mapped bitmap) makes them so here or raises.
  virtual void PrepareFlatAccess() const {}
  // Frees the buffer and palette and resets the fields to the empty state.
  void ResetToEmpty() noexcept;
  // Makes sure an Indexed8 palette exists (new ones start as the grey ramp).
  void EnsurePalette();
  // Installs a buffer with the given geometry (used by conversions that build a new one).
  void AdoptBuffer(TAlignedBlock buffer, int32_t width, int32_t height, TPixelFormat format,
                   int32_t bytesPerLine) noexcept;

  int32_t width_ = 0;
  int32_t height_ = 0;
  TPixelFormat pixelFormat_ = TPixelFormat::NoFormat;
  int32_t bytesPerLine_ = 0;
  int32_t pixelSize_ = 0;
  int32_t size_ = 0;
  bool hasImage_ = false;
  TAlignedBlock pixels_;
  std::unique_ptr<TPalette> palette_;

private:
  void CopyImageFrom(const TLinearBitmap& source);
  // Takes Source's buffer, palette and geometry; Source ends empty. No virtual calls.
  void TakeOver(TLinearBitmap& source) noexcept;
};

}  // namespace pixtrel
