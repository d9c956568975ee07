#pragma once
// What "Show image information" tells about a document: size, kind, the file it came from, the
// loader's source information and, for a JPEG file with EXIF data, the EXIF summary.
#include <string>

namespace pixtrel {

class TImageDocument;

// Lines separated by "\n": the dimensions, megapixels and pixel format (as Save as shows them),
// "Kind:" with the kind's text; for an image loaded from a file its path, size in bytes and
// time of last change (when the file is still there); the source information; then "-- EXIF --"
// and the EXIF summary when the document keeps EXIF data.
std::string ImageInformationText(const TImageDocument& document);

}  // namespace pixtrel
