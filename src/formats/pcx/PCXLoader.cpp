/*
 * Reads and writes PCX images through the shared header and run-length helpers. Loading reads and
 * checks the header, tests the size against the pixel limits and the bytes left in the stream, and
 * allocates rows at the stored width. It then decodes all planes, brings the rows to the stated
 * width and, for one plane, looks for the palette after the pixels. Saving converts the bitmap to
 * Indexed8 or Bgr24, writes the header and collects run-length code in a buffer that goes to the
 * stream in blocks of about 64 KiB.
 */
#include "formats/pcx/PCXLoader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/Exceptions.h"
#include "formats/pcx/PCXByteSource.h"
#include "formats/pcx/PCXHeader.h"
#include "formats/pcx/PCXRunLength.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "image/ProgressUpdate.h"
#include "image/WriterFormat.h"
#include "streams/ReadExact.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

using pcx::TPCXHeader;

// The largest value of the header's signed 16-bit size fields.
constexpr int32_t kLargestSide = 32767;
constexpr size_t kWriteBlock = 65536;

TPCXHeader ReadHeader(TSeekableStream& stream) {
  std::array<uint8_t, pcx::kHeaderSize> bytes{};
  ReadExact(stream, bytes.data(), pcx::kHeaderSize);
  TPCXHeader header = pcx::ParseHeader(bytes);
  pcx::CheckReadable(header);
  return header;
}

// The rows are allocated at the stored width (bytes per line) and cut to the stated width
// afterwards, so both sizes must pass the limits.
void CheckLimits(const TPCXHeader& header, int64_t availableBytes) {
  const int64_t storedPixels = int64_t{header.bytesPerLine} * header.Height();
  const int64_t statedPixels = int64_t{header.Width()} * header.Height();
  if (!DeclaredPixelsFit(storedPixels, availableBytes)) RaiseUnsupportedFileFormat();
  CheckPixelLimit(std::max(storedPixels, statedPixels));
}

// The palette follows the first byte 12 after the pixels, as red, green, blue triples. Without
// that byte the image keeps the grey ramp.
void ReadPalette(pcx::TPCXByteSource& source, TLinearBitmap& image) {
  uint8_t marker = 0;
  do {
    // Bytes before the marker are skipped; a file that ends before any marker keeps the grey ramp.
    if (!source.TryNext(marker)) return;
  } while (marker != pcx::kPaletteMarker);
  TPaletteEntry* palette = image.Palette();
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    // Once the marker is found, all 768 palette bytes must follow, else Next raises.
    palette[i].Red = source.Next();
    palette[i].Green = source.Next();
    palette[i].Blue = source.Next();
  }
}

void ReportRowProgress(int64_t rowEnd, int64_t size) {
  // rowEnd is the buffer offset after the finished row, so the last row reports 100.
  if (CurrentProgressReceiver() != nullptr) ProgressUpdate(static_cast<int32_t>(rowEnd * 100 / size));
}

void ReadImage(TSeekableStream& stream, TLinearBitmap& image) {
  const TPCXHeader header = ReadHeader(stream);
  CheckLimits(header, stream.Available());
  const int planes = header.planes;
  image.Allocate(header.bytesPerLine, header.Height(), planes == 1 ? TPixelFormat::Indexed8 : TPixelFormat::Bgr24);
  // The palette scan reuses this same source after decoding, because the source may already hold
  // bytes read ahead past the pixels.
  pcx::TPCXByteSource source(stream);
  const int64_t size = image.Size();
  pcx::DecodePlanes(source, image.Pixels(), size, planes, header.bytesPerLine,
                    [size](int64_t rowEnd) { ReportRowProgress(rowEnd, size); });
  // Brings the rows from the stored width (bytes per line) to the stated width.
  if (header.Width() != header.bytesPerLine) image.ResizeCanvas(header.Width(), header.Height(), 0, 0, 0);
  if (planes == 1) ReadPalette(source, image);
}

// --- Writing -------------------------------------------------------------------------------

void FlushWhenFull(TSeekableStream& stream, std::vector<uint8_t>& out, bool force) {
  // Writes only once the buffer reaches a block, or at the end when forced; an empty buffer is
  // never written.
  if (out.empty() || (!force && out.size() < kWriteBlock)) return;
  stream.Write(out.data(), static_cast<int32_t>(out.size()));
  out.clear();
}

void WritePaletteRows(TSeekableStream& stream, const TLinearBitmap& image, std::vector<uint8_t>& out) {
  for (int32_t y = 0; y < image.Height(); ++y) {
    pcx::EncodePlaneRow(image.Row(y), image.Width(), 1, out);
    FlushWhenFull(stream, out, false);
  }
  // The marker and 768 palette bytes follow the last row; the final forced flush writes them.
  out.push_back(pcx::kPaletteMarker);
  const TPaletteEntry* palette = image.Palette();
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    out.push_back(palette[i].Red);
    out.push_back(palette[i].Green);
    out.push_back(palette[i].Blue);
  }
}

void WriteColorRows(TSeekableStream& stream, const TLinearBitmap& image, std::vector<uint8_t>& out) {
  // Single-row images report nothing, since the percentage divides by Height - 1; the last row
  // reports 100.
  const bool reports = image.Height() > 1 && CurrentProgressReceiver() != nullptr;
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.Row(y);
    // Writes the red, green and blue plane rows in that order, taken from bytes 2, 1 and 0 of each
    // Bgr24 pixel.
    for (int offset : {2, 1, 0}) pcx::EncodePlaneRow(row + offset, image.Width(), 3, out);
    FlushWhenFull(stream, out, false);
    if (reports) ProgressUpdate(static_cast<int32_t>(int64_t{y} * 100 / (image.Height() - 1)));
  }
}

}  // namespace

TLoadFindings TPCXLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                         const TLoadOptions&) {
  TLinearBitmap image;
  // Decoding goes into a local bitmap, so a failure leaves the caller's bitmap as it was.
  ReadImage(stream, image);
  bitmap.MoveFrom(image);
  return {};
}

void TPCXLoader::SaveToStream(TSeekableStream& stream, const std::string&, const TLinearBitmap& bitmap,
                              const TSaveOptions&) {
  // The 32767 limit keeps width, height and bytes per line inside the header's signed 16-bit
  // fields.
  if (!bitmap.HasImage() || bitmap.Width() > kLargestSide || bitmap.Height() > kLargestSide) RaiseInvalidBitmapSize();
  TLinearBitmap converted;
  // image refers either to the bitmap itself or to the copy made in converted, so converted must
  // live until the write ends.
  const TLinearBitmap& image = StoredFormOf(bitmap, {TPixelFormat::Indexed8, TPixelFormat::Bgr24}, converted);
  const bool palette = image.PixelFormat() == TPixelFormat::Indexed8;
  const auto header = pcx::BuildHeader(image.Width(), image.Height(), palette ? 1 : 3);
  stream.Write(header.data(), pcx::kHeaderSize);
  std::vector<uint8_t> out;
  out.reserve(kWriteBlock + 4 * kLargestSide);
  if (palette)
    WritePaletteRows(stream, image, out);
  else
    WriteColorRows(stream, image, out);
  FlushWhenFull(stream, out, true);
}

TPCXLoader& PCXLoader() {
  static TPCXLoader loader;
  return loader;
}

}  // namespace pixtrel
