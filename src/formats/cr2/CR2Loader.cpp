/*
 * Finds the first directory holding a JPEG with FindCR2Picture, seeks to its strip, decodes it
 * with LoadJPEG and turns the result by the directory's orientation; the loader class only
 * forwards to LoadCR2 and reports no findings.
 */
#include "formats/cr2/CR2Loader.h"

#include "base/Exceptions.h"
#include "formats/cr2/CR2Directory.h"
#include "formats/jpeg/JPEGLoader.h"
#include "image/LinearBitmap.h"
#include "image/QuarterTurns.h"
#include "streams/Streams.h"

namespace pixtrel {

void LoadCR2(TSeekableStream& stream, TLinearBitmap& bitmap) {
  const std::optional<TCR2Directory> picture = FindCR2Picture(stream);
  if (!picture) RaiseUnsupportedFileFormat();
  // As with the directories, a strip offset at or past the file's end raises "Read less than
  // expected" rather than seeking outside the file.
  if (int64_t{picture->StripOffset} >= stream.Size()) RaiseReadLessThanExpected();
  stream.Seek(static_cast<int32_t>(picture->StripOffset));
  // The JPEG reader itself, at full size.
  TLinearBitmap image;
  LoadJPEG(stream, TJPEGLoadOptions{}, image);
  if (picture->Orientation == 6) RotateRight90(image);
  if (picture->Orientation == 8) RotateLeft90(image);
  // Decoding and turning work on a separate bitmap, so Bitmap is replaced only once both succeed.
  bitmap.MoveFrom(image);
}

TLoadFindings TCR2Loader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                         const TLoadOptions&) {
  LoadCR2(stream, bitmap);
  return {};
}

TCR2Loader& CR2Loader() {
  static TCR2Loader loader;
  return loader;
}

}  // namespace pixtrel
