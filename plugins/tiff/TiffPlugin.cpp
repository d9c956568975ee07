// Image-format plug-in for TIFF files through libtiff. Reads the first page of 8- and 16-bit
// grey, palette, RGB and RGBA files with any compression libtiff decodes; writes 8-bit grey,
// palette and RGB images uncompressed, with LZW or with Deflate ("compression=none|lzw|deflate"
// in the options text, LZW by default).
//
// Grey, palette and 8-bit RGB strips are read row by row so their values arrive unchanged;
// everything else goes through libtiff's RGBA decoder, which also handles YCbCr, CMYK, tiles,
// other bit depths and alpha (colours premultiplied by alpha, that is shown over black).
#include <tiffio.h>

#include <cstring>
#include <memory>
#include <vector>

#include "common/PluginImage.h"
#include "pixtrel/plugin.h"

namespace {

using namespace pixtrel::plugin;

// libtiff never allocates more than this for one block, whatever a file declares.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t{1} << 30;

enum class TLayout { Gray8, Gray16, Palette8, Rgb8, AnyByRgba };

int SilentHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TTiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TTiffFile = std::unique_ptr<TIFF, TTiffCloser>;

// Opens without libtiff writing messages to the terminal, with its allocations bounded.
TTiffFile OpenTiff(const char* fileName, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options, SilentHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, SilentHandler, nullptr);
  TTiffFile tif(TIFFOpenExt(fileName, mode, options));
  TIFFOpenOptionsFree(options);
  return tif;
}

uint16_t FieldOr(TIFF* tif, ttag_t tag, uint16_t fallback) {
  uint16_t value = fallback;
  TIFFGetFieldDefaulted(tif, tag, &value);
  return value;
}

