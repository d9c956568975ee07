/*
 * Encodes a bitmap as a PNG, or as the first image of an MNG. `WritePNG` takes one of two paths.
 * If the lossy option applies, it quantizes a copy and writes that copy with the filter the
 * quantizer returns. Otherwise it resolves the filter mode, which may mean one trial save per mode
 * in memory. `TPNGWriter` picks the IHDR layout from the pixel format and writes the chunks in
 * order. The whole image goes into one IDAT, whose length is patched after deflating, so the
 * output stream must be seekable.
 */
#include "formats/png/PNGWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "formats/png/PNGChunk.h"
#include "formats/png/PNGFilters.h"
#include "formats/png/PNGLossy.h"
#include "formats/png/PNGRowUnpack.h"
#include "image/ProgressUpdate.h"
#include "streams/Adler32.h"
#include "streams/BufStream.h"
#include "streams/CRC32.h"
#include "streams/CRC32Stream.h"
#include "streams/Deflate.h"
#include "streams/MemStream.h"

namespace pixtrel::png {
namespace {

// IHDR fields chosen from the image; `channels` follows from `color_type`.
struct RowLayout {
  uint8_t color_type = 0;
  uint8_t depth = 8;
  int channels = 1;
  uint8_t filter_method = 0;
};

// A whole chunk with a small body: length, type, data, CRC.
void WriteChunk(TBaseStream& out, uint32_t type, const std::vector<uint8_t>& data) {
  // 12 bytes cover the length, type and CRC fields; the CRC covers the type and data only.
  std::vector<uint8_t> chunk(12 + data.size());
  WriteBE32(chunk.data(), static_cast<uint32_t>(data.size()));
  WriteBE32(chunk.data() + 4, type);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  WriteBE32(chunk.data() + 8 + data.size(), CRC32Of(chunk.data() + 4, 4 + data.size()));
  out.Write(chunk.data(), static_cast<int32_t>(chunk.size()));
}

// Entries matching this are trimmed from the end of the written palette.
bool HasBlackEntry(const TPaletteEntry& e) { return e.Red == 0 && e.Green == 0 && e.Blue == 0; }

class TPNGWriter {
public:
  TPNGWriter(TSeekableStream& out, const TLinearBitmap& image, const TPNGSaveOptions& options, bool mng)
      : out_(out), image_(image), options_(options), mng_(mng) {}

  // A mode of 0 or more is one filter type for every row; a negative mode is passed to
  // `ChooseFilter` to pick a filter per row.
  void Write(int32_t filterMode) {
    filterMode_ = filterMode;
    const RowLayout layout = ChooseLayout();
    WriteSignature();
    WriteHeader(layout);
    // The chunk order PNG prescribes: gamma before the palette, transparency after it.
    WriteGamma();
    WritePalette(layout);
    WriteTransparency(layout);
    WriteImageData(layout);
    WriteChunk(out_, kIEND, {});
  }

private:
  RowLayout ChooseLayout() const {
    RowLayout layout;
    const TLinearBitmap* alpha = options_.AlphaBitmap.get();
    switch (image_.PixelFormat()) {
      // 16-bit grey shares the grey test with Indexed8 but with depth 16.
      case TPixelFormat::Gray16: layout.depth = 16; [[fallthrough]];
      case TPixelFormat::Indexed8:
        if (image_.IsGrayScale()) {
          // The alpha bitmap is checked and used only for grey and RGB; palette images ignore it.
          CheckAlpha(alpha);
          layout.color_type = alpha ? kGrayAlpha : kGray;
        } else {
          layout.color_type = kPalette;
        }
        break;
      case TPixelFormat::Bgr24:
        CheckAlpha(alpha);
        layout.color_type = alpha ? kRGBAlpha : kRGB;
        // Intrapixel differencing is only used for RGB in MNG; it is recorded in the IHDR
        // filter-method byte.
        if (mng_) layout.filter_method = kIntrapixelDifferencing;
        break;
      default: RaiseUnsupportedPixelFormat();
    }
    layout.channels = ChannelsOf(layout.color_type);
    return layout;
  }

