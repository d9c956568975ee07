/*
 * Reads and writes a TFilterSpec in two forms: a fixed 212-byte little-endian record and a text
 * matrix of values already divided by the divisor. LoadFilterSpec and SaveFilterSpec open the file
 * and choose the form from its extension; the four Read and Write functions work on any
 * TBaseStream. The binary record stores the divisor twice, once rounded to an integer and once as
 * the raw bits of the double. The binary reader accepts records that stop after the offset field
 * and then uses the integer divisor. The text reader always produces a divisor of 10 000.
 */
#include "processing/filters/FilterSpecFile.h"

#include <array>
#include <bit>
#include <charconv>

#include "base/Arithmetic.h"
#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "maps/FloatMap.h"
#include "maps/MapTextFile.h"
#include "streams/FileStream.h"
#include "streams/ReplacingFileStream.h"

namespace pixtrel {

namespace {

constexpr int32_t kIntegerDivisorAt = 196;
constexpr int32_t kOffsetAt = 200;
constexpr int32_t kDoubleDivisorAt = 204;
constexpr double kTextScale = 10000;

// Reads until Count bytes arrived or the stream has no more; returns the number read.
int32_t ReadUpTo(TBaseStream& stream, uint8_t* buffer, int32_t count) {
  // Exact transfer is switched off so that a short file gives a smaller count instead of failing.
  // The old setting is put back on both the normal path and the exception path.
  const bool exact = stream.ExactTransfer();
  stream.SetExactTransfer(false);
  int32_t total = 0;
  try {
    while (total < count) {
      const int32_t got = stream.Read(buffer + total, count - total);
      // A zero or negative count means the stream has nothing more to give, so a file of 204 bytes
      // ends the loop with total 204.
      if (got <= 0) break;
      total += got;
    }
  } catch (...) {
    stream.SetExactTransfer(exact);
    throw;
  }
  stream.SetExactTransfer(exact);
  return total;
}

// One text value: fixed notation, 13 decimals, right-aligned in 8 characters, then a space.
std::string FormatTextValue(double value) {
  std::array<char, 64> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 13);
  std::string text(digits.data(), result.ptr);
  if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');
  return text + ' ';
}

}  // namespace

void WriteFilterFile(TBaseStream& stream, const TFilterSpec& spec) {
  // The array starts zeroed, so any byte that no field covers is written as 0.
  std::array<uint8_t, kFilterFileSize> bytes{};
  // Coefficient i goes to bytes 4i to 4i+3. With 49 coefficients the last one ends at byte 195,
  // right before the integer divisor.
  for (size_t i = 0; i < spec.Coefficients.size(); ++i)
    WriteLE32(bytes.data() + 4 * i, static_cast<uint32_t>(spec.Coefficients[i]));
  WriteLE32(bytes.data() + kIntegerDivisorAt, static_cast<uint32_t>(RoundToInt(spec.Divisor)));
  WriteLE32(bytes.data() + kOffsetAt, static_cast<uint32_t>(spec.Offset));
  // The double's 64 bits are split into two 32-bit halves, low half at 204 and high half at 208.
  // This keeps the byte order little-endian whatever the host uses.
  const uint64_t divisorBits = std::bit_cast<uint64_t>(spec.Divisor);
  WriteLE32(bytes.data() + kDoubleDivisorAt, static_cast<uint32_t>(divisorBits));
  WriteLE32(bytes.data() + kDoubleDivisorAt + 4, static_cast<uint32_t>(divisorBits >> 32));
  stream.Write(bytes.data(), kFilterFileSize);
}

TFilterSpec ReadFilterFile(TBaseStream& stream) {
  std::array<uint8_t, kFilterFileSize> bytes{};
  const int32_t size = ReadUpTo(stream, bytes.data(), kFilterFileSize);
  if (size < kFilterFileMinimumSize) RaiseReadLessThanExpected();
  TFilterSpec spec;
  for (size_t i = 0; i < spec.Coefficients.size(); ++i) spec.Coefficients[i] = ReadLE32Signed(bytes.data() + 4 * i);
  spec.Offset = ReadLE32Signed(bytes.data() + kOffsetAt);
  // Only a full 212-byte record has the double. For any size from 204 to 211 the divisor comes
  // from the rounded integer at 196, so a stored 2.5 would come back as that integer.
  if (size == kFilterFileSize)
    spec.Divisor = std::bit_cast<double>(ReadLE32(bytes.data() + kDoubleDivisorAt) |
                                         static_cast<uint64_t>(ReadLE32(bytes.data() + kDoubleDivisorAt + 4)) << 32);
  else
    spec.Divisor = ReadLE32Signed(bytes.data() + kIntegerDivisorAt);
  return spec;
}

void WriteFilterText(TBaseStream& stream, const TFilterSpec& spec) {
  // The divisor is checked before any text is built, so nothing reaches the stream if that check
  // raises.
  CheckFilterDivisor(spec.Divisor);
  std::string text;
  for (int32_t dy = -TFilterSpec::kRadius; dy <= TFilterSpec::kRadius; ++dy) {
    for (int32_t dx = -TFilterSpec::kRadius; dx <= TFilterSpec::kRadius; ++dx)
      text += FormatTextValue(spec.At(dx, dy) / spec.Divisor);
    // Each line ends in CR LF whatever the platform.
    text += "\r\n";
  }
  stream.Write(text.data(), static_cast<int32_t>(text.size()));
}

TFilterSpec ReadFilterText(TBaseStream& stream) {
  TFloatMap matrix;
  LoadMapText(stream, matrix);
  if (matrix.Width() > TFilterSpec::kSide || matrix.Height() > TFilterSpec::kSide)
    throw Exception("Filter matrix too big");
  TFilterSpec spec;
  for (int32_t i = 0; i < matrix.Height(); ++i)
    for (int32_t j = 0; j < matrix.Width(); ++j)
      spec.At(j - matrix.Width() / 2, i - matrix.Height() / 2) = RoundToInt(matrix.ElementAt(j, i) * kTextScale);
  // Every coefficient was multiplied by the same 10 000, so this divisor gives back the values
  // from the text.
  spec.Divisor = kTextScale;
  return spec;
}

TFilterSpec LoadFilterSpec(const std::string& fileName) {
  TFileStream file(fileName, OpenRead);
  // Any extension other than FIR, including none, is read as text.
  return UpperCaseExtension(fileName) == "FIR" ? ReadFilterFile(file) : ReadFilterText(file);
}

void SaveFilterSpec(const std::string& fileName, const TFilterSpec& spec) {
  TReplacingFileStream file(fileName);
  if (UpperCaseExtension(fileName) == "TXT")
    WriteFilterText(file, spec);
  else
    WriteFilterFile(file, spec);
  // Finish runs only when the whole record or text was written; an exception during writing skips
  // it.
  file.Finish();
}

}  // namespace pixtrel
