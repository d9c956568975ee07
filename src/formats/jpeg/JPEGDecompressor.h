#pragma once
// One JPEG decoding from a memory block: read the header, choose the output scale, decode the
// rows into a caller's buffer. Colour files come out as blue-green-red triples, greyscale files
// as one grey byte per pixel. Four-component (CMYK, YCCK) files, as print software writes
// them, are turned into blue-green-red the way djpeg does (inverted CMYK, as Adobe stores it). Every libjpeg failure
// raises EJPEG; nothing ends the process.
#include <cstddef>
#include <cstdint>

#include "formats/jpeg/JPEGErrorManager.h"
#include "formats/jpeg/JPEGMemorySource.h"

namespace pixtrel {

class TJPEGDecompressor {
public:
  // Reads the header of the JPEG in Data (which must stay alive while this object is used).
  TJPEGDecompressor(const uint8_t* data, size_t size);
  ~TJPEGDecompressor();
  TJPEGDecompressor(const TJPEGDecompressor&) = delete;
  TJPEGDecompressor& operator=(const TJPEGDecompressor&) = delete;

  int32_t FullWidth() const;
  int32_t FullHeight() const;
  // True for single-component files: they decode to one grey byte per pixel.
  bool IsGrayscale() const;
  bool IsCMYK() const;

  // Output at 1/Denominator (1, 2, 4 or 8). The preview form uses libjpeg's fast integer
  // transform without fancy upsampling; otherwise libjpeg's accurate defaults apply.
  void SetScale(int denominator, bool fastPreview);
  int32_t OutputWidth() const;
  int32_t OutputHeight() const;
  int32_t OutputPixelSize() const;  // 1 for grey, 3 for blue-green-red

  // Decodes every row; row y goes to FirstRow + y * Stride, OutputWidth * OutputPixelSize bytes.
  void Decode(uint8_t* firstRow, ptrdiff_t stride);

private:
  TJPEGErrorManager errors_;
  TJPEGMemorySource source_;
  jpeg_decompress_struct info_{};
  bool created_ = false;
};

// The smallest scale 1/1 .. 1/8 at which an image of Width x Height still covers the wanted
// maximum size: halving stops as soon as half the width or half the height would fall below it.
int JPEGChooseScaleDenominator(int32_t width, int32_t height, int32_t maxWidth, int32_t maxHeight);

}  // namespace pixtrel
