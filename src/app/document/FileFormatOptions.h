#pragma once
// The settings of the "File format options" dialog and the step that hands them to the PNG,
// JPEG and icon save options before a document is saved. The dialog edits one process-wide set
// (main thread only); every save of a document applies the part for its extension to the
// savers' current options, which that save then passes to its saver.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formats/ico/ICOLoader.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/jpeg/JPEGSaveOptions.h"
#include "formats/png/PNGLoader.h"
#include "image/Color.h"
#include "image/LoadSaveOptions.h"

namespace pixtrel {

class TLinearBitmap;

// The "PNG" sheet.
struct TPNGOptionsSheet {
  static constexpr int32_t kLowestQuality = -30;   // PNGQualityTrackBar: -30 (most lossy) ... 0
  static constexpr int32_t kMinimumSumFilter = 2;  // the list's "Auto detect - minimum sum"

  int32_t qualityPosition = 0;                       // 0 = lossless; tolerance = -position
  int32_t filterIndex = kMinimumSumFilter;           // PNGFilterBox; filter mode = index - 3
  bool transparentKey = false;                       // "T&ransparent color key"
  TColor transparentColor = MakeColor(255, 0, 255);  // PNGTransparentColorButton, for colour images
  int32_t transparentIndex = 255;                    // PNGTransparentEdit, 0..255, for palette images
  bool alphaTransparency = false;                    // "&Alpha transparency"
  std::string alphaWindowName;                       // AlphaChannelComboBox: a window's file name
};

// The "ICO/CUR" sheet.
struct TICOOptionsSheet {
  static constexpr int32_t kMaxHotSpot = 256;

  TColor transparentColor = 0;  // ICOTransparentColorButton
  int32_t hotSpotX = 0;         // CursotHotSpotXEdit, 0..256
  int32_t hotSpotY = 0;         // CursotHotSpotYEdit
};

struct TFileFormatOptions {
  TPNGOptionsSheet png;
  TJPEGOptionsSheet jpeg;
  TICOOptionsSheet ico;
};

// The settings the dialog shows and every document save applies. Main thread only.
TFileFormatOptions& FileFormatOptions();

// The options the savers of document windows use now: what the dialog's OK and the step before
// each save left, and what loads brought (an icon file's transparent colour, a cursor's hot
// spot). Main thread only.
struct TSaverOptions {
  TPNGSaveOptions png;
  TJPEGSaveOptions jpeg;
  TICOSaveOptions ico;

  // These options in the form a save through the loader registry takes.
  TSaveOptions ForSave() const;
};
TSaverOptions& SaverOptions();

// The image of the open document window whose file name (without folder) is Name, or null.
using TOpenImageLookup = std::function<const TLinearBitmap*(std::string_view name)>;

// The PNG list's captions, in the order of the filter modes -3 ... 4.
inline constexpr std::string_view kPNGFilterCaptions[] = {"Auto detect - try all (slow)",
                                                          "Auto detect - count runs",
                                                          "Auto detect - minimum sum",
                                                          "None",
                                                          "Sub",
                                                          "Up",
                                                          "Average",
                                                          "Paeth"};

// "Image quality:" and the track bar's position, or "Lossless" at 0.
std::string PNGQualityCaption(int32_t position);

// The PNG step: the extras (transparent colour, gamma, alpha channel, palette) reset, lossy
// tolerance and filter mode from the sheet, the transparent colour key (the colour for a colour
// image, the index for a palette image or without an image) and, with an image, the alpha
// channel copied from the open window the sheet names. A name no open window has raises
// "Invalid PNG alpha channel defined in file format options".
void ApplyPNGOptions(const TPNGOptionsSheet& sheet, TPNGSaveOptions& options, const TLinearBitmap* image,
                     const TOpenImageLookup& openImage);
// The PNG options without their extras: filter mode and lossy tolerance stay.
void ResetPNGExtras(TPNGSaveOptions& options);

// The sheet as the icon options' current values, and back.
TICOOptionsSheet ICOOptionsSheetOf(const TICOSaveOptions& options);
void ApplyICOOptions(const TICOOptionsSheet& sheet, TICOSaveOptions& options);

// What the dialog's OK hands on to savers: the PNG step without an image, the JPEG and the icon
// sheet.
void ApplyAllFileFormatOptions(const TFileFormatOptions& options, const TOpenImageLookup& openImage,
                               TSaverOptions& savers);

// The step before saving image with the upper-case extension ext: "PNG" the whole PNG step, "MNG"
// only the reset of the PNG extras, "JPG" the JPEG sheet, "ICO" the icon sheet; other
// extensions keep the savers' current values ("CUR" those of the last OK or cursor load).
void ApplyFileFormatOptionsForSave(const TFileFormatOptions& options, std::string_view ext, const TLinearBitmap& image,
                                   const TOpenImageLookup& openImage, TSaverOptions& savers);

}  // namespace pixtrel
