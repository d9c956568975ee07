#include "formats/png/PNGReader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "formats/png/PNGChunk.h"
#include "formats/png/PNGFilters.h"
#include "formats/png/PNGIDATStream.h"
#include "formats/png/PNGInterlace.h"
#include "formats/png/PNGRowRing.h"
#include "formats/png/PNGRowUnpack.h"
#include "image/LoadLimits.h"
#include "image/ProgressUpdate.h"
#include "streams/Adler32.h"
#include "streams/BufStream.h"
#include "streams/CRC32Stream.h"
#include "streams/Deflate.h"
#include "streams/ReadExact.h"

namespace pixtrel::png {
namespace {

struct ImageHeader {
  uint32_t width = 0, height = 0;
  uint8_t depth = 0, color_type = 0, compression = 0, filter_method = 0, interlace = 0;
  int channels = 0;
};

class TPNGReader {
public:
  TPNGReader(TSeekableStream& stream, TLinearBitmap& bitmap, TPNGLoadFindings& found, bool keepExtras)
      : input_(65536, 0, stream),
        chunks_(input_),
        bitmap_(bitmap),
        found_(found),
        keepExtras_(keepExtras),
        inputBytes_(int64_t{stream.Size()} - stream.Position()) {}

  void Read() {
    ReadSignature();
    while (ReadChunk()) {
    }
    // The image is allocated at the header, but it only counts once every row was decoded.
    if (!decoded_) throw Exception("Unsupported PNG data");
  }

  // After a failed read: keeps the rows of a PNG decoded so far, the rest cleared to 0; false
  // when there is nothing to keep. An interlaced image is only put together at the end of its
  // data and an MNG one only after its colour differencing, so a part of them shows nothing sound.
  bool KeepDecodedRows() {
    if (isMng_ || !bitmap_.HasImage()) return false;
    if (decoded_) return true;  // every row is in: the error came after the image data
    if (rowsDone_ == 0 || header_.interlace != 0) return false;
    const auto height = static_cast<int32_t>(header_.height);
    for (auto y = static_cast<int32_t>(rowsDone_); y < height; ++y)
      std::memset(bitmap_.Row(y), 0, static_cast<size_t>(bitmap_.BytesPerLine()));
    return true;
  }

private:
  void ReadSignature() {
    uint8_t signature[8];
    input_.Read(signature, 8);
    if (std::memcmp(signature, kPNGSignature, 8) == 0) return;
    if (std::memcmp(signature, kMNGSignature, 8) != 0) throw Exception("Invalid PNG header");
    isMng_ = true;
  }

  // Reads one chunk; false after IEND or at the end of the data.
  bool ReadChunk() {
    uint32_t length = 0, type = 0;
    if (following_) {  // read already by the image data stream
      if (following_->end_of_file) return false;
      length = following_->length;
      type = following_->type;
      following_.reset();
    } else {
      uint8_t field[4] = {0, 0, 0, 0};
      input_.Read(field, 4);
      length = ReadBE32(field);
      chunks_.ResetCRC();
      if (chunks_.Read(field, 4) < 4) return false;
      type = ReadBE32(field);
    }
    if (length > kMaxChunkLength) InvalidData();
    switch (type) {
      case kIHDR: ReadHeader(length); break;
      case kPLTE: ReadPalette(length); break;
      case kgAMA: ReadGamma(length); break;
      case ktRNS: ReadTransparency(length); break;
      case kIDAT: ReadImageData(length); break;
      case kIEND:
        DiscardThroughCRC(length);
        CheckCRC();
        return false;
      default:
        if (!IsAncillary(type) && type != kMHDR && type != kMEND && type != kDEFI)
          throw Exception("Unsupported PNG data");
        SkipChunk(length);
        break;
    }
    return true;
  }

