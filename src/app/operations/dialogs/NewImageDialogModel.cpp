/*
 * Proposes a new image from the active one, taking its size and its most frequent grey level or
 * colour. It also builds the image a request describes and keeps an expression history, newest
 * first.
 */
#include "app/operations/dialogs/NewImageDialogModel.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "image/Histogram.h"
#include "processing/create/NewImage.h"

namespace pixtrel {

namespace {

uint8_t MostFrequent(const TLinearBitmap& image, int32_t channel) {
  THistogram histogram;
  BuildHistogram(histogram, image, channel);
  return static_cast<uint8_t>(HistogramMode(histogram));
}

}  // namespace

TNewImageRequest ProposeNewImage(const TLinearBitmap* active) {
  TNewImageRequest request;
  // Without an active image the request keeps all its defaults. Formats other than Indexed8 and
  // Bgr24 take only the size.
  if (active == nullptr || !active->HasImage()) return request;
  request.width = active->Width();
  request.height = active->Height();
  if (active->PixelFormat() == TPixelFormat::Indexed8) {
    request.expression = std::to_string(MostFrequent(*active, kChannelAllBytes));
  } else if (active->PixelFormat() == TPixelFormat::Bgr24) {
    request.type = TNewImageType::Color24;
    // Each channel takes its own most frequent value, so the proposed colour need not occur
    // anywhere in the image.
    request.color = MakeColor(MostFrequent(*active, kChannelRed), MostFrequent(*active, kChannelGreen),
                              MostFrequent(*active, kChannelBlue));
  }
  return request;
}

TLinearBitmap CreateNewImage(const TNewImageRequest& request) {
  switch (request.type) {
    case TNewImageType::Gray8: return NewGrayImage(request.width, request.height, request.expression);
    case TNewImageType::Color24: return NewColorImage(request.width, request.height, request.color);
    // FloatMatrix, and any value outside the listed ones, reaches the throw.
    case TNewImageType::FloatMatrix: break;
  }
  throw Exception("Not implemented");
}

void RememberExpression(std::vector<std::string>& history, const std::string& used, size_t maxRows) {
  // std::erase removes every equal entry, so the used text appears once, at the top; a maxRows of
  // 0 leaves an empty list.
  std::erase(history, used);
  history.insert(history.begin(), used);
  if (history.size() > maxRows) history.resize(maxRows);
}

}  // namespace pixtrel
