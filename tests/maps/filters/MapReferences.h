#pragma once
// Reference maps written by tests/data/mapfilters/make_references.py (numpy/scipy), and the
// comparisons the map filter tests make against them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Exceptions.h"
#include "maps/FloatMap.h"
#include "maps/FloatMap32.h"

namespace pixtrel::testing {

template <typename TMap = TFloatMap>
TMap LoadMapReference(const std::string& name) {
  TMap map;
  map.LoadFromFile((std::filesystem::path(PIXTREL_TEST_DATA) / "mapfilters" / name).string());
  return map;
}

// Rows Index x Height ... of a reference that stacks several results of Height rows each.
template <typename TMap>
TMap StackedBlock(const TMap& stacked, int32_t index, int32_t height) {
  TMap block(stacked.Width(), height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < stacked.Width(); ++x) block.ElementAt(x, y) = stacked.ElementAt(x, index * height + y);
  return block;
}

// Largest |difference| over all elements; +infinity for different sizes or a NaN.
template <typename TMap>
double MaxDifference(const TMap& a, const TMap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return INFINITY;
  double worst = 0;
  for (int32_t i = 0; i < a.Count(); ++i) {
    const double difference = std::abs(static_cast<double>(a.Elements()[i]) - static_cast<double>(b.Elements()[i]));
    if (!(difference <= worst)) worst = std::isnan(difference) ? INFINITY : difference;
  }
  return worst;
}

template <typename TMap>
bool SameElements(const TMap& a, const TMap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int32_t i = 0; i < a.Count(); ++i)
    if (a.Elements()[i] != b.Elements()[i]) return false;
  return true;
}

}  // namespace pixtrel::testing
