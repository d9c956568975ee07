/*
 * Links a document to its JPEG metadata: reading it after a load, giving an empty description the
 * file's base name, and attaching the metadata to a save only when the registry's saver for the
 * extension is the JPEG loader. It also formats the metadata for the information box.
 */
#include "formats/jpeg/JPEGDocumentMetadata.h"

#include <filesystem>

#include "base/FileNameExtension.h"
#include "formats/jpeg/JPEGLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {
namespace {

// Blanks and control characters (EXIF strings often carry padding or a trailing zero).
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsBlankText(const std::string& text) {
  for (char c : text)
    if (!IsBlank(c)) return false;
  // An empty text counts as blank too, so it gets filled as well.
  return true;
}

}  // namespace

std::unique_ptr<TJPEGMetadata> ReadDocumentMetadata(const std::string& fileName) {
  auto metadata = std::make_unique<TJPEGMetadata>();
  // Metadata that reads but holds no EXIF segment gives null too, so callers only ever hold
  // EXIF-bearing metadata.
  if (!metadata->ReadFromFile(fileName) || !metadata->HasExif()) return nullptr;
  return metadata;
}

void FillEmptyImageDescription(TJPEGMetadata& metadata, const std::string& fileName) {
  if (!IsBlankText(metadata.TagText("ImageDescription"))) return;
  metadata.SetTagText("ImageDescription", std::filesystem::path(fileName).stem().string());
}

void SaveDocumentImage(const TLinearBitmap& bitmap, const std::string& fileName,
                       const std::shared_ptr<TJPEGMetadata>& metadata, TSaveOptions options) {
  // Metadata is attached only when the saver found for the upper-cased extension is the JPEG
  // loader; every other format is saved with the options unchanged.
  const bool jpeg = dynamic_cast<TJPEGLoader*>(&BitmapLoaders().FindSaver(UpperCaseExtension(fileName))) != nullptr;
  if (jpeg) {
    if (metadata != nullptr) FillEmptyImageDescription(*metadata, fileName);
    // The options arrive by value, so replacing their JPEG part here leaves the caller's options
    // untouched.
    TJPEGSaveOptions withMetadata = options.Get<TJPEGSaveOptions>();
    withMetadata.Metadata = metadata;
    options.Put(std::move(withMetadata));
  }
  SaveBitmapFile(bitmap, fileName, options);
}

std::string ExifInfoText(const TJPEGMetadata& metadata) { return "-- EXIF --\n" + metadata.SummaryText(); }

}  // namespace pixtrel