  // --- Chunk data helpers ----------------------------------------------------------------
  // Reads a handled chunk's data through the CRC; only the first `wanted` bytes are kept, so
  // what is held in memory never depends on a length field alone.
  std::vector<uint8_t> ReadData(uint32_t length, uint32_t wanted) {
    std::vector<uint8_t> data(std::min(length, wanted));
    chunks_.Read(data.data(), static_cast<int32_t>(data.size()));
    DiscardThroughCRC(length - static_cast<uint32_t>(data.size()));
    return data;
  }
  void DiscardThroughCRC(uint64_t count) {
    if (chunks_.CopyTo(nullptr, static_cast<int64_t>(count)) < static_cast<int64_t>(count) && input_.ExactTransfer())
      RaiseReadLessThanExpected();
  }
  void CheckCRC() {
    const uint32_t computed = chunks_.CRC();
    uint8_t stored[4] = {0, 0, 0, 0};
    input_.Read(stored, 4);
    if (ReadBE32(stored) != computed) throw Exception("CRC error");
  }
  // Passes over the rest of a chunk's data and its CRC without checking it.
  void SkipChunk(uint64_t dataLeft) {
    const int64_t count = static_cast<int64_t>(dataLeft) + 4;
    if (input_.CopyTo(nullptr, count) < count && input_.ExactTransfer()) RaiseReadLessThanExpected();
  }

  // --- Handled chunks ----------------------------------------------------------------------
  void ReadHeader(uint32_t length) {
    if (length != 13) InvalidData();
    const auto data = ReadData(length, 13);
    CheckCRC();
    ImageHeader h;
    h.width = ReadBE32(&data[0]);
    h.height = ReadBE32(&data[4]);
    h.depth = data[8];
    h.color_type = data[9];
    h.compression = data[10];
    h.filter_method = data[11];
    h.interlace = data[12];
    h.channels = ChannelsOf(h.color_type);
    if (h.channels == 0 || !IsValidDepth(h.color_type, h.depth)) InvalidData();
    if (h.width == 0 || h.height == 0 || h.width > INT32_MAX || h.height > INT32_MAX) InvalidData();
    // Refused before anything the size of the image is allocated.
    const int64_t pixels = int64_t{h.width} * h.height;
    if (!DeclaredPixelsFit(pixels, inputBytes_)) InvalidData();
    CheckPixelLimit(pixels);
    header_ = h;
    hasHeader_ = true;
    AllocateImage();
    found_.BitsPerPixel = static_cast<uint32_t>(h.depth) * static_cast<uint32_t>(h.channels);
  }

  void AllocateImage() {
    const auto w = static_cast<int32_t>(header_.width), h = static_cast<int32_t>(header_.height);
    const uint8_t type = header_.color_type;
    TPixelFormat format = TPixelFormat::Indexed8;
    if ((type == kGray || type == kGrayAlpha) && header_.depth == 16) format = TPixelFormat::Gray16;
    if (type == kRGB || type == kRGBAlpha) format = TPixelFormat::Bgr24;
    bitmap_.Allocate(w, h, format);
    if (format == TPixelFormat::Indexed8 && type != kPalette) {
      TPaletteEntry* palette = bitmap_.Palette();
      if (header_.depth < 8) {
        std::fill(palette, palette + kPaletteEntryCount, TPaletteEntry{0, 0, 0});
        GrayRamp(palette, 1 << header_.depth);
      } else {
        std::copy(kGrayPalette.begin(), kGrayPalette.end(), palette);
      }
    }
    found_.AlphaBitmap.reset();
    if ((type == kGrayAlpha || type == kRGBAlpha) && keepExtras_)
      found_.AlphaBitmap = std::make_unique<TLinearBitmap>(w, h, TPixelFormat::Indexed8);
  }

  void ReadPalette(uint32_t length) {
    TPaletteEntry* palette = bitmap_.Palette();
    if (!palette && !keepExtras_) return SkipChunk(length);
    if (length > 3 * kPaletteEntryCount) InvalidData();
    const auto data = ReadData(length, 3 * kPaletteEntryCount);
    CheckCRC();
    if (!palette) {
      found_.SuggestedPalette = std::make_unique<TPalette>();
      palette = found_.SuggestedPalette->data();
    }
    const size_t entries = data.size() / 3;
    for (size_t i = 0; i < kPaletteEntryCount; ++i)
      palette[i] = i < entries ? TPaletteEntry{data[3 * i + 2], data[3 * i + 1], data[3 * i]} : TPaletteEntry{0, 0, 0};
  }

