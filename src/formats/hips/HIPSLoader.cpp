#include "formats/hips/HIPSLoader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "formats/hips/HIPSHeaderReader.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "image/ProgressUpdate.h"
#include "streams/ReadExact.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

using hips::StrictInteger;
using hips::THIPSHeaderReader;

enum class TSampleKind { Bytes, RedGreenBlueBytes, Floats, ThreeFloats };

struct THIPSHeader {
  int32_t rows = 0;
  int32_t columns = 0;
  TSampleKind kind = TSampleKind::Bytes;
  int32_t planes = 1;

  int64_t Pixels() const { return int64_t{rows} * columns; }
};

constexpr int64_t kMaxPlanes = 500;
// Lines after the two name lines that may hold the sequence name before the frame count.
constexpr int kMaxNameLines = 201;

bool IsIntegerBelow(const std::string& line, int64_t limit) {
  int64_t value = 0;
  return TryStrToInt(line, value) && value < limit;
}

int32_t ImageSide(const std::string& line) {
  const int64_t value = StrictInteger(line);
  if (value < 1 || value > INT32_MAX) RaiseInvalidBitmapSize();
  return static_cast<int32_t>(value);
}

int64_t PositiveOrZero(const std::string& line) {
  int64_t value = 0;
  return TryStrToInt(line, value) && value > 0 ? value : 0;
}

TSampleKind KindOfFormatLine(const std::string& line) {
  if (line == "0") return TSampleKind::Bytes;
  if (line == "3") return TSampleKind::Floats;
  if (line == "35") return TSampleKind::RedGreenBlueBytes;
  if (line == "37") return TSampleKind::ThreeFloats;
  RaiseUnsupportedBitmapFormat();
}

// The rest of a newer header after the region-rows line: region columns, first row, first
// column, pixel format, planes, parameter bytes, history bytes, description lines, one more.
void ReadNewerLayout(THIPSHeaderReader& reader, THIPSHeader& header) {
  for (int i = 0; i < 3; ++i) reader.ReadLine();
  header.kind = KindOfFormatLine(reader.ReadLine());
  int64_t planes = 0;
  header.planes =
      TryStrToInt(reader.ReadLine(), planes) && planes >= 1 && planes <= kMaxPlanes ? static_cast<int32_t>(planes) : 1;
  reader.SkipBytes(PositiveOrZero(reader.ReadLine()));
  reader.SkipBytes(PositiveOrZero(reader.ReadLine()));
  reader.SkipLines(PositiveOrZero(reader.ReadLine()));
  reader.ReadLine();
}

THIPSHeader ReadHeader(THIPSHeaderReader& reader) {
  reader.ReadLine();
  reader.ReadLine();
  for (int i = 0; i < kMaxNameLines; ++i)
    if (IsIntegerBelow(reader.ReadLine(), 500)) break;
  reader.ReadLine();  // date
  THIPSHeader header;
  const std::string rowsLine = reader.ReadLine();
  header.rows = ImageSide(rowsLine);
  header.columns = ImageSide(reader.ReadLine());
  const std::string next = reader.ReadLine();
  if (next == rowsLine) {
    ReadNewerLayout(reader, header);
  } else {
    if (next != "8") RaiseUnsupportedBitmapFormat();
    for (int i = 0; i < 4; ++i) reader.ReadLine();
  }
  return header;
}

int64_t BytesPerPixel(const THIPSHeader& header) {
  switch (header.kind) {
    case TSampleKind::Bytes: return 1;
    case TSampleKind::RedGreenBlueBytes: return 3;
    case TSampleKind::Floats: return header.planes == 1 ? 4 : 4 * std::min<int64_t>(header.planes, 3);
    case TSampleKind::ThreeFloats: return 12;
  }
  return 1;
}

// Refuses, before anything is allocated, an image that its file cannot hold.
void CheckSize(const THIPSHeader& header, int64_t skipped, TBaseStream& samples) {
  if (header.Pixels() * BytesPerPixel(header) + skipped > samples.Available()) RaiseReadLessThanExpected();
}

// Bytes beyond the first plane to skip for the plane the user picks (0 without a user).
int64_t ChosenPlaneOffset(const THIPSHeader& header, THIPSLoadQuestions* questions) {
  if (header.planes < 2 || questions == nullptr) return 0;
  const std::optional<std::string> answer =
      questions->InputQuery("Select plane", "Select plane to load (1-" + IntToStr(header.planes) + ")", "1");
  if (!answer) throw EAbort();
  const int64_t plane = StrictInteger(*answer);
  // A plane the file does not hold would be skipped to beyond its end.
  if (plane > header.planes) RaiseReadLessThanExpected();
  return plane >= 2 ? (plane - 1) * header.Pixels() : 0;
}

float LittleEndianFloat(const uint8_t* p) {
  float value;
  std::memcpy(&value, p, 4);
  return value;
}

float BigEndianFloat(const uint8_t* p) {
  const uint8_t reversed[4] = {p[3], p[2], p[1], p[0]};
  return LittleEndianFloat(reversed);
}

// A float sample as a byte: rounded halves to even and clamped; NaN gives 0.
uint8_t SampleByte(float value) { return ClampByte(static_cast<double>(value)); }

