#pragma once
// What a JPEG document window does with its file's metadata: read it after loading, give it a
// description before saving, and show it in the image information box.
#include <memory>
#include <string>

#include "formats/jpeg/JPEGMetadata.h"
#include "image/LoadSaveOptions.h"

namespace pixtrel {

class TLinearBitmap;

// The metadata of a loaded file, or nullptr when it cannot be read or has no EXIF segment.
std::unique_ptr<TJPEGMetadata> ReadDocumentMetadata(const std::string& fileName);

// Before a save: an EXIF "ImageDescription" that is empty after trimming becomes the file name
// without folder and extension.
void FillEmptyImageDescription(TJPEGMetadata& metadata, const std::string& fileName);

// Saves a document's image as fileName through the loader registry with options. When the JPEG
// loader writes it, the file keeps the document's metadata (none when null): an empty
// description first becomes the file's base name, and the EXIF pixel size follows the image.
void SaveDocumentImage(const TLinearBitmap& bitmap, const std::string& fileName,
                       const std::shared_ptr<TJPEGMetadata>& metadata, TSaveOptions options);

// The lines the information box adds after its own: "-- EXIF --" and the EXIF summary.
std::string ExifInfoText(const TJPEGMetadata& metadata);

}  // namespace pixtrel
