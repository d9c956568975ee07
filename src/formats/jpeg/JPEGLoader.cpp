/*
 * Connects JPEG files to the linear bitmap. A load reads the whole stream into memory and opens a
 * TJPEGDecompressor over it. It checks the declared size against the data and the load limits,
 * picks a scale from the caller's maximum, decodes into a fresh bitmap, and only then moves that
 * bitmap into the caller's. A save maps the bitmap's pixel format to an encoder layout, encodes
 * through EncodeJPEG and splices the metadata segments in. It does this either once at a quality
 * or repeatedly through the target-size search.
 */
#include "formats/jpeg/JPEGLoader.h"

#include <algorithm>

#include "formats/jpeg/JPEGCompressor.h"
#include "formats/jpeg/JPEGDecompressor.h"
#include "formats/jpeg/JPEGSegments.h"
#include "formats/jpeg/JPEGTargetSize.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "streams/Streams.h"

namespace pixtrel {
namespace {

const char kDescription[] = "Joint Picture Expert Group";

std::vector<uint8_t> ReadToEnd(TSeekableStream& stream) {
  // A negative Available is taken as zero, which gives an empty vector; the decompressor then sees
  // no data.
  std::vector<uint8_t> data(static_cast<size_t>(std::max(stream.Available(), 0)));
  if (!data.empty()) stream.Read(data.data(), static_cast<int32_t>(data.size()));
  return data;
}

// The encoder's view of a bitmap. Grey images (a grey-ramp palette, Gray16, or Bgr24 with
// equal channels) become greyscale files; Gray16 is saved by its high byte and Bgrx32 without
// its fourth byte.
TJPEGInput EncoderInput(const TLinearBitmap& bitmap) {
  TJPEGInput input;
  input.pixels = bitmap.Pixels();
  input.stride = bitmap.BytesPerLine();
  input.width = bitmap.Width();
  input.height = bitmap.Height();
  switch (bitmap.PixelFormat()) {
    case TPixelFormat::Indexed8:
      // A grey-ramp palette makes the indices themselves grey levels, so they go to the encoder as
      // Gray8 with no palette lookup.
      if (bitmap.IsGrayScale()) {
        input.layout = TJPEGInputLayout::Gray8;
      } else {
        input.layout = TJPEGInputLayout::Indexed8;
        input.palette = reinterpret_cast<const uint8_t*>(bitmap.Palette());
      }
      break;
    case TPixelFormat::Gray16: input.layout = TJPEGInputLayout::Gray16; break;
    case TPixelFormat::Bgrx32: input.layout = TJPEGInputLayout::Bgrx32; break;
    // Every other pixel format is handed over as Bgr24 rows.
    default: input.layout = TJPEGInputLayout::Bgr24; break;
  }
  return input;
}

// The metadata of a file's bytes, or null when it has none or they cannot be read.
std::shared_ptr<TJPEGMetadata> MetadataOf(const std::vector<uint8_t>& data) {
  try {
    auto metadata = std::make_shared<TJPEGMetadata>();
    // Metadata that reads but holds neither EXIF nor IPTC gives null, as does any std::exception
    // thrown while reading it.
    if (metadata->ReadFromMemory(data) && (metadata->HasExif() || metadata->HasIptc())) return metadata;
  } catch (const std::exception&) {
  }
  return nullptr;
}

}  // namespace

// Extensions are compared in upper case. JPE can be loaded but not saved.
bool TJPEGLoader::CanLoad(const std::string& ext) const { return ext == "JPG" || ext == "JPEG" || ext == "JPE"; }

bool TJPEGLoader::CanSave(const std::string& ext) const { return ext == "JPG" || ext == "JPEG"; }

std::string TJPEGLoader::GetLoadFilter() const {
  return std::string(kDescription) + " (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe";
}

std::string TJPEGLoader::GetSaveFilter() const { return std::string(kDescription) + " (*.jpg)|*.jpg"; }

TJPEGLoadFindings LoadJPEG(TSeekableStream& stream, const TJPEGLoadOptions& options, TLinearBitmap& bitmap) {
  const std::vector<uint8_t> data = ReadToEnd(stream);
  TJPEGDecompressor jpeg(data.data(), data.size());
  TJPEGLoadFindings found{jpeg.FullWidth(), jpeg.FullHeight(), nullptr};
  // Refused before libjpeg or the image allocates anything the size of the image.
  if (!DeclaredPixelsFit(int64_t{found.FullWidth} * found.FullHeight, static_cast<int64_t>(data.size())))
    throw EJPEG("JPEG image larger than its data can describe");
  // For a 4000x3000 image with a maximum of 800x600: at 1/1 the halves are 2000x1500, at 1/2 they
  // are 1000x750, both still at or above the limit. At 1/4 half the width is 500, which is below
  // 800, so halving stops at 4 and the output is 1000x750.
  const int denominator =
      JPEGChooseScaleDenominator(found.FullWidth, found.FullHeight, options.MaxWidth, options.MaxHeight);
  // Only the smallest scale, 1/8, uses the fast preview settings; every other scale decodes with
  // the accurate ones.
  jpeg.SetScale(denominator, denominator == 8);
  // The limit is checked against the scaled size, because that is what the bitmap allocates.
  CheckPixelLimit(int64_t{jpeg.OutputWidth()} * jpeg.OutputHeight());
  // Decoded into a bitmap of its own, so that a damaged file leaves the caller's image intact.
  TLinearBitmap decoded;
  if (jpeg.IsGrayscale()) {
    // Grey output is one byte per pixel; with the grey palette, each index equals its grey level.
    decoded.Allocate(jpeg.OutputWidth(), jpeg.OutputHeight(), TPixelFormat::Indexed8);
    std::copy(kGrayPalette.begin(), kGrayPalette.end(), decoded.Palette());
  } else {
    decoded.Allocate(jpeg.OutputWidth(), jpeg.OutputHeight(), TPixelFormat::Bgr24);
  }
  jpeg.Decode(decoded.Pixels(), decoded.BytesPerLine());
  // Metadata is read from the same bytes after the pixels decode. A failure there gives null and
  // never aborts the load.
  if (options.ReadMetadata) found.Metadata = MetadataOf(data);
  // The caller's bitmap is touched only here, after decoding has succeeded.
  bitmap.MoveFrom(decoded);
  return found;
}

TLoadFindings TJPEGLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                          const TLoadOptions& options) {
  TLoadFindings found;
  found.Put(LoadJPEG(stream, options.Get<TJPEGLoadOptions>(), bitmap));
  return found;
}

