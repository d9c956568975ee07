/*
 * Reads and writes the program's map format: a 21-byte header, then one or two planes of element
 * data through a compressor. Saving always writes doubles through deflate, the real plane first
 * and the imaginary plane only for a complex map that is not real. Loading accepts all four
 * element types and turns each value into a double as it fills the map. Data moves through a
 * buffer of at most 8192 elements, and loading checks the size against MapLoadLimit before
 * allocating.
 */
#include "maps/MapFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Exceptions.h"
#include "image/ProgressUpdate.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "maps/MapFileFormat.h"
#include "streams/Deflate.h"
#include "streams/LZ77Stream.h"
#include "streams/MemBlockStream.h"
#include "streams/ReadExact.h"

namespace pixtrel {

namespace {

// 3 magic bytes, four int32 fields, the planes byte and the compression byte: 3 + 16 + 2 = 21.
constexpr int32_t kHeaderSize = 21;
constexpr int32_t kTypeByte = 1;
constexpr int32_t kTypeWord = 2;
constexpr int32_t kTypeSingle = 64;
constexpr int32_t kTypeDouble = 128;
constexpr int32_t kChunkElements = 8192;

// The low byte comes first whatever the host order: 258 is written as 02 01 00 00.
void PutInt32(uint8_t* dest, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) dest[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetInt32(const uint8_t* source) {
  uint32_t bits = 0;
  // The value is assembled as unsigned so that a shift into the top byte cannot overflow a signed
  // int.
  for (int i = 0; i < 4; ++i) bits |= uint32_t{source[i]} << (8 * i);
  return static_cast<int32_t>(bits);
}

void WriteHeader(TBaseStream& stream, int32_t width, int32_t height, uint8_t planes) {
  uint8_t header[kHeaderSize];
  std::memcpy(header, "MAP", 3);
  PutInt32(header + 3, 1);
  PutInt32(header + 7, kTypeDouble);
  PutInt32(header + 11, width);
  PutInt32(header + 15, height);
  header[19] = planes;
  header[20] = 1;  // raw deflate
  stream.Write(header, kHeaderSize);
}

// Writes Count doubles, Value(i) each, in chunks.
template <class ValueOf>
void WritePlane(TBaseStream& out, int32_t count, ValueOf value) {
  // The buffer holds min(count, 8192) values, so a 100-element map allocates 100 doubles.
  std::vector<double> chunk(static_cast<size_t>(std::min(count, kChunkElements)));
  for (int32_t first = 0; first < count; first += kChunkElements) {
    // For count 20000 the chunks are 8192, 8192 and 3616.
    const int32_t n = std::min(kChunkElements, count - first);
    for (int32_t i = 0; i < n; ++i) chunk[static_cast<size_t>(i)] = value(first + i);
    out.Write(chunk.data(), n * 8);  // little-endian machine: the doubles as they are
  }
}

double ElementValue(const uint8_t* bytes, int32_t type) {
  switch (type) {
    case kTypeByte: return bytes[0];
    // A 16-bit value with the low byte first.
    case kTypeWord: return bytes[0] | (bytes[1] << 8);
    case kTypeSingle: {
      float value;
      std::memcpy(&value, bytes, 4);
      return value;
    }
    // Only the double type reaches the default, because LoadMapFile refuses unknown types before
    // reading.
    default: {
      double value;
      std::memcpy(&value, bytes, 8);
      return value;
    }
  }
}

int32_t ElementBytes(int32_t type) {
  switch (type) {
    case kTypeByte: return 1;
    case kTypeWord: return 2;
    case kTypeSingle: return 4;
    default: return 8;
  }
}

// Reads Count elements of Type from In and hands each to Store(i, value).
template <class Store>
void ReadPlane(TBaseStream& in, int32_t count, int32_t type, Store store) {
  const int32_t size = ElementBytes(type);
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min(count, kChunkElements)) * size);
  for (int32_t first = 0; first < count; first += kChunkElements) {
    const int32_t n = std::min(kChunkElements, count - first);
    // Each chunk is read as exactly n x size bytes, so short data raises here.
    ReadExact(in, chunk.data(), n * size);
    for (int32_t i = 0; i < n; ++i) store(first + i, ElementValue(chunk.data() + static_cast<size_t>(i) * size, type));
  }
}

// Next seen as a stream that can only be read: an LZ77 stream decides its direction from what
// Next can do, and a map read from a read-write stream (memory) must get a decoder.
class TReadOnlyView : public TFilterStream {
public:
  explicit TReadOnlyView(TBaseStream& next) : TFilterStream(next) { SetCanRead(true); }
};

// The decompressor the element data comes through for a compression code, with the view it
// reads through (if any).
struct TDecompressor {
  // View is declared before the stream, so the LZ77 stream that reads through it is destroyed
  // first.
  std::unique_ptr<TReadOnlyView> view;
  std::unique_ptr<TBaseStream> stream;
};

TDecompressor OpenDecompressor(TBaseStream& stream, uint8_t compression) {
  TDecompressor result;
  switch (compression) {
    case 1: result.stream = std::make_unique<TDeflateStream>(stream, TDeflateStream::kModeDecompress); return result;
    case 2:
      result.view = std::make_unique<TReadOnlyView>(stream);
      result.stream = std::make_unique<TLZ77Stream>(*result.view);
      return result;
    // Any other compression code raises.
    default: RaiseUnsupportedFileFormat();
  }
}

// Doubles of noisy data (transforms, measurements) hardly shrink: their blocks are stored, which
// costs a few percent of size and saves most of the time.
void StoreIncompressibleBlocks(TDeflateStream& compressor) {
  compressor.SetMethod(TDeflateStream::kMethodDynamicOrStored);
}

}  // namespace