void ReportPixel(int64_t done, int64_t total) {
  if ((done & 511) == 0 && CurrentProgressReceiver() != nullptr)
    ProgressUpdate(static_cast<int32_t>(done * 100 / total));
}

// Reads the samples of one row at a time: Row receives each row's bytes.
template <class EachRow>
void ReadRows(TBaseStream& samples, int32_t rows, int64_t rowBytes, EachRow eachRow) {
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  for (int32_t y = 0; y < rows; ++y) {
    ReadExact(samples, row.data(), rowBytes);
    eachRow(y, row.data());
  }
}

void ReadColorPixels(TBaseStream& samples, const THIPSHeader& header, TLinearBitmap& image) {
  const bool floats = header.kind == TSampleKind::ThreeFloats;
  const int64_t total = header.Pixels();
  ReadRows(samples, header.rows, int64_t{header.columns} * (floats ? 12 : 3), [&](int32_t y, const uint8_t* in) {
    uint8_t* out = image.Row(y);
    for (int32_t x = 0; x < header.columns; ++x, out += 3) {
      if (floats) {  // first float to blue, as such files store them
        for (int c = 0; c < 3; ++c) out[c] = SampleByte(LittleEndianFloat(in + 12 * x + 4 * c));
      } else {  // red, green, blue bytes
        for (int c = 0; c < 3; ++c) out[2 - c] = in[3 * x + c];
      }
      ReportPixel(int64_t{y} * header.columns + x + 1, total);
    }
  });
}

void ReadFloatGray(TBaseStream& samples, const THIPSHeader& header, TLinearBitmap& image) {
  const int64_t total = header.Pixels();
  ReadRows(samples, header.rows, int64_t{header.columns} * 4, [&](int32_t y, const uint8_t* in) {
    uint8_t* out = image.Row(y);
    for (int32_t x = 0; x < header.columns; ++x) {
      out[x] = SampleByte(BigEndianFloat(in + 4 * x));
      ReportPixel(int64_t{y} * header.columns + x + 1, total);
    }
  });
}

// Planes of floats, one after another: red, green, then blue. Two planes leave blue at 0.
void ReadFloatPlanes(TBaseStream& samples, const THIPSHeader& header, TLinearBitmap& image) {
  image.Fill(0);
  const int planes = std::min(header.planes, 3);
  for (int plane = 0; plane < planes; ++plane) {
    const int offset = 2 - plane;
    ReadRows(samples, header.rows, int64_t{header.columns} * 4, [&](int32_t y, const uint8_t* in) {
      uint8_t* out = image.Row(y) + offset;
      for (int32_t x = 0; x < header.columns; ++x) out[3 * x] = SampleByte(LittleEndianFloat(in + 4 * x));
    });
    const bool reports = plane == 0 || (plane == 1 && header.planes >= 3);
    if (reports && CurrentProgressReceiver() != nullptr) ProgressUpdate((plane + 1) * 100 / header.planes);
  }
  if (CurrentProgressReceiver() != nullptr) ProgressUpdate(100);
}

void ReadSamples(TBufferedStream& samples, const THIPSHeader& header, THIPSLoadQuestions* questions,
                 TLinearBitmap& image) {
  const bool gray = header.kind == TSampleKind::Bytes || (header.kind == TSampleKind::Floats && header.planes == 1);
  // Every pixel takes at least one byte: a size the file cannot hold is refused as short data
  // before the pixel limit is looked at, and before any product of sizes could overflow.
  if (header.Pixels() > samples.Available()) RaiseReadLessThanExpected();
  CheckPixelLimit(header.Pixels());
  const int64_t skipped = header.kind == TSampleKind::Bytes ? ChosenPlaneOffset(header, questions) : 0;
  CheckSize(header, skipped, samples);
  image.Allocate(header.columns, header.rows, gray ? TPixelFormat::Indexed8 : TPixelFormat::Bgr24);
  if (gray) std::memcpy(image.Palette(), kGrayPalette.data(), sizeof(TPalette));
  switch (header.kind) {
    case TSampleKind::Bytes:
      samples.CopyTo(nullptr, skipped);
      for (int32_t y = 0; y < header.rows; ++y) ReadExact(samples, image.Row(y), header.columns);
      break;
    case TSampleKind::RedGreenBlueBytes:
    case TSampleKind::ThreeFloats: ReadColorPixels(samples, header, image); break;
    case TSampleKind::Floats:
      if (header.planes == 1)
        ReadFloatGray(samples, header, image);
      else
        ReadFloatPlanes(samples, header, image);
      break;
  }
}

}  // namespace

void LoadHIPS(TSeekableStream& stream, THIPSLoadQuestions* questions, TLinearBitmap& bitmap) {
  THIPSHeaderReader reader(stream);
  const THIPSHeader header = ReadHeader(reader);
  TLinearBitmap image;
  ReadSamples(reader.Samples(), header, questions, image);
  bitmap.MoveFrom(image);
}

TLoadFindings THIPSLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                          const TLoadOptions& options) {
  LoadHIPS(stream, options.QuestionsOf<THIPSLoadQuestions>(), bitmap);
  return {};
}

THIPSLoader& HIPSLoader() {
  static THIPSLoader loader;
  return loader;
}

}  // namespace pixtrel
