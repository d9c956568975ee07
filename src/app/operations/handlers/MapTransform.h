#pragma once
// Commands routed to the map transforms turn an image, or a map, into a new map. Until map
// windows exist the shell keeps these commands disabled; pixtrel-cli runs them through the same
// handlers and saves the map to a file.
#include <memory>

namespace pixtrel {

class TLinearBitmap;
class TBaseFloatMap;
class TParameterValues;

// Exactly one of the two is set: the image of an image window, or the map of a map window.
struct TMapTransformInput {
  const TLinearBitmap* image = nullptr;
  TBaseFloatMap* map = nullptr;
};

// Returns the new map; raises the dispatcher's kOperationNotForThisImage when the input is of a
// kind the command does not take.
using TMapTransformHandler = std::unique_ptr<TBaseFloatMap> (*)(const TMapTransformInput& input,
                                                                const TParameterValues& values);

}  // namespace pixtrel