  void ReadGamma(uint32_t length) {
    const auto data = ReadData(length, 4);
    CheckCRC();
    if (data.size() == 4) found_.Gamma = ReadBE32(data.data()) / 100000.0;
  }

  void ReadTransparency(uint32_t length) {
    if (!hasHeader_) return SkipChunk(length);
    switch (header_.color_type) {
      case kGray: {
        const auto data = ReadData(length, 2);
        CheckCRC();
        if (data.size() == 2) found_.TransparentColor = ReadBE16(data.data());
        return;
      }
      case kRGB: {
        if (header_.depth != 8) return SkipChunk(length);
        const auto data = ReadData(length, 6);
        CheckCRC();
        if (data.size() == 6) found_.TransparentColor = data[1] | data[3] << 8 | data[5] << 16;
        return;
      }
      case kPalette: return ReadPaletteTransparency(length);
      default: return SkipChunk(length);
    }
  }

  void ReadPaletteTransparency(uint32_t length) {
    if (keepExtras_) {
      const auto data = ReadData(length, kPaletteEntryCount);
      CheckCRC();
      found_.PaletteAlpha = std::make_unique<std::array<uint8_t, 256>>();
      found_.PaletteAlpha->fill(255);
      std::copy(data.begin(), data.end(), found_.PaletteAlpha->begin());
      return;
    }
    // Without extras the first fully transparent entry becomes the transparent colour.
    uint32_t index = 0;
    for (; index < length && index < kPaletteEntryCount; ++index) {
      uint8_t alpha = 255;
      chunks_.Read(&alpha, 1);
      if (alpha == 0) {
        found_.TransparentColor = static_cast<int32_t>(index);
        ++index;
        break;
      }
    }
    SkipChunk(length - index);
  }

  // --- Image data ----------------------------------------------------------------------------
  void ReadImageData(uint32_t length) {
    if (!hasHeader_) InvalidData();
    if (decoded_) return SkipChunk(length);  // data after the image's end is not looked at
    if (header_.interlace > 1) InvalidData();
    if (header_.filter_method != 0 && !(isMng_ && header_.filter_method == kIntrapixelDifferencing)) InvalidData();
    TIDATStream idat(chunks_, length);
    try {
      ReadZlibHeader(idat);
      DecodeImage(idat);
      ReadAdlerTrailer(idat);
    } catch (const EInOutError&) {
      if (idat.Ended()) InvalidData();  // another chunk came before the image data's end
      throw;
    }
    decoded_ = true;
    input_.SetExactTransfer(false);
    if (header_.filter_method == kIntrapixelDifferencing) UndoIntrapixelDifferencing();
    if (!idat.Ended()) return CheckCRC();
    // The stream looked past the last IDAT chunk: its CRC and the next header are read.
    following_ = idat.Following();
    if (following_->previous_crc_stored != following_->previous_crc_computed) throw Exception("CRC error");
  }

  static void ReadZlibHeader(TIDATStream& idat) {
    uint8_t zlibHeader[2];
    idat.Read(zlibHeader, 2);
    if ((zlibHeader[0] & 0x0F) != 8 || (zlibHeader[0] >> 4) > 7) InvalidData();
  }

  void DecodeImage(TIDATStream& idat) {
    TDeflateStream inflate(idat, TDeflateStream::kModeDecompress);
    AdlerInit(adler_);
    if (header_.interlace == 0) {
      DecodePass(inflate, kWholeImagePass, nullptr, nullptr);
    } else {
      DecodeInterlaced(inflate);
    }
    // Let the decompressor reach the end of the compressed data, then hand back what it read
    // ahead, so the trailer is read from the right place.
    inflate.SetExactTransfer(false);
    uint8_t rest[4096];
    while (inflate.Read(rest, sizeof rest) > 0) {
    }
    inflate.Finish();
  }

  size_t ImagePixelSize() const { return static_cast<size_t>(bitmap_.PixelSize()); }

  // Rows are checksummed, reported and handed between threads in blocks of about this many
  // bytes, so an image of very many short rows pays those costs per block, not per row.
  static constexpr uint64_t kBlockBytes = uint64_t{1} << 16;