  // An alpha plane must be 8-bit indexed and exactly the image's size.
  void CheckAlpha(const TLinearBitmap* alpha) const {
    if (alpha && (alpha->PixelFormat() != TPixelFormat::Indexed8 || alpha->Width() != image_.Width() ||
                  alpha->Height() != image_.Height()))
      RaiseInvalidAlphaChannel();
  }

  void WriteSignature() { out_.Write(mng_ ? kMNGSignature : kPNGSignature, 8); }

  void WriteHeader(const RowLayout& layout) {
    // Compression method and interlace bytes stay 0: deflate, no interlacing.
    std::vector<uint8_t> data(13, 0);
    WriteBE32(&data[0], static_cast<uint32_t>(image_.Width()));
    WriteBE32(&data[4], static_cast<uint32_t>(image_.Height()));
    data[8] = layout.depth;
    data[9] = layout.color_type;
    data[11] = layout.filter_method;
    WriteChunk(out_, kIHDR, data);
  }

  void WritePalette(const RowLayout& layout) {
    const TPaletteEntry* palette = nullptr;
    // RGB images may carry the suggested palette as a PLTE chunk too.
    if (layout.color_type == kPalette)
      palette = image_.Palette();
    else if (options_.SuggestedPalette && (layout.color_type == kRGB || layout.color_type == kRGBAlpha))
      palette = options_.SuggestedPalette->data();
    if (!palette) return;
    // The palette is read as `kPaletteEntryCount` entries.
    int count = kPaletteEntryCount;
    while (count > 1 && HasBlackEntry(palette[count - 1])) --count;
    // Black entries after the last coloured one are left out only while no pixel (and no
    // transparent index) refers to them: every index must lie inside the written palette.
    if (layout.color_type == kPalette) {
      // With black entries trimmed from index 200 but a pixel using index 210, 211 entries are
      // written.
      count = std::max(count, HighestIndexUsed() + 1);
      const int32_t key = options_.TransparentColor;
      if (key >= 0 && key < kPaletteEntryCount) count = std::max(count, key + 1);
    }
    std::vector<uint8_t> data;
    for (int i = 0; i < count; ++i) data.insert(data.end(), {palette[i].Red, palette[i].Green, palette[i].Blue});
    WriteChunk(out_, kPLTE, data);
  }

  int HighestIndexUsed() const {
    const auto width = static_cast<size_t>(image_.Width());
    uint8_t highest = 0;
    // The scan stops early once the last possible index is seen.
    for (int32_t y = 0; y < image_.Height() && highest < kPaletteEntryCount - 1; ++y) {
      const uint8_t* row = image_.Row(y);
      highest = std::max(highest, *std::max_element(row, row + width));
    }
    return highest;
  }

  void WriteGamma() {
    // A gamma of 0 writes no gAMA chunk.
    if (options_.Gamma == 0) return;
    std::vector<uint8_t> data(4);
    // Stored times 100000 and rounded, so 0.45455 becomes 45455.
    WriteBE32(data.data(), static_cast<uint32_t>(RoundToInt64(options_.Gamma * 100000)));
    WriteChunk(out_, kgAMA, data);
  }

  void WriteTransparency(const RowLayout& layout) {
    const int32_t key = options_.TransparentColor;
    if (key < 0) return;
    std::vector<uint8_t> data;
    switch (layout.color_type) {
      // Grey key: the low 16 bits, big-endian.
      case kGray: data = {static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key)}; break;
      case kRGB:
        // RGB key: red in the low byte, then green, then blue, each as a 16-bit sample with a zero
        // high byte; 0xFF8040 gives red 0x40, green 0x80, blue 0xFF.
        data = {0, static_cast<uint8_t>(key), 0, static_cast<uint8_t>(key >> 8), 0, static_cast<uint8_t>(key >> 16)};
        break;
      case kPalette:
        if (key >= kPaletteEntryCount) return;  // no such index
        // Entries before the key stay opaque (255) and the key gets 0; key 3 gives 255, 255, 255,
        // 0.
        data.assign(static_cast<size_t>(key) + 1, 255);
        data.back() = 0;
        break;
      // Colour types with alpha get no tRNS chunk.
      default: return;
    }
    WriteChunk(out_, ktRNS, data);
  }

