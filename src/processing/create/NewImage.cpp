#include "processing/create/NewImage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "base/Exceptions.h"
#include "maps/FloatMap.h"
#include "processing/expression/ImageExpressions.h"

namespace pixtrel {

namespace {

// The content as a whole integer number (blanks around it allowed), or nothing.
std::optional<int64_t> IntegerContent(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

uint8_t ClampedByte(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

TLinearBitmap NewBitmap(int32_t width, int32_t height, TPixelFormat format) {
  CheckNewImageSize(width, height);
  return TLinearBitmap(width, height, format);
}

}  // namespace

void CheckNewImageSize(int64_t width, int64_t height) {
  if (width < 1 || height < 1 || width > kMaxNewImageSide || height > kMaxNewImageSide)
    throw Exception("Invalid image size");
}

TLinearBitmap NewGrayImage(int32_t width, int32_t height, std::string_view content) {
  TLinearBitmap image = NewBitmap(width, height, TPixelFormat::Indexed8);
  GrayRamp(image.Palette(), kPaletteEntryCount);
  if (const std::optional<int64_t> constant = IntegerContent(content)) {
    image.Fill(static_cast<uint8_t>(std::clamp<int64_t>(*constant, 0, 255)));
    return image;
  }
  // The text's own errors show at the first element, with their position; then every pixel is
  // computed over the cores by the image function, and rounded as a new image rounds.
  CheckUpdateExpression(content, width, height);
  TFloatMap values(width, height);
  FillMapFromExpression(values, content);
  for (int32_t row = 0; row < height; ++row) {
    const double* value = values.RowAt(row);
    uint8_t* pixel = image.Row(row);
    for (int32_t column = 0; column < width; ++column) pixel[column] = ClampedByte(value[column]);
  }
  return image;
}

TLinearBitmap NewColorImage(int32_t width, int32_t height, TColor color) {
  TLinearBitmap image = NewBitmap(width, height, TPixelFormat::Bgr24);
  image.FillColor(color);
  return image;
}

}  // namespace pixtrel
