/*
 * Implements the map transform handlers. Each takes the image or the map from a
 * TMapTransformInput, runs one map operation into a newly made map and returns that map to the
 * caller as its owner. The forward transforms need the image, and the inverses need a map of one
 * exact type. Either mismatch raises kOperationNotForThisImage.
 */
#include "app/operations/handlers/MapHandlers.h"

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "base/Exceptions.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "maps/MapOperations.h"

namespace pixtrel {

namespace {

// A map-window input has no image, so the image-only commands stop here with the dispatcher's
// message.
const TLinearBitmap& ImageOf(const TMapTransformInput& input) {
  if (input.image == nullptr) throw Exception(kOperationNotForThisImage);
  return *input.image;
}

template <class TMap>
TMap& MapOf(const TMapTransformInput& input) {
  // A dynamic_cast to a pointer yields null for a map of another type, and for a null map, and
  // both raise the same message.
  auto* map = dynamic_cast<TMap*>(input.map);
  if (map == nullptr) throw Exception(kOperationNotForThisImage);
  return *map;
}

}  // namespace

// Transforms of an image are centred (zero frequency in the middle), as the map windows show them.
std::unique_ptr<TBaseFloatMap> FourierTransformHandler(const TMapTransformInput& input, const TParameterValues&) {
  auto result = std::make_unique<TComplexMap>();
  FourierTransformOfImage(ImageOf(input), true, *result);
  return result;
}

std::unique_ptr<TBaseFloatMap> InverseFourierTransformHandler(const TMapTransformInput& input,
                                                              const TParameterValues&) {
  auto result = std::make_unique<TComplexMap>();
  // The inverse then runs on result after Assign from the input, not on input.map itself.
  result->Assign(MapOf<TComplexMap>(input));
  InverseFourierTransform(*result, true);
  return result;
}

std::unique_ptr<TBaseFloatMap> DiscreteCosineTransformHandler(const TMapTransformInput& input,
                                                              const TParameterValues&) {
  auto result = std::make_unique<TFloatMap>();
  DiscreteCosineTransformOfImage(ImageOf(input), *result);
  return result;
}

std::unique_ptr<TBaseFloatMap> InverseDiscreteCosineTransformHandler(const TMapTransformInput& input,
                                                                     const TParameterValues&) {
  auto result = std::make_unique<TFloatMap>();
  result->Assign(MapOf<TFloatMap>(input));
  InverseDiscreteCosineTransform(*result);
  return result;
}

std::unique_ptr<TBaseFloatMap> DistanceTransformHandler(const TMapTransformInput& input, const TParameterValues&) {
  auto result = std::make_unique<TComplexMap>();
  // The 0 is fixed; no parameter of the command reaches it.
  DistanceTransformOfImage(ImageOf(input), 0, *result);
  return result;
}

std::unique_ptr<TBaseFloatMap> StatisticsMapHandler(const TMapTransformInput& input, const TParameterValues& values) {
  auto result = std::make_unique<TComplexMap>();
  // This is the only handler here that reads its values: "window-size" is passed on without a
  // check.
  StatisticsMapOfImage(ImageOf(input), values.Integer("window-size"), *result);
  return result;
}

std::unique_ptr<TBaseFloatMap> ConvertToFloatingPointMapHandler(const TMapTransformInput& input,
                                                                const TParameterValues&) {
  auto result = std::make_unique<TComplexMap>();
  FloatingPointMapOfImage(ImageOf(input), *result);
  return result;
}

}  // namespace pixtrel