  // The image data as one IDAT chunk whose length is patched in afterwards.
  void WriteImageData(const RowLayout& layout) {
    // The length field is written as zeros now and overwritten at this position at the end.
    const int32_t lengthPosition = out_.Position();
    const uint8_t placeholder[4] = {0, 0, 0, 0};
    out_.Write(placeholder, 4);
    // Everything written after this point, through `crc`, goes into the chunk CRC: the type, the
    // zlib header, the deflated data and the Adler trailer.
    TCRC32Stream crc(out_);
    TBufferedStream buffered(0, 65536, crc);
    // The zlib header: 0x78 is deflate with a 32K window, and 0xDA flags the highest compression
    // level.
    const uint8_t typeAndHeader[6] = {'I', 'D', 'A', 'T', 0x78, 0xDA};
    buffered.Write(typeAndHeader, 6);
    {
      TDeflateStream deflate(buffered, TDeflateStream::kModeCompress);
      // The header above announces maximum compression.
      deflate.SetEffort(TDeflateStream::kEffortLazy);
      TAdler32 adler;
      AdlerInit(adler);
      WriteRows(layout, deflate, adler);
      // The deflate stream is flushed before the trailer, which must come after all compressed
      // data.
      deflate.Finish();
      uint8_t trailer[4];
      // The Adler-32 is of the uncompressed bytes and is written past the deflater.
      WriteBE32(trailer, AdlerChecksum(adler));
      buffered.Write(trailer, 4);
    }
    // The buffer must be flushed so that `Position` counts every byte.
    buffered.Finish();
    const int32_t end = out_.Position();
    uint8_t field[4];
    // The length excludes the length and type fields: with the length at 100 and the end at 1108,
    // it is 1000.
    WriteBE32(field, static_cast<uint32_t>(end - lengthPosition - 8));
    out_.Seek(lengthPosition);
    out_.Write(field, 4);
    out_.Seek(end);
    // The CRC is written straight to `out_`, so it is not part of its own sum.
    WriteBE32(field, crc.CRC());
    out_.Write(field, 4);
  }

  void WriteRows(const RowLayout& layout, TDeflateStream& deflate, TAdler32& adler) {
    const size_t width = static_cast<size_t>(image_.Width());
    // 8-bit RGBA with width 10 gives 40 bytes; 16-bit grey with width 10 gives 20.
    const size_t rowSize = width * static_cast<size_t>(layout.channels) * layout.depth / 8;
    // Bytes per pixel for the filters, at least 1: 3 for RGB, 2 for 16-bit grey.
    const size_t distance = std::max<size_t>(1, static_cast<size_t>(layout.depth * layout.channels / 8));
    // `previous` starts zeroed, so the first row is filtered against an all-zero row. `scratch`
    // has room for one output per filter type.
    std::vector<uint8_t> row(rowSize), previous(rowSize, 0), scratch(kFilterTypeCount * rowSize);
    std::vector<uint8_t> differenced;
    if (layout.filter_method == kIntrapixelDifferencing) differenced.resize(width * 3);
    const TLinearBitmap* alpha = options_.AlphaBitmap.get();
    for (int32_t y = 0; y < image_.Height(); ++y) {
      const uint8_t* pixels = image_.Row(y);
      // Differencing happens before packing, on the blue-green-red pixels.
      if (!differenced.empty()) pixels = Differenced(pixels, differenced);
      if (!PackRow(pixels, alpha ? alpha->Row(y) : nullptr, layout.depth, layout.channels, width, row.data()))
        RaiseUnsupportedPixelFormat();
      const uint8_t* filtered;
      uint8_t filter;
      if (filterMode_ >= 0) {
        filter = static_cast<uint8_t>(filterMode_);
        FilterRow(static_cast<FilterType>(filter), row.data(), previous.data(), rowSize, distance, scratch.data());
        filtered = scratch.data();
      } else {
        filter = ChooseFilter(filterMode_, row.data(), previous.data(), rowSize, distance, scratch.data());
        // The chosen filter's output is at offset filter * rowSize in `scratch`.
        filtered = scratch.data() + filter * rowSize;
      }
      deflate.Write(&filter, 1);
      deflate.Write(filtered, static_cast<int32_t>(rowSize));
      // The checksum takes the same bytes the deflater got, filter byte first.
      AdlerUpdateByte(adler, filter);
      AdlerUpdate(adler, filtered, rowSize);
      // The unfiltered row becomes the row above for the next row's filter.
      std::swap(row, previous);
    }
  }

