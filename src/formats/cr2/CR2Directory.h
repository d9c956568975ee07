#pragma once
// The part of a CR2 file's TIFF structure that leads to its embedded JPEG picture: the chain of
// image file directories (IFDs) and the six tags of each that say where a picture lies.
#include <cstdint>
#include <optional>

namespace pixtrel {

class TSeekableStream;

struct TCR2Directory {
  uint32_t Width = 0;           // tag 256
  uint32_t Height = 0;          // tag 257
  uint32_t Compression = 0;     // tag 259
  uint32_t StripOffset = 0;     // tag 273
  uint32_t Orientation = 1;     // tag 274
  uint32_t StripByteCount = 0;  // tag 279

  // A whole JPEG-compressed picture (compression 6) with a size and a place in the file.
  bool HoldsJPEG() const {
    return StripByteCount != 0 && StripOffset != 0 && Width != 0 && Height != 0 && Compression == 6;
  }
};

// The first directory of the chain that holds a JPEG picture, or none when the chain ends
// without one. A chain that comes back to a directory already read ends there. Failures:
// EUnsupportedFileFormat "Unsupported file format" when the file is not little-endian TIFF ("II", 42),
// EInOutError "Read less than expected" for a directory that lies beyond the file's end.
std::optional<TCR2Directory> FindCR2Picture(TSeekableStream& stream);

}  // namespace pixtrel
