#pragma once
// Lens parameter files: text, one number a line: the horizontal and vertical centre fractions and
// the red, green and blue strengths; optionally a count n of marked lines and then, for each, the
// six coordinates x1, y1, x2, y2, x3, y3 (image pixels).
#include <string>
#include <string_view>
#include <vector>

#include "processing/lens/LensCorrection.h"
#include "processing/lens/LensLineFit.h"

namespace pixtrel {

struct TLensFile {
  TLensParameters parameters;
  std::vector<TMarkedLine> lines;  // complete lines only (three points each)
};

// The largest file and the most lines a load takes.
constexpr int32_t kMaxLensFileSize = 1 << 20;
constexpr int32_t kMaxLensFileLines = 10000;

// The five numbers (shortest exact decimals), one a line.
std::string LensParametersText(const TLensParameters& parameters);

// Reads the five numbers (else raises "Invalid lens parameter file") and then what it can of the
// lines: a missing or bad count or coordinate ends them, keeping the lines read completely.
TLensFile ParseLensFile(std::string_view text);

// The file as text; saving replaces the file only once all is written.
void SaveLensParameters(const std::string& fileName, const TLensParameters& parameters);
// Raises the input/output errors of the file, "Invalid lens parameter file" for a file larger
// than kMaxLensFileSize or without the five numbers.
TLensFile LoadLensFile(const std::string& fileName);

}  // namespace pixtrel