std::vector<uint8_t> EncodeJPEGFile(const TLinearBitmap& bitmap, const TJPEGSaveOptions& options) {
  const TJPEGInput input = EncoderInput(bitmap);
  // The same grey test that chose the layout also chooses a one-component output file.
  const bool grayscale = bitmap.IsGrayScale();
  TJPEGMetadata* metadata = options.Metadata.get();
  std::vector<std::vector<uint8_t>> segments;
  if (metadata != nullptr) {
    // The metadata object is shared with the document and changed in place, so its EXIF size
    // follows the image being saved.
    metadata->SetImageSize(bitmap.Width(), bitmap.Height());
    segments = metadata->MakeJPEGSegments();
  }
  // Each call is a full encoding plus splice, so the target-size search can run it many times.
  const auto encode = [&](int quality) {
    std::vector<uint8_t> encoded = EncodeJPEG(input, quality, grayscale);
    return metadata == nullptr ? encoded : SpliceJPEGSegments(encoded, segments);
  };
  // A positive target size hands the encoder to EncodeJPEGForTargetSize along with the quality
  // option; otherwise a single encoding at that quality is done.
  if (options.TargetSize > 0) return EncodeJPEGForTargetSize(encode, options.Quality, options.TargetSize);
  return encode(options.Quality);
}

void TJPEGLoader::SaveToStream(TSeekableStream& stream, const std::string&, const TLinearBitmap& bitmap,
                               const TSaveOptions& options) {
  const std::vector<uint8_t> encoded = EncodeJPEGFile(bitmap, options.Get<TJPEGSaveOptions>());
  // The whole file is built in memory before a single byte reaches the stream.
  stream.Write(encoded.data(), static_cast<int32_t>(encoded.size()));
}

TJPEGLoader& JPEGLoader() {
  static TJPEGLoader loader;
  return loader;
}

}  // namespace pixtrel
