#include "formats/cr2/CR2Directory.h"

#include <set>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "streams/ReadExact.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

constexpr int64_t kHeaderBytes = 8;
constexpr int64_t kEntryBytes = 12;

// Positions the stream at Offset, or raises when nothing of the file lies there.
void SeekInside(TSeekableStream& stream, uint32_t offset) {
  if (int64_t{offset} >= stream.Size()) RaiseReadLessThanExpected();
  stream.Seek(static_cast<int32_t>(offset));
}

void Keep(TCR2Directory& directory, uint16_t tag, uint32_t value) {
  switch (tag) {
    case 256: directory.Width = value; break;
    case 257: directory.Height = value; break;
    case 259: directory.Compression = value; break;
    case 273: directory.StripOffset = value; break;
    case 274: directory.Orientation = value; break;
    case 279: directory.StripByteCount = value; break;
    default: break;
  }
}

// Reads the directory at the stream's position; Next gets the offset of the following one.
TCR2Directory ReadDirectory(TSeekableStream& stream, uint32_t& next) {
  uint8_t countBytes[2];
  ReadExact(stream, countBytes, 2);
  const int64_t count = ReadLE16(countBytes);
  // Entries and the next offset, read as one block; the count is at most 65535.
  std::vector<uint8_t> block(static_cast<size_t>(count * kEntryBytes + 4));
  ReadExact(stream, block.data(), static_cast<int64_t>(block.size()));
  TCR2Directory directory;
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* entry = block.data() + i * kEntryBytes;
    Keep(directory, ReadLE16(entry), ReadLE32(entry + 8));  // the value field whatever the type
  }
  next = ReadLE32(block.data() + count * kEntryBytes);
  return directory;
}

}  // namespace

std::optional<TCR2Directory> FindCR2Picture(TSeekableStream& stream) {
  uint8_t header[kHeaderBytes];
  ReadExact(stream, header, kHeaderBytes);
  if (header[0] != 'I' || header[1] != 'I' || ReadLE16(header + 2) != 42) RaiseUnsupportedFileFormat();
  std::set<uint32_t> visited;
  for (uint32_t offset = ReadLE32(header + 4); offset != 0 && visited.insert(offset).second;) {
    SeekInside(stream, offset);
    const TCR2Directory directory = ReadDirectory(stream, offset);
    if (directory.HoldsJPEG()) return directory;
  }
  return std::nullopt;
}

}  // namespace pixtrel
