/*
 * Clears EXIF from a document's JPEG file. The file is read whole into memory after its size is
 * checked against its stamp, WithoutExifSegments drops the EXIF segments, and ReplaceFileContents
 * writes the result over the file. Only then are the document's metadata and stamp refreshed, so
 * later saves carry no EXIF and FileChangedOnDisk compares against the rewritten file.
 */
#include "app/document/ClearExif.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "app/document/ImageDocument.h"
#include "base/Exceptions.h"
#include "base/SafeReplace.h"
#include "formats/jpeg/JPEGSegments.h"

namespace pixtrel {

namespace {

// A JPEG file holds at most 65535 x 65535 pixels; a few hundred megabytes is far more than any
// such file needs, and the whole file is held in memory twice.
constexpr uintmax_t kMaxClearExifFileSize = uintmax_t{512} << 20;

std::vector<uint8_t> ReadJPEGFile(const std::string& path) {
  const std::optional<TFileStamp> stamp = FileStampOf(path);
  if (!stamp) throw EInOutError("Cannot open \"" + path + "\"");
  // The size comes from the stamp before anything is read, so an oversized file is never loaded;
  // the cap is 512 << 20 bytes, 512 MiB.
  if (static_cast<uintmax_t>(stamp->size) > kMaxClearExifFileSize) throw Exception("File too large");
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A stream that failed to open is neither good nor at end, so it raises here as a read error.
  if (!file.good() && !file.eof()) throw EInOutError("Error reading \"" + path + "\"");
  return bytes;
}

}  // namespace

bool CanClearExif(const TImageDocument& document) {
  const std::shared_ptr<TJPEGMetadata>& metadata = document.LoadFacts().metadata;
  return document.LoadedFromFile() && metadata != nullptr && metadata->HasExif();
}

bool FileChangedOnDisk(const TImageDocument& document) {
  const std::optional<TFileStamp>& known = document.LoadFacts().fileStamp;
  // A document with no known stamp counts as changed; a file that can no longer be looked at
  // yields an empty optional, which differs from any known stamp.
  return !known || FileStampOf(document.FileName()) != known;
}

void ClearExif(TImageDocument& document) {
  const std::string& path = document.FileName();
  const std::vector<uint8_t> cleared = WithoutExifSegments(ReadJPEGFile(path));
  ReplaceFileContents(path, cleared.data(), cleared.size());
  // Metadata and stamp change only after the replace succeeded, so a failing read or write leaves
  // the document as it was; the fresh stamp keeps FileChangedOnDisk false after this rewrite.
  document.LoadFacts().metadata = nullptr;
  document.LoadFacts().fileStamp = FileStampOf(path);
}

}  // namespace pixtrel
