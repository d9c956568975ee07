#include "app/document/FileFormatOptions.h"

#include <algorithm>
#include <memory>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "formats/ico/ICOLoader.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/png/PNGLoader.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

constexpr int32_t kFilterCount = static_cast<int32_t>(std::size(kPNGFilterCaptions));
// The list's first entry is filter mode -3 (try all).
constexpr int32_t kFirstFilterMode = TPNGLoader::kFilterTryAll;

std::unique_ptr<TLinearBitmap> AlphaChannelFrom(const TPNGOptionsSheet& sheet, const TOpenImageLookup& openImage) {
  const TLinearBitmap* source = openImage ? openImage(sheet.alphaWindowName) : nullptr;
  if (source == nullptr) throw Exception("Invalid PNG alpha channel defined in file format options");
  return std::make_unique<TLinearBitmap>(*source);
}

}  // namespace

TFileFormatOptions& FileFormatOptions() {
  static TFileFormatOptions options;
  return options;
}

std::string PNGQualityCaption(int32_t position) {
  return "Image quality: " + (position == 0 ? std::string("Lossless") : IntToStr(position));
}

void ApplyPNGOptions(const TPNGOptionsSheet& sheet, TPNGLoader& loader, const TLinearBitmap* image,
                     const TOpenImageLookup& openImage) {
  loader.ResetPNGOptions();
  loader.LossyTolerance = -std::clamp(sheet.qualityPosition, TPNGOptionsSheet::kLowestQuality, 0);
  loader.FilterMode = std::clamp(sheet.filterIndex, 0, kFilterCount - 1) + kFirstFilterMode;
  loader.BitsPerPixel = 8;
  if (sheet.transparentKey) {
    const bool colorKey = image != nullptr && image->PixelFormat() != TPixelFormat::Indexed8;
    loader.TransparentColor =
        colorKey ? static_cast<int32_t>(sheet.transparentColor & 0xFFFFFF) : std::clamp(sheet.transparentIndex, 0, 255);
  }
  if (sheet.alphaTransparency && image != nullptr) loader.AlphaBitmap = AlphaChannelFrom(sheet, openImage);
}

TICOOptionsSheet ICOOptionsSheetOf(const TICOLoader& loader) {
  return {loader.TransparentColor & 0xFFFFFF, std::clamp(loader.HotSpotX, 0, TICOOptionsSheet::kMaxHotSpot),
          std::clamp(loader.HotSpotY, 0, TICOOptionsSheet::kMaxHotSpot)};
}

void ApplyICOOptions(const TICOOptionsSheet& sheet, TICOLoader& loader) {
  loader.TransparentColor = sheet.transparentColor & 0xFFFFFF;
  loader.HotSpotX = std::clamp(sheet.hotSpotX, 0, TICOOptionsSheet::kMaxHotSpot);
  loader.HotSpotY = std::clamp(sheet.hotSpotY, 0, TICOOptionsSheet::kMaxHotSpot);
}

void ApplyAllFileFormatOptions(const TFileFormatOptions& options, const TOpenImageLookup& openImage) {
  ApplyPNGOptions(options.png, PNGLoader(), nullptr, openImage);
  ApplyJPEGOptions(options.jpeg, JPEGLoader());
  ApplyICOOptions(options.ico, ICOLoader());
}

void ApplyFileFormatOptionsForSave(const TFileFormatOptions& options, std::string_view ext, const TLinearBitmap& image,
                                   const TOpenImageLookup& openImage) {
  if (ext == "PNG")
    ApplyPNGOptions(options.png, PNGLoader(), &image, openImage);
  else if (ext == "MNG")
    PNGLoader().ResetPNGOptions();
  else if (ext == "JPG")
    ApplyJPEGOptions(options.jpeg, JPEGLoader());
  else if (ext == "ICO")
    ApplyICOOptions(options.ico, ICOLoader());
}

TSaverOptionsSnapshot::TSaverOptionsSnapshot()
    : pngFilter_(PNGLoader().FilterMode),
      pngTolerance_(PNGLoader().LossyTolerance),
      jpegQuality_(JPEGLoader().Quality),
      jpegTarget_(JPEGLoader().TargetSize),
      ico_{ICOLoader().TransparentColor, ICOLoader().HotSpotX, ICOLoader().HotSpotY} {}

TSaverOptionsSnapshot::~TSaverOptionsSnapshot() {
  PNGLoader().ResetPNGOptions();
  PNGLoader().FilterMode = pngFilter_;
  PNGLoader().LossyTolerance = pngTolerance_;
  JPEGLoader().Quality = jpegQuality_;
  JPEGLoader().TargetSize = jpegTarget_;
  ICOLoader().TransparentColor = ico_.transparentColor;
  ICOLoader().HotSpotX = ico_.hotSpotX;
  ICOLoader().HotSpotY = ico_.hotSpotY;
}

}  // namespace pixtrel
