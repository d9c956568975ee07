#pragma once
// The settings of the "File format options" dialog and the step that hands them to the PNG,
// JPEG and icon savers before a document is saved. The dialog edits one process-wide set
// (main thread only); every save of a document applies the part for its extension.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formats/jpeg/JPEGSaveOptions.h"
#include "image/Color.h"

namespace pixtrel {

class TICOLoader;
class TLinearBitmap;
class TPNGLoader;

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

// The PNG step: the loader's extras reset, lossy tolerance and filter mode from the sheet, 8 bits
// per pixel, the transparent colour key (the colour for a colour image, the index for a palette
// image or without an image) and, with an image, the alpha channel copied from the open window
// the sheet names. A name no open window has raises "Invalid PNG alpha channel defined in file
// format options".
void ApplyPNGOptions(const TPNGOptionsSheet& sheet, TPNGLoader& loader, const TLinearBitmap* image,
                     const TOpenImageLookup& openImage);

// The sheet as the loader's current values, and back.
TICOOptionsSheet ICOOptionsSheetOf(const TICOLoader& loader);
void ApplyICOOptions(const TICOOptionsSheet& sheet, TICOLoader& loader);

// What the dialog's OK hands on: the PNG step without an image, the JPEG and the icon sheet.
void ApplyAllFileFormatOptions(const TFileFormatOptions& options, const TOpenImageLookup& openImage);

// The step before saving Image with the upper-case extension Ext: "PNG" the whole PNG step, "MNG"
// only the reset of the PNG extras, "JPG" the JPEG sheet, "ICO" the icon sheet; other
// extensions keep their saver's current values ("CUR" those of the last OK or cursor load).
void ApplyFileFormatOptionsForSave(const TFileFormatOptions& options, std::string_view ext, const TLinearBitmap& image,
                                   const TOpenImageLookup& openImage);

// The savers' options as they are now, put back when the snapshot ends (after a "&Test" of the
// dialog, which sets them from pages that may yet be cancelled). The PNG extras end reset.
class TSaverOptionsSnapshot {
public:
  TSaverOptionsSnapshot();
  ~TSaverOptionsSnapshot();
  TSaverOptionsSnapshot(const TSaverOptionsSnapshot&) = delete;
  TSaverOptionsSnapshot& operator=(const TSaverOptionsSnapshot&) = delete;

private:
  int32_t pngFilter_, pngTolerance_, jpegQuality_;
  int64_t jpegTarget_;
  TICOOptionsSheet ico_;
};

}  // namespace pixtrel