TLayout LayoutOf(TIFF* tif) {
  const uint16_t bits = FieldOr(tif, TIFFTAG_BITSPERSAMPLE, 1);
  const uint16_t samples = FieldOr(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  const uint16_t photometric = FieldOr(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  const uint16_t planar = FieldOr(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  const uint16_t sampleFormat = FieldOr(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
  if (TIFFIsTiled(tif) || sampleFormat != SAMPLEFORMAT_UINT) return TLayout::AnyByRgba;
  const bool gray = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
  if (samples == 1 && bits == 8 && gray) return TLayout::Gray8;
  if (samples == 1 && bits == 16 && photometric == PHOTOMETRIC_MINISBLACK) return TLayout::Gray16;
  if (samples == 1 && bits == 8 && photometric == PHOTOMETRIC_PALETTE) return TLayout::Palette8;
  if (samples == 3 && bits == 8 && photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG)
    return TLayout::Rgb8;
  return TLayout::AnyByRgba;
}

// Bytes per pixel the decoding needs (the RGBA decoder works on 4-byte pixels).
int64_t DecodeBytesPerPixel(TLayout layout) {
  switch (layout) {
    case TLayout::Gray8:
    case TLayout::Palette8: return 1;
    case TLayout::Gray16: return 2;
    case TLayout::Rgb8: return 3;
    case TLayout::AnyByRgba: return 4;
  }
  return 4;
}

// What a row needs after libtiff read it, done while the row is still in the cache.
using TRowFix = void (*)(uint8_t* row, int32_t width);

void InvertGray(uint8_t* row, int32_t width) {
  for (int32_t x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
}

void SwapRedAndBlue(uint8_t* row, int32_t width) {
  for (int32_t x = 0; x < width; ++x) std::swap(row[x * 3], row[x * 3 + 2]);
}

// Reads every row of a stripped file into the container (rows of the file's own layout), each
// followed by fix when it is given.
bool ReadRows(TIFF* tif, TImageContainer& image, TRowFix fix = nullptr) {
  if (TIFFScanlineSize(tif) > image.BytesPerLine) return false;
  auto* pixels = static_cast<uint8_t*>(image.Pixels);
  for (int32_t y = 0; y < image.Height; ++y) {
    uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * image.BytesPerLine;
    if (TIFFReadScanline(tif, row, static_cast<uint32_t>(y), 0) < 0) return false;
    if (fix != nullptr) fix(row, image.Width);
  }
  return true;
}

// As libtiff's RGBA decoder does: a colour map whose entries all fit in 8 bits is taken as
// 8-bit, any other as 16-bit (the high bytes).
bool ReadColorMap(TIFF* tif, uint8_t* palette) {
  uint16_t* red = nullptr;
  uint16_t* green = nullptr;
  uint16_t* blue = nullptr;
  if (TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) != 1) return false;
  bool sixteenBit = false;
  for (int i = 0; i < 256; ++i) sixteenBit = sixteenBit || red[i] >= 256 || green[i] >= 256 || blue[i] >= 256;
  const int shift = sixteenBit ? 8 : 0;
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<uint8_t>(blue[i] >> shift);
    palette[i * 3 + 1] = static_cast<uint8_t>(green[i] >> shift);
    palette[i * 3 + 2] = static_cast<uint8_t>(red[i] >> shift);
  }
  return true;
}

// The RGBA decoder fills 4-byte pixels; they are packed to blue, green, red in the same buffer
// (each pixel moves towards the start, so nothing is overwritten before it is read).
bool ReadByRgba(TIFF* tif, TImageContainer& image) {
  auto* raster = static_cast<uint32_t*>(image.Pixels);
  if (TIFFReadRGBAImageOriented(tif, static_cast<uint32_t>(image.Width), static_cast<uint32_t>(image.Height), raster,
                                ORIENTATION_TOPLEFT, 1) != 1)
    return false;
  auto* target = static_cast<uint8_t*>(image.Pixels);
  const size_t count = static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t abgr = raster[i];
    target[i * 3] = static_cast<uint8_t>(TIFFGetB(abgr));
    target[i * 3 + 1] = static_cast<uint8_t>(TIFFGetG(abgr));
    target[i * 3 + 2] = static_cast<uint8_t>(TIFFGetR(abgr));
  }
  image.BytesPerLine = image.Width * 3;
  return true;
}

int32_t Decode(TIFF* tif, TLayout layout, TImageContainer& image) {
  switch (layout) {
    case TLayout::Gray8: {
      const bool inverted = FieldOr(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) == PHOTOMETRIC_MINISWHITE;
      return ReadRows(tif, image, inverted ? InvertGray : nullptr) ? PIXTREL_RESULT_OK : PIXTREL_RESULT_BAD_DATA;
    }
    case TLayout::Gray16: return ReadRows(tif, image) ? PIXTREL_RESULT_OK : PIXTREL_RESULT_BAD_DATA;
    case TLayout::Palette8:
      return ReadColorMap(tif, image.Palette) && ReadRows(tif, image) ? PIXTREL_RESULT_OK : PIXTREL_RESULT_BAD_DATA;
    case TLayout::Rgb8: return ReadRows(tif, image, SwapRedAndBlue) ? PIXTREL_RESULT_OK : PIXTREL_RESULT_BAD_DATA;
    case TLayout::AnyByRgba: return ReadByRgba(tif, image) ? PIXTREL_RESULT_OK : PIXTREL_RESULT_BAD_DATA;
  }
  return PIXTREL_RESULT_BAD_DATA;
}

int32_t PixelFormatOf(TLayout layout) {
  switch (layout) {
    case TLayout::Gray8: return PIXTREL_PIXELS_INDEXED8;
    case TLayout::Gray16: return PIXTREL_PIXELS_GRAY16;
    case TLayout::Palette8: return PIXTREL_PIXELS_INDEXED8;
    default: return PIXTREL_PIXELS_BGR24;
  }
}

// With an allocator the rows go straight into the host's image; the RGBA decoder needs 4-byte
// pixels of its own first, so its result is moved over afterwards.
int32_t LoadTiff(const char* fileName, TImageContainer& image, const TPixelAllocator* allocator) {
  const int64_t fileBytes = FileSizeOf(fileName);
  if (fileBytes < 0) return PIXTREL_RESULT_OPEN_FAILED;
  TTiffFile tif = OpenTiff(fileName, "r");
  if (!tif) return PIXTREL_RESULT_BAD_DATA;
  uint32_t width = 0;
  uint32_t height = 0;
  if (TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
      TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) != 1)
    return PIXTREL_RESULT_BAD_DATA;
  const TLayout layout = LayoutOf(tif.get());
  const int64_t bytesPerPixel = DecodeBytesPerPixel(layout);
  if (!DeclaredImageFits(width, height, bytesPerPixel, fileBytes)) return PIXTREL_RESULT_BAD_DATA;
  const bool intoHost = allocator != nullptr && layout != TLayout::AnyByRgba;
  TImageContainer decoded{};
  decoded.Options = image.Options;
  const bool allocated = intoHost
                             ? AllocateHostContainer(decoded, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                     PixelFormatOf(layout), *allocator)
                             : AllocateContainer(decoded, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                 static_cast<int32_t>(width * bytesPerPixel), PixelFormatOf(layout),
                                                 layout == TLayout::Palette8);
  if (!allocated) return PIXTREL_RESULT_BAD_DATA;
  const int32_t result = Decode(tif.get(), layout, decoded);
  if (result != PIXTREL_RESULT_OK) {
    if (!intoHost) FreeContainer(decoded);
    return result;
  }
  if (allocator != nullptr && !intoHost && !MoveIntoHostContainer(decoded, *allocator)) return PIXTREL_RESULT_BAD_DATA;
  decoded.Options = image.Options;
  image = decoded;
  return PIXTREL_RESULT_OK;
}

// ---- Writing ---------------------------------------------------------------------------------

bool CompressionFromOptions(const char* options, uint16_t& compression) {
  const std::string name = OptionValue(options, "compression");
  if (name.empty() || SameIgnoringCase(name, "lzw"))
    compression = COMPRESSION_LZW;
  else if (SameIgnoringCase(name, "deflate") || SameIgnoringCase(name, "zip"))
    compression = COMPRESSION_ADOBE_DEFLATE;
  else if (SameIgnoringCase(name, "none"))
    compression = COMPRESSION_NONE;
  else
    return false;
  return true;
}

void WriteColorMap(TIFF* tif, const uint8_t* palette) {
  std::vector<uint16_t> red(256), green(256), blue(256);
  for (int i = 0; i < 256; ++i) {
    blue[i] = static_cast<uint16_t>(palette[i * 3] * 257);
    green[i] = static_cast<uint16_t>(palette[i * 3 + 1] * 257);
    red[i] = static_cast<uint16_t>(palette[i * 3 + 2] * 257);
  }
  TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

void SetHeader(TIFF* tif, const TImageContainer& image, uint16_t compression) {
  const bool rgb = image.PixelFormat == PIXTREL_PIXELS_BGR24;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.Width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.Height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t{8});
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(rgb ? 3 : 1));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  if (compression != COMPRESSION_NONE) TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (rgb) {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  } else if (IsGrayRamp(image.Palette)) {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  } else {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    WriteColorMap(tif, image.Palette);
  }
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
}

