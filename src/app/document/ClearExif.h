#pragma once
// "Clear EXIF": the document's JPEG file loses its EXIF segments on disk (written through a new
// file renamed over the old one; the compressed image data is kept byte for byte, so the pixels
// stay as they were), and the document no longer carries metadata into later saves.
namespace pixtrel {

class TImageDocument;

// Whether the document keeps EXIF data from a JPEG file it was loaded from.
bool CanClearExif(const TImageDocument& document);
// Whether the file is no longer as the document last read or wrote it (or cannot be looked at).
bool FileChangedOnDisk(const TImageDocument& document);
// Rewrites the file without EXIF and drops the document's metadata. Raises the file's read or
// write error (the file then stays as it was), EJPEG for a file that is not a JPEG, and
// Exception "File too large" beyond kMaxClearExifFileSize.
void ClearExif(TImageDocument& document);

}  // namespace pixtrel
