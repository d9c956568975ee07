#pragma once
// Fixtures of the tone tests: the reference files of tests/data/tone (make_references.py) and
// the real photos they were made from.
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "image/Histogram.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/tone/ToneMaps.h"
#include "support/Files.h"

namespace pixtrel::testing {

inline std::string ToneData(const std::string& name) { return std::string(PIXTREL_TEST_DATA) + "/tone/" + name; }

// ImageMagick's photo "rose:" (70 x 46, Bgr24) and a grey photo (61 x 45, Indexed8 grey).
inline TLinearBitmap RosePhoto() {
  BitmapLoaders();
  TLinearBitmap rose;
  rose.LoadFromFile(std::string(PIXTREL_TEST_DATA) + "/colour/rose.png");
  return rose;
}
inline TLinearBitmap GrayPhoto() {
  BitmapLoaders();
  TLinearBitmap gray;
  gray.LoadFromFile(ToneData("grey.png"));
  return gray;
}

// The whitespace-separated integers of one line of text.
inline std::vector<uint64_t> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<uint64_t> numbers;
  for (uint64_t v; in >> v;) numbers.push_back(v);
  return numbers;
}

inline TLut LutFrom(const std::vector<uint64_t>& numbers) {
  TLut lut{};
  for (size_t i = 0; i < lut.size() && i < numbers.size(); ++i) lut[i] = static_cast<uint8_t>(numbers[i]);
  return lut;
}

// A histogram with the given (level, count) bins and their total.
inline THistogram HistogramOf(std::initializer_list<std::pair<size_t, uint64_t>> bins) {
  THistogram histogram;
  for (const auto& [level, count] : bins) {
    histogram.Bins[level] += count;
    histogram.Total += count;
  }
  return histogram;
}

// Pixel bytes of an image, rows one after another without padding.
inline std::vector<uint8_t> PixelBytes(const TLinearBitmap& image) {
  std::vector<uint8_t> bytes;
  const size_t rowBytes = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.PixelSize());
  for (int32_t y = 0; y < image.Height(); ++y) bytes.insert(bytes.end(), image.Row(y), image.Row(y) + rowBytes);
  return bytes;
}

}  // namespace pixtrel::testing
