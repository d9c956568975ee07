#pragma once
// TJPEGLoader: JPEG files for the linear bitmap. Decoding can be scaled down for previews;
// saving takes a quality or a wanted file size and keeps a document's EXIF and IPTC metadata.
// One process-wide instance (JPEGLoader()) is registered with the loader registry; the
// options step and the document window set its options through it.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/jpeg/JPEGMetadata.h"
#include "image/BitmapLoader.h"

namespace pixtrel {

// What one JPEG load found besides the pixels.
struct TJPEGLoadFindings {
  // Size of the file's image, before any scaling.
  int32_t FullWidth = 0;
  int32_t FullHeight = 0;
};

// The size limit of a scaled load (INT32_MAX: full size).
struct TJPEGLoadOptions {
  int32_t MaxWidth = INT32_MAX;
  int32_t MaxHeight = INT32_MAX;
};

// Reads the JPEG from the stream's position to its end into Bitmap, scaled down to the
// smallest size not below Options' limits. Greyscale files give an Indexed8 image with the
// grey palette, colour files Bgr24. On failure Bitmap is left as it was. Holds no shared state,
// so loads on several threads run side by side.
TJPEGLoadFindings LoadJPEG(TSeekableStream& stream, const TJPEGLoadOptions& options, TLinearBitmap& bitmap);

// The options and "what the last load found" fields below are the registry's process-wide
// loader state: main thread only. Other threads call LoadJPEG.
class TJPEGLoader : public TBitmapLoader {
public:
  // Smallest size a scaled load may go below; INT32_MAX (the default) means full size.
  int32_t MaxWidth = INT32_MAX;
  int32_t MaxHeight = INT32_MAX;
  // Size of the last file loaded, before any scaling.
  int32_t FullWidth = 0;
  int32_t FullHeight = 0;
  // Quality 1..100 for saving; 0 or less = the codec's default.
  int32_t Quality = 0;
  // Wanted file size in bytes; 0 or less = none. 64 bits: the options allow up to
  // 2,000,000,000 KB.
  int64_t TargetSize = 0;
  // Metadata written with the next saves; not owned. The document window sets it for the
  // duration of one save (see TJPEGSaveMetadataScope).
  TJPEGMetadata* Metadata = nullptr;

  bool CanLoad(const std::string& ext) const override;
  bool CanSave(const std::string& ext) const override;
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;

  // LoadJPEG with MaxWidth and MaxHeight; sets FullWidth and FullHeight. Loading a file goes
  // through this too (the base class opens the file): there is no separate full-size decoder
  // on this platform.
  void LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  // Writes Bitmap as JPEG (with the metadata, when set). Saving to a file goes through the
  // base class's safe save, so a failed encoding leaves the original file untouched.
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;

  // The encoded file the next SaveToStream would write.
  std::vector<uint8_t> EncodeForSaving(const TLinearBitmap& bitmap);
};

// Sets the loader's metadata for one save and clears it afterwards, also when the save fails.
class TJPEGSaveMetadataScope {
public:
  TJPEGSaveMetadataScope(TJPEGLoader& loader, TJPEGMetadata* metadata);
  ~TJPEGSaveMetadataScope();
  TJPEGSaveMetadataScope(const TJPEGSaveMetadataScope&) = delete;
  TJPEGSaveMetadataScope& operator=(const TJPEGSaveMetadataScope&) = delete;

private:
  TJPEGLoader& loader_;
};

// While the open dialog shows previews, JPEG files load scaled down to about two thirds of the
// screen; the full size returns when the scope ends.
class TJPEGPreviewSizeScope {
public:
  TJPEGPreviewSizeScope(TJPEGLoader& loader, int32_t screenWidth, int32_t screenHeight);
  ~TJPEGPreviewSizeScope();
  TJPEGPreviewSizeScope(const TJPEGPreviewSizeScope&) = delete;
  TJPEGPreviewSizeScope& operator=(const TJPEGPreviewSizeScope&) = delete;

private:
  TJPEGLoader& loader_;
};

// The process-wide JPEG loader registered in the loader registry.
TJPEGLoader& JPEGLoader();

}  // namespace pixtrel
