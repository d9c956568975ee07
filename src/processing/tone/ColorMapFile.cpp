/*
 * Loads and saves one 256-entry lookup table. LoadColorMap opens the file, picks the raw or
 * numeric reader by extension, and assigns the table only after the reader has returned it.
 * SaveColorMap writes the raw bytes through a replacing stream.
 */
#include "processing/tone/ColorMapFile.h"

#include <algorithm>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "maps/FloatMap.h"
#include "maps/MapFileFormat.h"
#include "streams/FileStream.h"
#include "streams/ReplacingFileStream.h"

namespace pixtrel {

// Dialog filters, written as description and pattern pairs separated by |.
const char* const kColorMapSaveFilter = "Color maps (*.col)|*.col|All files|*.*";
const char* const kColorMapLoadFilter =
    "Color maps (*.col,*.map,*.csv,*.txt,*.mat)|*.col;*.map;*.csv;*.txt;*.mat|All files|*.*";

namespace {

constexpr int32_t kEntries = 256;
// No numeric list of 256 values needs more; a larger file is refused before it is parsed.
constexpr int32_t kMaxNumericFileBytes = 1 << 20;

[[noreturn]] void RaiseWrongLength() { throw Exception("File must contain 256 values"); }

}  // namespace

bool IsNumericColorMapFile(const std::string& fileName) {
  const std::string extension = UpperCaseExtension(fileName);
  return extension == "MAP" || extension == "MAT" || extension == "TXT" || extension == "CSV";
}

TLut ReadRawColorMap(TBaseStream& stream) {
  TLut lut;
  const bool exact = stream.ExactTransfer();
  // Exact transfer is switched off so the loop can gather partial reads. It is restored on every
  // exit, including a throw.
  stream.SetExactTransfer(false);
  int32_t got = 0;
  uint8_t extra = 0;
  int32_t more = 0;
  try {
    while (got < kEntries) {
      const int32_t n = stream.Read(lut.data() + got, kEntries - got);
      if (n <= 0) break;
      got += n;
    }
    // Reading one byte past the 256 tells a longer file apart from an exact one.
    if (got == kEntries) more = stream.Read(&extra, 1);
  } catch (...) {
    stream.SetExactTransfer(exact);
    throw;
  }
  stream.SetExactTransfer(exact);
  if (got < kEntries) RaiseReadLessThanExpected();
  if (more > 0) RaiseWrongLength();
  return lut;
}

TLut ReadNumericColorMap(TBaseStream& stream, uint8_t mapFileFormat) {
  TFloatMap map;
  map.SetFileFormat(mapFileFormat);
  map.LoadFromStream(stream);
  if (map.Count() != kEntries) RaiseWrongLength();
  const double* values = map.Elements();
  double largest = -INFINITY;
  for (int32_t i = 0; i < kEntries; ++i) {
    if (!std::isfinite(values[i])) throw EConvertError("Invalid color map value");
    largest = std::max(largest, values[i]);
  }
  // A largest value above 1 means the values are already in 0..255; otherwise they are treated as
  // fractions, so 0.5 becomes 127.5 before ClampByte.
  const double scale = largest > 1 ? 1 : 255;
  TLut lut;
  for (int32_t i = 0; i < kEntries; ++i) lut[static_cast<size_t>(i)] = ClampByte(values[i] * scale);
  return lut;
}

void LoadColorMap(TLut& lut, const std::string& fileName) {
  TFileStream stream(fileName, OpenRead | ShareRead);
  if (!IsNumericColorMapFile(fileName)) {
    lut = ReadRawColorMap(stream);
    return;
  }
  // The size limit is checked before parsing, so an oversized numeric file is refused without
  // being parsed.
  if (stream.Size() > kMaxNumericFileBytes) RaiseWrongLength();
  lut = ReadNumericColorMap(stream, MapFormatForLoading(fileName));
}

void SaveColorMap(const TLut& lut, const std::string& fileName) {
  TReplacingFileStream stream(fileName);
  stream.Write(lut.data(), kEntries);
  stream.Finish();
}

}  // namespace pixtrel
