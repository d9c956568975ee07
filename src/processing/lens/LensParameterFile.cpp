/*
 * Reads and writes lens parameter files as text with one number a line. TNumberLines splits the
 * text and hands out the numbers one at a time. ParseLensFile takes the five parameters from it
 * and then lets ReadLines consume whatever complete marked lines follow. Saving formats the
 * parameters with LensParametersText, and loading caps the file size before reading the file whole
 * and parsing it.
 */
#include "processing/lens/LensParameterFile.h"

#include <cmath>
#include <optional>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "streams/FileStream.h"
#include "streams/ReplacingFileStream.h"

namespace pixtrel {

namespace {

constexpr char kInvalidFile[] = "Invalid lens parameter file";

// The numbers of the text, one a line (blanks around them ignored), up to the first line that is
// not a finite number.
class TNumberLines {
public:
  explicit TNumberLines(std::string_view text) : lines_(SplitLines(text)) {}

  std::optional<double> Next() {
    if (next_ >= lines_.size()) return std::nullopt;
    // The index advances even when the line turns out bad; callers stop at the first nullopt, so
    // nothing past it is used.
    std::string_view line = lines_[next_++];
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    double value = 0;
    // Infinities and NaN are refused along with text that does not parse.
    if (!TryStrToFloat(line, value) || !std::isfinite(value)) return std::nullopt;
    return value;
  }

private:
  std::vector<std::string_view> lines_;
  size_t next_ = 0;
};

// The lines after the parameters, as far as they are complete.
std::vector<TMarkedLine> ReadLines(TNumberLines& numbers) {
  std::vector<TMarkedLine> lines;
  const std::optional<double> count = numbers.Next();
  // A negative count, or one above kMaxLensFileLines, gives no lines; a fractional count is
  // truncated by the cast, so 2.7 reads two lines.
  if (!count || !(*count >= 0) || *count > kMaxLensFileLines) return lines;
  for (int32_t l = 0; l < static_cast<int32_t>(*count); ++l) {
    TMarkedLine line{.count = 3};
    for (TPointD& point : line.points) {
      // y is read only when x was; a missing coordinate drops the partial line and keeps those
      // already complete.
      const std::optional<double> x = numbers.Next(), y = x ? numbers.Next() : std::nullopt;
      if (!y) return lines;
      point = {*x, *y};
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string LensParametersText(const TLensParameters& p) {
  std::string text;
  for (const double value : {p.centerX, p.centerY, p.red, p.green, p.blue}) text += FloatToStr(value) + "\n";
  return text;
}

TLensFile ParseLensFile(std::string_view text) {
  TNumberLines numbers(text);
  double values[5];
  for (double& value : values) {
    const std::optional<double> number = numbers.Next();
    if (!number) throw Exception(kInvalidFile);
    value = *number;
  }
  TLensFile file;
  file.parameters = {
      .centerX = values[0], .centerY = values[1], .red = values[2], .green = values[3], .blue = values[4]};
  file.lines = ReadLines(numbers);
  return file;
}

void SaveLensParameters(const std::string& fileName, const TLensParameters& parameters) {
  const std::string text = LensParametersText(parameters);
  TReplacingFileStream file(fileName);
  file.Write(text.data(), static_cast<int32_t>(text.size()));
  file.Finish();
}

TLensFile LoadLensFile(const std::string& fileName) {
  TFileStream file(fileName, OpenRead);
  const int32_t size = file.Size();
  // The size is checked before the buffer is allocated.
  if (size > kMaxLensFileSize) throw Exception(kInvalidFile);
  std::string text(static_cast<size_t>(size), '\0');
  file.Read(text.data(), size);
  return ParseLensFile(text);
}

}  // namespace pixtrel