bool WriteRows(TIFF* tif, const TImageContainer& image) {
  const bool rgb = image.PixelFormat == PIXTREL_PIXELS_BGR24;
  const size_t rowBytes = static_cast<size_t>(image.Width) * (rgb ? 3 : 1);
  std::vector<uint8_t> row(rowBytes);
  const auto* pixels = static_cast<const uint8_t*>(image.Pixels);
  for (int32_t y = 0; y < image.Height; ++y) {
    const uint8_t* source = pixels + static_cast<ptrdiff_t>(y) * image.BytesPerLine;
    std::memcpy(row.data(), source, rowBytes);
    if (rgb)
      for (size_t x = 0; x < rowBytes; x += 3) std::swap(row[x], row[x + 2]);
    if (TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) < 0) return false;
  }
  return TIFFWriteDirectory(tif) == 1;
}

int32_t SaveTiff(const char* fileName, const TImageContainer& image) {
  if (image.PixelFormat != PIXTREL_PIXELS_BGR24 && image.PixelFormat != PIXTREL_PIXELS_INDEXED8)
    return PIXTREL_RESULT_UNSUPPORTED_FORMAT;
  if (image.Width < 1 || image.Height < 1 || image.Pixels == nullptr) return PIXTREL_RESULT_BAD_DATA;
  uint16_t compression = COMPRESSION_LZW;
  if (!CompressionFromOptions(image.Options, compression)) return PIXTREL_RESULT_UNSUPPORTED_FORMAT;
  TTiffFile tif = OpenTiff(fileName, "w");
  if (!tif) return PIXTREL_RESULT_OPEN_FAILED;
  SetHeader(tif.get(), image, compression);
  if (!WriteRows(tif.get(), image)) return PIXTREL_RESULT_BAD_DATA;
  if (TIFFFlush(tif.get()) != 1) return PIXTREL_RESULT_CLOSE_FAILED;
  return PIXTREL_RESULT_OK;
}

}  // namespace

extern "C" {

PIXTREL_PLUGIN_EXPORT int32_t PixtrelPluginInterfaceVersion(void) { return PIXTREL_PLUGIN_INTERFACE_VERSION; }

PIXTREL_PLUGIN_EXPORT const char* LibGetLoadFilter(void) { return "TIFF image (*.tif;*.tiff)|*.tif;*.tiff"; }

PIXTREL_PLUGIN_EXPORT const char* LibGetSaveFilter(void) { return "TIFF image (*.tif;*.tiff)|*.tif;*.tiff"; }

PIXTREL_PLUGIN_EXPORT int32_t LibLoadImage(const char* fileName, char* /*extension*/, TImageContainer* image) {
  if (fileName == nullptr || image == nullptr) return PIXTREL_RESULT_OPEN_FAILED;
  return LoadTiff(fileName, *image, nullptr);
}

PIXTREL_PLUGIN_EXPORT int32_t LibLoadImageInto(const char* fileName, char* /*extension*/, TImageContainer* image,
                                               const TPixelAllocator* allocator) {
  if (fileName == nullptr || image == nullptr || allocator == nullptr) return PIXTREL_RESULT_OPEN_FAILED;
  return LoadTiff(fileName, *image, allocator);
}

PIXTREL_PLUGIN_EXPORT int32_t LibSaveImage(const char* fileName, char* /*extension*/, TImageContainer* image) {
  if (fileName == nullptr || image == nullptr) return PIXTREL_RESULT_OPEN_FAILED;
  return SaveTiff(fileName, *image);
}

PIXTREL_PLUGIN_EXPORT int32_t LibFreeImage(TImageContainer* image) {
  if (image != nullptr) FreeContainer(*image);
  return PIXTREL_RESULT_OK;
}

}  // extern "C"
