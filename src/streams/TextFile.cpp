/*
 * Saves text in one write through a replacing file stream.
 */
#include "streams/TextFile.h"

#include "base/Exceptions.h"
#include "streams/ReplacingFileStream.h"

namespace pixtrel {

void SaveTextFile(const std::string& fileName, std::string_view text) {
  if (text.size() > 0x7FFFFFFF) throw EInOutError("Text too long to save");
  // A throw from Write or Finish frees the stream unfinished, keeping the old file.
  TReplacingFileStream stream(fileName);
  stream.Write(text.data(), static_cast<int32_t>(text.size()));
  stream.Finish();
}

}  // namespace pixtrel