  struct TPassLayout {
    uint32_t width = 0, rows = 0;
    uint64_t rowSize = 0;       // bytes of a row without its filter byte
    size_t distance = 0;        // bytes of one complete pixel, at least 1
    uint8_t* pixels = nullptr;  // the pass buffers, or null for the image itself
    uint8_t* alpha = nullptr;
    uint32_t rowsPerBlock = 1;

    uint64_t FilteredSize() const { return rowSize + 1; }
    uint32_t Blocks() const { return (rows - 1) / rowsPerBlock + 1; }
    uint32_t FirstRowOf(uint32_t block) const { return block * rowsPerBlock; }
    uint32_t RowsIn(uint32_t block) const { return std::min(rowsPerBlock, rows - FirstRowOf(block)); }
  };

  // Decodes one pass into the image (pass_pixels null) or into the pass buffers. A large pass is
  // inflated on a second thread while this one unfilters and converts the rows already inflated.
  void DecodePass(TDeflateStream& inflate, InterlacePass pass, uint8_t* passPixels, uint8_t* passAlpha) {
    TPassLayout layout;
    layout.width = PassExtent(header_.width, pass.x_start, pass.x_step);
    layout.rows = PassExtent(header_.height, pass.y_start, pass.y_step);
    const int bitsPerPixel = header_.channels * header_.depth;
    layout.rowSize = (uint64_t{layout.width} * static_cast<uint64_t>(bitsPerPixel) + 7) / 8;
    if (layout.rows == 0 || layout.rowSize == 0) return;
    layout.distance = static_cast<size_t>((bitsPerPixel + 7) / 8);
    layout.pixels = passPixels;
    layout.alpha = passAlpha;
    layout.rowsPerBlock =
        static_cast<uint32_t>(std::clamp<uint64_t>(kBlockBytes / layout.FilteredSize(), 1, layout.rows));
    lastProgress_ = -1;
    if (InflatesAlongside(layout) && DecodeBlocksOverlapped(inflate, layout)) return;
    TRowBlock current, previous;
    std::vector<uint8_t> firstAbove;
    const uint8_t* above = nullptr;
    for (uint32_t b = 0; b < layout.Blocks(); ++b) {
      InflateBlock(inflate, layout, b, current);
      above = ConvertBlock(layout, b, current, above, firstAbove);
      std::swap(current, previous);  // `above` now points into `previous`
    }
  }

  // Below this many pixels a pass decodes faster than a second thread starts and hands rows over.
  static constexpr uint64_t kOverlapMinPixels = uint64_t{1} << 20;
  // Blocks the inflating thread may run ahead of the converting one.
  static constexpr size_t kRingBlocks = 16;

  static bool InflatesAlongside(const TPassLayout& layout) {
    return uint64_t{layout.width} * layout.rows >= kOverlapMinPixels && ParallelEnabled() && ProcessorCount() > 1;
  }

  // The inflater belongs to the ring's thread until the ring is destroyed, which joins it; that
  // happens before an error of either thread leaves this function. False, with nothing read,
  // when no second thread can be started (a process at its thread or address-space limit): the
  // caller then decodes on this thread alone.
  bool DecodeBlocksOverlapped(TDeflateStream& inflate, const TPassLayout& layout) {
    std::optional<TRowBlockRing> started;
    try {
      started.emplace(layout.Blocks(), kRingBlocks, [&inflate, &layout](uint32_t b, TRowBlock& block) {
        return InflateBlock(inflate, layout, b, block);
      });
    } catch (const std::system_error&) {
      return false;
    }
    TRowBlockRing& ring = *started;
    std::vector<uint8_t> firstAbove;
    const uint8_t* above = nullptr;
    for (uint32_t b = 0; b < layout.Blocks(); ++b) {
      above = ConvertBlock(layout, b, ring.Take(b), above, firstAbove);
      if (b > 0) ring.Release(b - 1);  // its last row served as the row above this block
    }
    return true;
  }