  // MNG's colour differencing: red and blue stored as differences from green.
  static const uint8_t* Differenced(const uint8_t* pixels, std::vector<uint8_t>& out) {
    for (size_t i = 0; i < out.size(); i += 3) {
      // The subtraction wraps modulo 256: blue 10 and green 20 give 246. Index i is blue and i + 2
      // is red.
      out[i] = static_cast<uint8_t>(pixels[i] - pixels[i + 1]);
      out[i + 1] = pixels[i + 1];
      out[i + 2] = static_cast<uint8_t>(pixels[i + 2] - pixels[i + 1]);
    }
    return out.data();
  }

  TSeekableStream& out_;
  const TLinearBitmap& image_;
  const TPNGSaveOptions& options_;
  bool mng_;
  int32_t filterMode_ = TPNGSaveOptions::kFilterMinimumSum;
};

bool LossyApplies(const TLinearBitmap& image, const TPNGSaveOptions& options, bool mng) {
  // A tolerance of 0 or less means a lossless save.
  if (options.LossyTolerance <= 0) return false;
  const TPixelFormat format = image.PixelFormat();
  // Lossy applies to Bgr24 only outside MNG, and to Indexed8; other formats are never quantized.
  if (format == TPixelFormat::Bgr24) return !mng;
  return format == TPixelFormat::Indexed8;
}

// The lossy step on a copy; returns the filter it fixes for the whole image.
int32_t Quantize(TLinearBitmap& copy, const TPNGSaveOptions& options) {
  // The tolerance is capped at `kMaxLossyTolerance`.
  const int tolerance = std::min(options.LossyTolerance, TPNGSaveOptions::kMaxLossyTolerance);
  const PixelPlane plane{copy.Pixels(), static_cast<size_t>(copy.BytesPerLine()), copy.Width(), copy.Height()};
  // Coloured palette images have their palette quantized in place on the copy; grey indexed and
  // RGB images are quantized directly.
  if (copy.PixelFormat() == TPixelFormat::Indexed8 && !copy.IsGrayScale())
    return QuantizePaletteImage(plane, reinterpret_cast<uint8_t*>(copy.Palette()), tolerance, options.TransparentColor);
  return QuantizeDirectImage(plane, copy.PixelSize(), tolerance, options.TransparentColor);
}

// Filter mode -3: a trial save with every other mode; the smallest file wins (the first on a tie).
int32_t SmallestFilterMode(const TLinearBitmap& image, const TPNGSaveOptions& options, bool mng) {
  int32_t bestMode = TPNGSaveOptions::kFilterCountRuns;
  int64_t bestSize = INT64_MAX;
  for (int32_t mode = TPNGSaveOptions::kFilterCountRuns; mode <= FilterPaeth; ++mode) {
    TMemStream trial;
    TPNGWriter(trial, image, options, mng).Write(mode);
    // A strict comparison keeps the earlier mode on equal sizes.
    if (trial.Size() < bestSize) {
      bestSize = trial.Size();
      bestMode = mode;
    }
    ProgressUpdate((mode * 100 + 300) / 8);
  }
  return bestMode;
}

}  // namespace

void WritePNG(TSeekableStream& stream, const TLinearBitmap& bitmap, const TPNGSaveOptions& options, bool mng) {
  if (LossyApplies(bitmap, options, mng)) {
    // Quantizing works on a copy, so the caller's bitmap is left unchanged.
    TLinearBitmap copy(bitmap);
    const int32_t filter = Quantize(copy, options);
    TPNGWriter(stream, copy, options, mng).Write(filter);
    return;
  }
  int32_t mode = options.FilterMode;
  // Modes above `FilterPaeth` fall back to the minimum-sum heuristic.
  if (mode == TPNGSaveOptions::kFilterTryAll)
    mode = SmallestFilterMode(bitmap, options, mng);
  else if (mode > FilterPaeth)
    mode = TPNGSaveOptions::kFilterMinimumSum;
  TPNGWriter(stream, bitmap, options, mng).Write(mode);
}

}  // namespace pixtrel::png