void SaveMapFile(TBaseStream& stream, const TFloatMap& map) {
  WriteHeader(stream, map.Width(), map.Height(), 1);
  TDeflateStream compressor(stream, TDeflateStream::kModeCompress);
  // The method is set before any data is written.
  StoreIncompressibleBlocks(compressor);
  const double* values = map.Elements();
  WritePlane(compressor, map.Count(), [values](int32_t i) { return values[i]; });
  compressor.Finish();
}

void SaveMapFile(TBaseStream& stream, const TComplexMap& map) {
  // A real map is saved with one plane only.
  const bool real = map.IsReal();
  WriteHeader(stream, map.Width(), map.Height(), real ? 1 : 2);
  TDeflateStream compressor(stream, TDeflateStream::kModeCompress);
  StoreIncompressibleBlocks(compressor);
  const TComplex* values = map.Elements();
  WritePlane(compressor, map.Count(), [values](int32_t i) { return values[i].re; });
  if (!real) WritePlane(compressor, map.Count(), [values](int32_t i) { return values[i].im; });
  compressor.Finish();
}

void LoadMapFile(TBaseStream& stream, TComplexMap& map) {
  // Cleared first, so a failure before SetSize leaves an empty map.
  map.Clear();
  uint8_t header[kHeaderSize];
  ReadExact(stream, header, kHeaderSize);
  const int32_t version = GetInt32(header + 3);
  const int32_t type = GetInt32(header + 7);
  const int32_t width = GetInt32(header + 11);
  const int32_t height = GetInt32(header + 15);
  const uint8_t planes = header[19];
  const uint8_t compression = header[20];
  // Versions above 1 are refused; planes 0 would leave nothing to read.
  if (std::memcmp(header, "MAP", 3) != 0 || version > 1 || planes == 0) RaiseUnsupportedFileFormat();
  if (type != kTypeByte && type != kTypeWord && type != kTypeSingle && type != kTypeDouble)
    RaiseUnsupportedPixelFormat();
  if (width < 1 || height < 1) RaiseUnsupportedFileFormat();
  // The limit is checked before SetSize, so a huge header size never allocates.
  if (MapBytesExceed(width, height, map.ElementSize(), MapLoadLimit())) RaiseOutOfMemory();
  map.SetSize(width, height);
  // With one plane only the real parts are read, so the imaginary parts must be zeroed here.
  if (planes < 2) map.ClearElements();

  TDecompressor decompressor;
  // Compression 0 reads the elements straight from the stream.
  if (compression != 0) decompressor = OpenDecompressor(stream, compression);
  TBaseStream& data = decompressor.stream ? *decompressor.stream : stream;
  TComplex* elements = map.Elements();
  ReadPlane(data, map.Count(), type, [elements](int32_t i, double v) { elements[i].re = v; });
  // With two planes, progress stands at half after the first.
  ProgressUpdate(planes >= 2 ? 50 : 100);
  if (planes >= 2) {
    ReadPlane(data, map.Count(), type, [elements](int32_t i, double v) { elements[i].im = v; });
    ProgressUpdate(100);
  }
}

void LoadMapFromBytes(std::span<const uint8_t> bytes, TComplexMap& map) {
  // The memory stream takes an int32 size, so larger byte spans are refused.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) RaiseUnsupportedFileFormat();
  TMemBlockStream block(bytes.data(), static_cast<int32_t>(bytes.size()));
  LoadMapFile(block, map);
}

}  // namespace pixtrel