  // Inflates the rows of block `b`, each with its filter byte. One read per row, so that a
  // failure keeps the rows before it: they are converted before the failure is raised, as when
  // rows are read one at a time. False when the block records a failure.
  static bool InflateBlock(TDeflateStream& inflate, const TPassLayout& layout, uint32_t b, TRowBlock& block) {
    block.rows = 0;
    block.failure = nullptr;
    const uint64_t size = layout.FilteredSize();
    try {
      for (uint32_t i = 0; i < layout.RowsIn(b); ++i) {
        ReadFilteredRow(inflate, block.bytes, uint64_t{i} * size, size);
        block.rows = i + 1;
      }
    } catch (...) {
      block.failure = std::current_exception();
      return false;
    }
    return true;
  }

  // Checksums, unfilters (in place) and converts the complete rows of block `b`, then raises the
  // failure the block records, if any. `above` is the unfiltered row above its first row (null
  // for the pass's first block: zeros, sized only now that a row has really been inflated).
  // Returns the block's last row.
  const uint8_t* ConvertBlock(const TPassLayout& layout, uint32_t b, TRowBlock& block, const uint8_t* above,
                              std::vector<uint8_t>& firstAbove) {
    const uint64_t size = layout.FilteredSize();
    uint8_t* filtered = block.bytes.data();
    AdlerUpdate(adler_, filtered, size * block.rows);
    if (!above && block.rows > 0) {
      firstAbove.assign(size, 0);
      above = firstAbove.data();
    }
    const bool reporting = layout.rows > 1 && CurrentProgressReceiver() != nullptr;
    for (uint32_t i = 0; i < block.rows; ++i, filtered += size) {
      const uint32_t r = layout.FirstRowOf(b) + i;
      ConvertRow(layout, r, filtered, above);
      above = filtered;
      if (reporting) ReportRow(r, layout.rows);
    }
    if (block.failure) std::rethrow_exception(block.failure);
    return above;
  }

  // Unfilters (in place) and converts filtered row `r` of a pass.
  void ConvertRow(const TPassLayout& layout, uint32_t r, uint8_t* filtered, const uint8_t* previous) {
    if (!UnfilterRow(filtered[0], filtered + 1, previous + 1, layout.rowSize, layout.distance)) InvalidData();
    uint8_t* pixels;
    uint8_t* alpha = nullptr;
    if (layout.pixels) {
      pixels = layout.pixels + static_cast<size_t>(r) * layout.width * ImagePixelSize();
      if (layout.alpha) alpha = layout.alpha + static_cast<size_t>(r) * layout.width;
    } else {
      pixels = bitmap_.Row(static_cast<int32_t>(r));
      if (found_.AlphaBitmap) alpha = found_.AlphaBitmap->Row(static_cast<int32_t>(r));
    }
    UnpackRow(filtered + 1, header_.depth, header_.channels, layout.width, pixels, alpha);
    if (!layout.pixels) rowsDone_ = r + 1;
  }

  // Row index x 100 / (rows - 1) after each row, passed on only when the percentage changes.
  void ReportRow(uint32_t r, uint32_t rows) {
    const auto progress = static_cast<int32_t>(int64_t{r} * 100 / (rows - 1));
    if (progress == lastProgress_) return;
    lastProgress_ = progress;
    ProgressUpdate(progress);
  }

  // Reads a filter byte and its row (Size bytes) into Rows at Offset. The buffer grows with the
  // data actually decompressed, in pieces the decompressor's 32-bit counts can carry, so a
  // header's width alone never sizes it.
  static void ReadFilteredRow(TDeflateStream& inflate, std::vector<uint8_t>& rows, uint64_t offset, uint64_t size) {
    constexpr uint64_t kPiece = uint64_t{1} << 16;
    for (uint64_t done = 0; done < size;) {
      const uint64_t piece = std::min(kPiece, size - done);
      if (rows.size() < offset + done + piece) rows.resize(offset + done + piece);
      inflate.Read(rows.data() + offset + done, static_cast<int32_t>(piece));  // short data raises
      done += piece;
    }
  }

