/*
 * Declares the map transform handlers. Each one matches TMapTransformHandler: it takes a
 * TMapTransformInput and the command's values and returns the new map as a unique_ptr that the
 * caller owns. The forward Fourier, cosine, distance, statistics and conversion handlers read the
 * input's image. The two inverses read its map: a complex map for Fourier and a plain float map
 * for cosine. Only the statistics handler uses its values.
 */
#pragma once
// Handlers of the transforms to maps (Fourier, cosine, distance, statistics, plain conversion)
// over the map functions of maps/MapOperations.h.
#include <memory>

#include "app/operations/handlers/MapTransform.h"

namespace pixtrel {

std::unique_ptr<TBaseFloatMap> FourierTransformHandler(const TMapTransformInput& input, const TParameterValues& values);
std::unique_ptr<TBaseFloatMap> InverseFourierTransformHandler(const TMapTransformInput& input,
                                                              const TParameterValues& values);
std::unique_ptr<TBaseFloatMap> DiscreteCosineTransformHandler(const TMapTransformInput& input,
                                                              const TParameterValues& values);
std::unique_ptr<TBaseFloatMap> InverseDiscreteCosineTransformHandler(const TMapTransformInput& input,
                                                                     const TParameterValues& values);
std::unique_ptr<TBaseFloatMap> DistanceTransformHandler(const TMapTransformInput& input,
                                                        const TParameterValues& values);
std::unique_ptr<TBaseFloatMap> StatisticsMapHandler(const TMapTransformInput& input, const TParameterValues& values);
std::unique_ptr<TBaseFloatMap> ConvertToFloatingPointMapHandler(const TMapTransformInput& input,
                                                                const TParameterValues& values);

}  // namespace pixtrel
