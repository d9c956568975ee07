#pragma once
// The reference table of the combine-images tests (tests/data/combine/combine_modes.txt, made
// by make_references.py there): inputs and results by name.
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "image/LinearBitmap.h"

namespace pixtrel::testing {

inline const std::string kCombineData = std::string(PIXTREL_TEST_DATA) + "/combine/";

struct TCombineRecord {
  int32_t width = 0, height = 0, channels = 0;
  std::vector<double> values;
};

inline std::map<std::string, TCombineRecord> ReadCombineTable() {
  std::ifstream in(kCombineData + "combine_modes.txt");
  std::map<std::string, TCombineRecord> records;
  std::string header, values;
  while (std::getline(in, header) && std::getline(in, values)) {
    std::istringstream head(header), body(values);
    std::string name;
    TCombineRecord record;
    head >> name >> record.width >> record.height >> record.channels;
    for (double v; body >> v;) record.values.push_back(v);
    records[name] = std::move(record);
  }
  return records;
}

// An image record as an Indexed8 (grey) or Bgr24 bitmap.
inline TLinearBitmap CombineImageOf(const TCombineRecord& record) {
  TLinearBitmap image(record.width, record.height, record.channels == 3 ? TPixelFormat::Bgr24 : TPixelFormat::Indexed8);
  const int32_t rowBytes = record.width * record.channels;
  for (int32_t y = 0; y < record.height; ++y)
    for (int32_t i = 0; i < rowBytes; ++i)
      image.Row(y)[i] = static_cast<uint8_t>(record.values[static_cast<size_t>(y * rowBytes + i)]);
  return image;
}

}  // namespace pixtrel::testing
