#pragma once
// What loading a document's file found besides the pixels: kept with the document (never in a
// process-wide object) for the questions the window asks after a load and for saving.
#include <memory>
#include <optional>
#include <string>

#include "app/document/FileStamp.h"
#include "formats/jpeg/JPEGMetadata.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

struct TLoadFacts {
  // File gamma (0 = the file stated none).
  double gamma = 0;
  // Alpha channel of the file (Indexed8, the image's size), or null.
  std::unique_ptr<TLinearBitmap> alpha;
  // EXIF and IPTC metadata of a JPEG file, written back when the image is saved as JPEG; null
  // when the file had none or it could not be read.
  std::shared_ptr<TJPEGMetadata> metadata;
  // "Source file information: ..." for the image information command; empty when unknown.
  std::string sourceInfo;
  // The file as the document last read or wrote it ("Clear EXIF" asks before writing a file
  // that changed since).
  std::optional<TFileStamp> fileStamp;
};

}  // namespace pixtrel
