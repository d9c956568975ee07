/*
 * Holds the process-wide dialog settings and saver options as function-local statics, and turns
 * sheet values into PNG and icon save options by clamping each to its range.
 * ApplyAllFileFormatOptions is the dialog's OK path and runs the PNG step without an image.
 * ApplyFileFormatOptionsForSave applies only the part for the extension being saved, with the
 * image, so the PNG colour key and alpha channel can be resolved.
 */
#include "app/document/FileFormatOptions.h"

#include <algorithm>
#include <memory>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// With the eight captions the filter index runs 0..7 and maps to modes -3..4.
constexpr int32_t kFilterCount = static_cast<int32_t>(std::size(kPNGFilterCaptions));
// The list's first entry is filter mode -3 (try all).
constexpr int32_t kFirstFilterMode = TPNGSaveOptions::kFilterTryAll;

std::shared_ptr<const TLinearBitmap> AlphaChannelFrom(const TPNGOptionsSheet& sheet,
                                                      const TOpenImageLookup& openImage) {
  // Without a lookup function, or when no open window has the named file, the PNG step raises
  // instead of saving without alpha.
  const TLinearBitmap* source = openImage ? openImage(sheet.alphaWindowName) : nullptr;
  if (source == nullptr) throw Exception("Invalid PNG alpha channel defined in file format options");
  // The alpha bitmap is a copy, so later edits to the source window do not reach the saver
  // options.
  return std::make_shared<const TLinearBitmap>(*source);
}

}  // namespace

TFileFormatOptions& FileFormatOptions() {
  // Built on first use and kept for the whole process.
  static TFileFormatOptions options;
  return options;
}

TSaveOptions TSaverOptions::ForSave() const {
  TSaveOptions options;
  options.Put(png);
  options.Put(jpeg);
  options.Put(ico);
  return options;
}

TSaverOptions& SaverOptions() {
  static TSaverOptions options;
  return options;
}

std::string PNGQualityCaption(int32_t position) {
  return "Image quality: " + (position == 0 ? std::string("Lossless") : IntToStr(position));
}

void ResetPNGExtras(TPNGSaveOptions& options) {
  // A default-constructed set drops every extra; only the filter mode and lossy tolerance are
  // carried over.
  TPNGSaveOptions reset;
  reset.FilterMode = options.FilterMode;
  reset.LossyTolerance = options.LossyTolerance;
  options = std::move(reset);
}

void ApplyPNGOptions(const TPNGOptionsSheet& sheet, TPNGSaveOptions& options, const TLinearBitmap* image,
                     const TOpenImageLookup& openImage) {
  ResetPNGExtras(options);
  // The position is clamped to -30..0 and negated: position -12 gives tolerance 12, and any
  // position above 0 gives 0, lossless.
  options.LossyTolerance = -std::clamp(sheet.qualityPosition, TPNGOptionsSheet::kLowestQuality, 0);
  // Index 2, "minimum sum", gives mode 2 + (-3) = -1; an out-of-range index is first clamped to
  // 0..7.
  options.FilterMode = std::clamp(sheet.filterIndex, 0, kFilterCount - 1) + kFirstFilterMode;
  if (sheet.transparentKey) {
    // Without an image, the index is used, as for an Indexed8 image; any other format takes the
    // colour's low 24 bits.
    const bool colorKey = image != nullptr && image->PixelFormat() != TPixelFormat::Indexed8;
    options.TransparentColor =
        colorKey ? static_cast<int32_t>(sheet.transparentColor & 0xFFFFFF) : std::clamp(sheet.transparentIndex, 0, 255);
  }
  // The alpha channel is looked up only when an image is given, so the OK path never raises for a
  // missing window.
  if (sheet.alphaTransparency && image != nullptr) options.AlphaBitmap = AlphaChannelFrom(sheet, openImage);
}

TICOOptionsSheet ICOOptionsSheetOf(const TICOSaveOptions& options) {
  // Loaded values are clamped, so the sheet never shows a hot spot outside 0..256.
  return {options.TransparentColor & 0xFFFFFF, std::clamp(options.HotSpotX, 0, TICOOptionsSheet::kMaxHotSpot),
          std::clamp(options.HotSpotY, 0, TICOOptionsSheet::kMaxHotSpot)};
}

void ApplyICOOptions(const TICOOptionsSheet& sheet, TICOSaveOptions& options) {
  options.TransparentColor = sheet.transparentColor & 0xFFFFFF;
  options.HotSpotX = std::clamp(sheet.hotSpotX, 0, TICOOptionsSheet::kMaxHotSpot);
  options.HotSpotY = std::clamp(sheet.hotSpotY, 0, TICOOptionsSheet::kMaxHotSpot);
}

void ApplyAllFileFormatOptions(const TFileFormatOptions& options, const TOpenImageLookup& openImage,
                               TSaverOptions& savers) {
  // A null image here skips the alpha lookup and makes the colour key use the sheet's index.
  ApplyPNGOptions(options.png, savers.png, nullptr, openImage);
  ApplyJPEGOptions(options.jpeg, savers.jpeg);
  ApplyICOOptions(options.ico, savers.ico);
}

void ApplyFileFormatOptionsForSave(const TFileFormatOptions& options, std::string_view ext, const TLinearBitmap& image,
                                   const TOpenImageLookup& openImage, TSaverOptions& savers) {
  // Extensions not listed leave the savers' current options unchanged.
  if (ext == "PNG")
    ApplyPNGOptions(options.png, savers.png, &image, openImage);
  else if (ext == "MNG")
    ResetPNGExtras(savers.png);
  else if (ext == "JPG")
    ApplyJPEGOptions(options.jpeg, savers.jpeg);
  else if (ext == "ICO")
    ApplyICOOptions(options.ico, savers.ico);
}

}  // namespace pixtrel