  void DecodeInterlaced(TDeflateStream& inflate) {
    const size_t pixelSize = ImagePixelSize();
    std::array<std::vector<uint8_t>, 7> pixels, alpha;
    for (size_t p = 0; p < kAdam7Passes.size(); ++p) {
      const InterlacePass pass = kAdam7Passes[p];
      const size_t count = static_cast<size_t>(PassExtent(header_.width, pass.x_start, pass.x_step)) *
                           PassExtent(header_.height, pass.y_start, pass.y_step);
      pixels[p].resize(count * pixelSize);
      if (found_.AlphaBitmap) alpha[p].resize(count);
      DecodePass(inflate, pass, pixels[p].data(), found_.AlphaBitmap ? alpha[p].data() : nullptr);
    }
    SpreadPasses(pixels, alpha);
  }

  // Puts every pass pixel at its place in the image.
  void SpreadPasses(const std::array<std::vector<uint8_t>, 7>& pixels,
                    const std::array<std::vector<uint8_t>, 7>& alpha) {
    const size_t pixelSize = ImagePixelSize();
    for (size_t p = 0; p < kAdam7Passes.size(); ++p) {
      const InterlacePass pass = kAdam7Passes[p];
      const uint32_t width = PassExtent(header_.width, pass.x_start, pass.x_step);
      const uint32_t rows = PassExtent(header_.height, pass.y_start, pass.y_step);
      for (uint32_t r = 0; r < rows; ++r) {
        const auto y = static_cast<int32_t>(pass.y_start + r * pass.y_step);
        uint8_t* row = bitmap_.Row(y);
        const uint8_t* source = pixels[p].data() + static_cast<size_t>(r) * width * pixelSize;
        for (uint32_t i = 0; i < width; ++i)
          std::memcpy(row + (pass.x_start + static_cast<size_t>(i) * pass.x_step) * pixelSize, source + i * pixelSize,
                      pixelSize);
        if (!found_.AlphaBitmap) continue;
        uint8_t* alphaRow = found_.AlphaBitmap->Row(y);
        const uint8_t* alphaSource = alpha[p].data() + static_cast<size_t>(r) * width;
        for (uint32_t i = 0; i < width; ++i)
          alphaRow[pass.x_start + static_cast<size_t>(i) * pass.x_step] = alphaSource[i];
      }
    }
  }

  void ReadAdlerTrailer(TIDATStream& idat) {
    const int64_t left = idat.RemainingInChunk();
    if (left > 4) idat.SkipInChunk(left - 4);
    uint8_t trailer[4];
    // The trailer may run on into the next chunk: read as a plain stream, not by what this
    // chunk holds.
    ReadExact(static_cast<TBaseStream&>(idat), trailer, 4);
    if (ReadBE32(trailer) != AdlerChecksum(adler_)) throw Exception("Adler32 error");
  }

  void UndoIntrapixelDifferencing() {
    if (bitmap_.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
    for (int32_t y = 0; y < bitmap_.Height(); ++y) {
      uint8_t* p = bitmap_.Row(y);
      for (int32_t x = 0; x < bitmap_.Width(); ++x, p += 3) {
        p[0] = static_cast<uint8_t>(p[0] + p[1]);
        p[2] = static_cast<uint8_t>(p[2] + p[1]);
      }
    }
  }

  TBufferedStream input_;
  TCRC32Stream chunks_;
  TLinearBitmap& bitmap_;
  TPNGLoadFindings& found_;
  const bool keepExtras_;
  const int64_t inputBytes_;  // from the start of the file to the stream's end
  ImageHeader header_;
  TAdler32 adler_;
  bool hasHeader_ = false;
  bool decoded_ = false;
  uint32_t rowsDone_ = 0;      // image rows decoded straight into the bitmap
  int32_t lastProgress_ = -1;  // the percentage reported last in this pass
  bool isMng_ = false;
  std::optional<TFollowingChunk> following_;
};

}  // namespace

void ReadPNG(TSeekableStream& stream, TLinearBitmap& bitmap, TPNGLoadFindings& found, bool keepExtras,
             bool keepPartial) {
  TPNGReader reader(stream, bitmap, found, keepExtras);
  try {
    reader.Read();
  } catch (...) {
    // Never a partly decoded image behind, unless the caller shows it for what it is.
    if (!keepPartial || !reader.KeepDecodedRows()) bitmap.Release();
    throw;
  }
}

}  // namespace pixtrel::png
