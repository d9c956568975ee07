/*
 * Encodes a pixel buffer into an in-memory JPEG through libjpeg. EncodeJPEG builds a TEncoding,
 * which installs the error manager and creates the compress object. It then runs every libjpeg
 * call inside one JPEGGuarded body, so a codec failure jumps back and raises instead of ending the
 * process. Gray8, Bgr24 and Bgrx32 rows go to libjpeg straight from the caller's buffer; Gray16
 * and Indexed8 rows are first rewritten into one scratch row by ConvertRow. libjpeg grows the
 * output buffer, and it is copied into a vector before TEncoding frees it.
 */
#include "formats/jpeg/JPEGCompressor.h"

#include <cstdlib>
#include <cstring>

#include "formats/jpeg/JPEGErrorManager.h"

namespace pixtrel {
namespace {

// Layouts libjpeg takes as they stand; the others go through a converted row.
bool IsDirectLayout(TJPEGInputLayout layout) {
  return layout == TJPEGInputLayout::Gray8 || layout == TJPEGInputLayout::Bgr24 || layout == TJPEGInputLayout::Bgrx32;
}

// Gray16 is cut to one byte per pixel, so it is fed as greyscale. Indexed8 is expanded to
// blue-green-red triples, so it falls through to JCS_EXT_BGR together with Bgr24.
J_COLOR_SPACE InputColorSpace(TJPEGInputLayout layout) {
  switch (layout) {
    case TJPEGInputLayout::Gray8:
    case TJPEGInputLayout::Gray16: return JCS_GRAYSCALE;
    case TJPEGInputLayout::Bgrx32: return JCS_EXT_BGRX;
    case TJPEGInputLayout::Bgr24:
    case TJPEGInputLayout::Indexed8: break;
  }
  return JCS_EXT_BGR;
}

// The count follows the colour space, so it always matches it: Bgrx32 rows are 4 bytes a pixel,
// grey rows 1, all others 3.
int InputComponents(TJPEGInputLayout layout) {
  switch (InputColorSpace(layout)) {
    case JCS_GRAYSCALE: return 1;
    case JCS_EXT_BGRX: return 4;
    default: return 3;
  }
}

// Converts one row of a layout that libjpeg cannot take directly.
void ConvertRow(const TJPEGInput& input, const uint8_t* source, uint8_t* target) {
  if (input.layout == TJPEGInputLayout::Gray16) {
    // Byte 2x+1 of each pair is the high byte of a little-endian sample: the sample 0x12AB gives
    // 0x12.
    for (int32_t x = 0; x < input.width; ++x) target[x] = source[2 * x + 1];
    return;
  }
  // Each index selects three palette bytes: index 5 copies palette bytes 15 to 17.
  for (int32_t x = 0; x < input.width; ++x) std::memcpy(target + 3 * x, input.palette + 3 * source[x], 3);
}

// The libjpeg state of one encoding, released on every path.
struct TEncoding {
  TJPEGErrorManager errors;
  jpeg_compress_struct info{};
  unsigned char* output = nullptr;  // grown by libjpeg with malloc
  unsigned long output_size = 0;

  TEncoding() {
    info.err = JPEGInstallErrorManager(errors);
    JPEGGuarded(errors, [&] { jpeg_create_compress(&info); });
  }
  ~TEncoding() {
    jpeg_destroy_compress(&info);  // harmless when creation failed: it checks for memory
    std::free(output);
  }
  TEncoding(const TEncoding&) = delete;
  TEncoding& operator=(const TEncoding&) = delete;
};

}  // namespace

std::vector<uint8_t> EncodeJPEG(const TJPEGInput& input, int quality, bool grayscale_output) {
  TEncoding encoding;
  std::vector<uint8_t> convertedRow;
  // Three bytes a pixel covers both converted layouts (Gray16 fills only the first width bytes). A
  // non-empty row is what later tells the loop to convert.
  if (!IsDirectLayout(input.layout)) convertedRow.resize(size_t(input.width) * 3);
  JPEGGuarded(encoding.errors, [&] {
    jpeg_compress_struct& info = encoding.info;
    jpeg_mem_dest(&info, &encoding.output, &encoding.output_size);
    info.image_width = static_cast<JDIMENSION>(input.width);
    info.image_height = static_cast<JDIMENSION>(input.height);
    info.input_components = InputComponents(input.layout);
    info.in_color_space = InputColorSpace(input.layout);
    jpeg_set_defaults(&info);
    // A quality of 0 or less keeps the defaults set just above. Values above 100 are clamped, so
    // 150 encodes as 100.
    if (quality > 0) jpeg_set_quality(&info, quality > 100 ? 100 : quality, TRUE);
    if (grayscale_output) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      // Row y starts y times stride bytes after pixels: with a stride of 1000, scanline 3 starts
      // at byte 3000.
      const uint8_t* source = input.pixels + ptrdiff_t(info.next_scanline) * input.stride;
      JSAMPROW row = const_cast<JSAMPROW>(source);
      if (!convertedRow.empty()) {
        ConvertRow(input, source, convertedRow.data());
        row = convertedRow.data();
      }
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
  });
  // The bytes are copied while TEncoding still owns the buffer; its destructor frees it here and
  // also when the guarded body throws.
  return std::vector<uint8_t>(encoding.output, encoding.output + encoding.output_size);
}

}  // namespace pixtrel
