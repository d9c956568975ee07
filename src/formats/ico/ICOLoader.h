#pragma once
// TICOLoader: reads and writes icon (".ico") and cursor (".cur") files. Loading picks one image
// of the file (the first, or the one the user chooses) and builds a picture of it in which a
// chosen colour stands for transparent pixels; saving writes one image.
#include <cstdint>
#include <optional>
#include <string>

#include "formats/ico/IconList.h"
#include "formats/ico/IconPicture.h"
#include "image/BitmapLoader.h"

namespace pixtrel {

// The choice a load may ask for: which image of the file, and which colour stands for
// transparent pixels. The shell answers with its icon choice form.
class TIconChoice {
public:
  // The index of the chosen image, or none when the user cancels. TransparentColor comes in
  // as the current colour and goes out as the chosen one.
  virtual std::optional<int32_t> ChooseIcon(const TIconList& icons, TColor& transparentColor) = 0;

protected:
  ~TIconChoice() = default;
};

// What an icon load found besides the picture.
struct TICOLoadFindings {
  TIconKind Kind = TIconKind::Other;
  int32_t HotSpotX = 0;  // of the chosen image of a cursor; 0 for icons
  int32_t HotSpotY = 0;
  TColor TransparentColor = kIconTransparentDefault;  // the colour used for transparent pixels
};

// Reads the file and builds the picture of one image into Bitmap (changed only on success).
// Choice null takes the first image. Images read before a damaged one are still offered; a
// file whose first image is damaged fails with that image's error, one without images with
// ELinearBitmap "No icons in file". A cancelled choice raises EAbort.
TICOLoadFindings LoadICO(TSeekableStream& stream, TColor transparentColor, TIconChoice* choice, TLinearBitmap& bitmap);

class TICOLoader : public TBitmapLoader {
public:
  enum TSelectMode : uint8_t { kTakeFirst = 0, kAskUser = 2 };

  bool CanLoad(const std::string& ext) const override { return ext == "ICO" || ext == "CUR"; }
  bool CanSave(const std::string& ext) const override { return CanLoad(ext); }
  std::string GetLoadFilter() const override { return "Windows icon (*.ico)|*.ico|Windows cursor (*.cur)|*.cur"; }
  std::string GetSaveFilter() const override { return GetLoadFilter(); }

  // LoadICO with the options below; keeps the chosen transparent colour and, for a cursor, its
  // hot spot (main thread only).
  void LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  // One image: Bgr24 as 24 bits, Indexed8 as 4 bits (indexes up to 15) or 8 bits; other
  // formats through Bgr24. Pixels of TransparentColor are stored black with their mask bit set.
  // Ext "ICO" writes an icon, else a cursor with HotSpotX, HotSpotY. Exception "Image is too
  // large for icon" above 255 pixels either way.
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;

  // --- Options ------------------------------------------------------------------------------
  TColor TransparentColor = kIconTransparentDefault;
  TSelectMode SelectMode = kTakeFirst;
  int32_t HotSpotX = 0;
  int32_t HotSpotY = 0;
  // Asked in kAskUser mode; null takes the first image.
  TIconChoice* Choice = nullptr;
};

// Builds the one-image list SaveToStream writes (exposed for tests of the chosen depth).
TIconList IconListOf(const TLinearBitmap& bitmap, TIconKind kind, TColor transparentColor, int32_t hotSpotX,
                     int32_t hotSpotY);

// The process-wide icon loader registered in the loader registry.
TICOLoader& ICOLoader();

}  // namespace pixtrel
