/*
 * Connects icon and cursor files to the loader interface. Loading reads the whole file into a
 * TIconList, lets an optional TIconChoice pick one image and the transparent colour, and turns
 * that image into a picture with AssignIconImage. Saving goes the other way: IconListOf builds one
 * TIconImage with bottom-up colour rows and mask bits for the transparent colour, and TIconList
 * writes it. KeepIconFindings carries the transparent colour and a cursor's hot spot from a load
 * into later saves.
 */
#include "formats/ico/ICOLoader.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "image/WriterFormat.h"

namespace pixtrel {

namespace {

// The directory entry stores each side in one byte, so 255 is the largest side a saved image can
// state.
constexpr int32_t kLargestSide = 255;

// Only the low 24 bits of the colour are compared, so a value with its high byte set still matches
// its entry.
bool IsColor(const TPaletteEntry& entry, TColor color) { return PaletteEntryColor(entry) == (color & 0xFFFFFF); }

bool IsColor(const uint8_t* bgr, TColor color) {
  return bgr[0] == BlueOf(color) && bgr[1] == GreenOf(color) && bgr[2] == RedOf(color);
}

// Reads the list; a failure after the first image leaves the images read before it.
void ReadIcons(TSeekableStream& stream, TIconList& icons) {
  // EAbort always passes through. Other failures are swallowed only once at least one image was
  // read, so the user can still choose among the images that loaded.
  try {
    icons.LoadFromStream(stream);
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    if (icons.Count() == 0) throw;
  }
  if (icons.Count() == 0) throw ELinearBitmap("No icons in file");
}

// Picture rows run top-down and icon rows bottom-up, hence row h - 1 - r. Transparent pixels get
// only their mask bit, and their colour bytes keep the zeros the image was allocated with.
void FillTrueColor(const TLinearBitmap& bitmap, TColor transparent, TIconImage& image) {
  const int32_t h = bitmap.Height();
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* source = bitmap.Row(h - 1 - r);
    uint8_t* row = image.XorRow(r);
    for (int32_t x = 0; x < bitmap.Width(); ++x, source += 3) {
      if (IsColor(source, transparent)) {
        image.SetTransparent(x, r);  // stored black
      } else {
        std::copy(source, source + 3, row + 3 * x);
      }
    }
  }
}

// The highest index that a visible pixel uses (at least 1).
int32_t HighestVisibleIndex(const TLinearBitmap& bitmap, TColor transparent) {
  // Starting at 1 keeps the result at 1 even when every pixel is transparent. Indexes of
  // transparent pixels are ignored because those pixels are stored as index 0 with the mask bit
  // set.
  int32_t highest = 1;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x)
      if (!IsColor(bitmap.Palette()[row[x]], transparent)) highest = std::max<int32_t>(highest, row[x]);
  }
  return highest;
}

void FillIndexed(const TLinearBitmap& bitmap, TColor transparent, TIconImage& image) {
  const TPaletteEntry* palette = bitmap.Palette();
  std::vector<uint8_t>& entries = image.Palette();
  // Every entry of the image's palette is filled: 16 for 4 bits, 256 for 8 bits. Entries holding
  // the transparent colour are written as zeros.
  for (int32_t i = 0; i < image.PaletteCount(); ++i) {
    const bool hidden = IsColor(palette[i], transparent);
    entries[4 * i] = hidden ? 0 : palette[i].Red;
    entries[4 * i + 1] = hidden ? 0 : palette[i].Green;
    entries[4 * i + 2] = hidden ? 0 : palette[i].Blue;
    entries[4 * i + 3] = hidden ? 0 : 1;
  }
  const int32_t h = bitmap.Height();
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* source = bitmap.Row(h - 1 - r);
    uint8_t* row = image.XorRow(r);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      if (IsColor(palette[source[x]], transparent)) {
        image.SetTransparent(x, r);  // index 0
      } else if (image.BitCount() == 8) {
        row[x] = source[x];
      } else {
        // For 4 bits, even x goes to the high nibble and odd x to the low one, and OR-ing relies
        // on the row starting zeroed. Example: indexes 3 and 10 at x 0 and 1 give the byte 0x3A.
        row[x >> 1] |= static_cast<uint8_t>((x & 1) ? source[x] : source[x] << 4);
      }
    }
  }
}

}  // namespace

