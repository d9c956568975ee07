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
#include "image/LoadQuestions.h"

namespace pixtrel {

// The choice a load may ask for: which image of the file, and which colour stands for
// transparent pixels. The shell answers with its icon choice form; a load without it takes the
// first image.
class TIconChoice : public virtual TLoadQuestions {
public:
  // The index of the chosen image, or none when the user cancels. transparentColor comes in
  // as the current colour and goes out as the chosen one.
  virtual std::optional<int32_t> ChooseIcon(const TIconList& icons, TColor& transparentColor) = 0;

protected:
  ~TIconChoice() = default;
};

// How an icon load is done.
struct TICOLoadOptions {
  // The colour that stands for transparent pixels in the picture (the choice may change it).
  TColor TransparentColor = kIconTransparentDefault;
};

// What an icon load found besides the picture.
struct TICOLoadFindings {
  TIconKind Kind = TIconKind::Other;
  int32_t ChosenIcon = 0;  // index of the image taken
  int32_t HotSpotX = 0;    // of the chosen image of a cursor; 0 for icons
  int32_t HotSpotY = 0;
  TColor TransparentColor = kIconTransparentDefault;  // the colour used for transparent pixels
};

// How an icon or cursor file is written.
struct TICOSaveOptions {
  // Pixels of this colour are stored black with their mask bit set.
  TColor TransparentColor = kIconTransparentDefault;
  // The hot spot written for the image.
  int32_t HotSpotX = 0;
  int32_t HotSpotY = 0;
};

// What an icon load brings to the saves after it: the transparent colour used, and a cursor's
// hot spot.
void KeepIconFindings(const TICOLoadFindings& found, TICOSaveOptions& options);

// Reads the file and builds the picture of one image into bitmap (changed only on success).
// choice null takes the first image. Images read before a damaged one are still offered; a
// file whose first image is damaged fails with that image's error, one without images with
// ELinearBitmap "No icons in file". A cancelled choice raises EAbort.
TICOLoadFindings LoadICO(TSeekableStream& stream, const TICOLoadOptions& options, TIconChoice* choice,
                         TLinearBitmap& bitmap);

class TICOLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "ICO" || ext == "CUR"; }
  bool CanSave(const std::string& ext) const override { return CanLoad(ext); }
  std::string GetLoadFilter() const override { return "Windows icon (*.ico)|*.ico|Windows cursor (*.cur)|*.cur"; }
  std::string GetSaveFilter() const override { return GetLoadFilter(); }

  // LoadICO with the call's TICOLoadOptions, asking the call's TIconChoice when it has one; the
  // findings are a TICOLoadFindings.
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
  // One image, with the call's TICOSaveOptions: Bgr24 as 24 bits, Indexed8 as 4 bits (indexes
  // up to 15) or 8 bits; other formats through Bgr24. ext "ICO" writes an icon, else a cursor.
  // Exception "Image is too large for icon" above 255 pixels either way.
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                    const TSaveOptions& options) override;
};

// Builds the one-image list SaveToStream writes (exposed for tests of the chosen depth).
TIconList IconListOf(const TLinearBitmap& bitmap, TIconKind kind, TColor transparentColor, int32_t hotSpotX,
                     int32_t hotSpotY);

// The process-wide icon loader registered in the loader registry.
TICOLoader& ICOLoader();

}  // namespace pixtrel
