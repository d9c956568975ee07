/*
 * Encodes an image into a memory stream as PNG or JPEG with the current saver options, records the
 * encoded length, and decodes the same stream back so the sheet can show what a reader would get.
 * CompressionFiguresOf turns that length and the image's dimensions and size into the three
 * caption strings.
 */
#include "app/document/CompressionTest.h"

#include <charconv>

#include "app/document/FileFormatOptions.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/png/PNGLoader.h"
#include "streams/MemStream.h"

namespace pixtrel {

namespace {

// Fixed decimals whatever the process locale.
std::string FixedDecimals(double value, int32_t decimals) {
  char text[64];
  // std::to_chars does not consult the locale, so the decimal separator is always a dot.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

}  // namespace

TCompressionTest RunCompressionTest(const TLinearBitmap& image, std::string_view ext, const TSaverOptions& options) {
  if (!image.HasImage()) RaiseInvalidBitmapSize();
  TMemStream stream;
  TCompressionTest test;
  if (ext == "PNG") {
    PNGLoader().SaveToStream(stream, "PNG", image, options.ForSave());
    test.bytes = stream.Size();
    // The stream is rewound so the decoder starts at the first byte written.
    stream.Seek(0);
    LoadPNG(stream, TPNGLoadOptions{.KeepExtras = false}, test.decoded);
  } else if (ext == "JPG") {
    JPEGLoader().SaveToStream(stream, "JPG", image, options.ForSave());
    test.bytes = stream.Size();
    stream.Seek(0);
    LoadJPEG(stream, TJPEGLoadOptions{}, test.decoded);
  } else {
    // Any extension other than "PNG" or "JPG" raises here, so no partial result is returned.
    RaiseUnsupportedFileFormat(std::string(ext));
  }
  return test;
}

TCompressionFigures CompressionFiguresOf(int64_t bytes, const TLinearBitmap& image) {
  const double pixels = static_cast<double>(image.Width()) * image.Height();
  const double uncompressed = static_cast<double>(image.Size());
  TCompressionFigures figures;
  // Adding 512 rounds to the nearest kilobyte: 1535 bytes give 1 kb, 1536 bytes give 2 kb.
  figures.fileSize = "Compressed file size: " + IntToStr((bytes + 512) / 1024) + " kb";
  // For example, 30000 bytes from a 300000-byte image give "Ratio: 10.0%", and 2500 bytes for a
  // 100 x 100 image give "Bits per pixel: 2.0000".
  figures.ratio = "Ratio: " + FixedDecimals(100.0 * static_cast<double>(bytes) / uncompressed, 1) + "%";
  figures.bitsPerPixel = "Bits per pixel: " + FixedDecimals(8.0 * static_cast<double>(bytes) / pixels, 4);
  return figures;
}

}  // namespace pixtrel