// The chosen index starts at 0, so a load without a choice takes the first image. The transparent
// colour passed to AssignIconImage is the one the choice returned, or the option's when there is
// no choice.
TICOLoadFindings LoadICO(TSeekableStream& stream, const TICOLoadOptions& options, TIconChoice* choice,
                         TLinearBitmap& bitmap) {
  TIconList icons;
  ReadIcons(stream, icons);
  TICOLoadFindings found;
  found.Kind = icons.Kind;
  found.TransparentColor = options.TransparentColor;
  if (choice != nullptr) {
    const std::optional<int32_t> answer = choice->ChooseIcon(icons, found.TransparentColor);
    // An index outside the list is treated like a cancel.
    if (!answer || *answer < 0 || *answer >= icons.Count()) throw EAbort();
    found.ChosenIcon = *answer;
  }
  const TIconImage& image = icons.Item(found.ChosenIcon);
  if (found.Kind == TIconKind::Cursor) {  // icons hold their plane and bit counts there
    found.HotSpotX = image.HotSpotX;
    found.HotSpotY = image.HotSpotY;
  }
  AssignIconImage(image, bitmap, found.TransparentColor);
  return found;
}

void KeepIconFindings(const TICOLoadFindings& found, TICOSaveOptions& options) {
  options.TransparentColor = found.TransparentColor;
  if (found.Kind != TIconKind::Cursor) return;  // icons hold their plane and bit counts there
  options.HotSpotX = found.HotSpotX;
  options.HotSpotY = found.HotSpotY;
}

TLoadFindings TICOLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                         const TLoadOptions& options) {
  TLoadFindings found;
  found.Put(LoadICO(stream, options.Get<TICOLoadOptions>(), options.QuestionsOf<TIconChoice>(), bitmap));
  return found;
}

TIconList IconListOf(const TLinearBitmap& bitmap, TIconKind kind, TColor transparentColor, int32_t hotSpotX,
                     int32_t hotSpotY) {
  // The side check runs before the empty-image check, so an oversized bitmap always reports "Image
  // is too large for icon".
  if (bitmap.Width() > kLargestSide || bitmap.Height() > kLargestSide) RaiseImageTooLargeForIcon();
  if (!bitmap.HasImage()) RaiseInvalidBitmapSize();
  TLinearBitmap converted;
  const TLinearBitmap& source = StoredFormOf(bitmap, {TPixelFormat::Indexed8, TPixelFormat::Bgr24}, converted);
  TIconList icons;
  icons.Kind = kind;
  if (source.PixelFormat() == TPixelFormat::Bgr24) {
    FillTrueColor(source, transparentColor, icons.Add(source.Width(), source.Height(), 24));
  } else {
    // Example: a highest visible index of 15 stores 4 bits with 16 palette entries; 16 or more
    // needs 8 bits with 256 entries.
    const int32_t bits = HighestVisibleIndex(source, transparentColor) > 15 ? 8 : 4;
    FillIndexed(source, transparentColor, icons.Add(source.Width(), source.Height(), bits));
  }
  // The hot spot is set for icons as well; for them it only ends up in the directory entry.
  icons.Item(0).HotSpotX = hotSpotX;
  icons.Item(0).HotSpotY = hotSpotY;
  return icons;
}

void TICOLoader::SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                              const TSaveOptions& options) {
  // Any extension other than "ICO", such as "CUR", writes a cursor.
  const TIconKind kind = ext == "ICO" ? TIconKind::Icon : TIconKind::Cursor;
  const TICOSaveOptions& icon = options.Get<TICOSaveOptions>();
  IconListOf(bitmap, kind, icon.TransparentColor, icon.HotSpotX, icon.HotSpotY).SaveToStream(stream);
}

TICOLoader& ICOLoader() {
  static TICOLoader loader;
  return loader;
}

}  // namespace pixtrel
