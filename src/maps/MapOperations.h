#pragma once
// The map operations as plain functions from an image or a map to a map, for the command-line
// front end and the operation catalogue. Images are read by the maps' grey rule: Indexed8 grey
// images by their index, Gray16 by its 16-bit value, colour images (Bgr24, Bgrx32, palette
// colour) by (2 red + 3 green + blue) / 6. Operations on 8-bit samples take the image model's
// 8-bit grey level instead (the high byte of Gray16).
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;
class TFloatMap;
class TComplexMap;

// The image's grey samples as a map of doubles.
void ImageToMap(const TLinearBitmap& image, TFloatMap& map);
// Map to an 8-bit grey image over the map's own range (linear); a complex map that is not real
// gives its amplitude.
void MapToImage(const TComplexMap& map, TLinearBitmap& image);

// Forward Fourier transform of the image's grey samples, padded with zeros at the right and
// bottom to powers of two (width at least 2). Shift centres the zero frequency.
void FourierTransformOfImage(const TLinearBitmap& image, bool shift, TComplexMap& result);
// Pads the map with zeros at the right and bottom to the sizes the Fourier transform takes:
// powers of two, the width at least 2 ("Out of memory" beyond the map limit).
void PadForFourier(TComplexMap& map);
// Inverse Fourier transform of a map in place (powers of two, else the transform's error).
void InverseFourierTransform(TComplexMap& map, bool shift);
// Orthonormal 2D cosine transform of the image's grey samples, and its inverse on a map.
void DiscreteCosineTransformOfImage(const TLinearBitmap& image, TFloatMap& result);
void InverseDiscreteCosineTransform(TFloatMap& map);
// Vector distance transform of the image's 8-bit grey levels against Background.
void DistanceTransformOfImage(const TLinearBitmap& image, uint8_t background, TComplexMap& result);
// The image's 8-bit grey levels as the real parts of a map (a grey image's indices as they are).
void FloatingPointMapOfImage(const TLinearBitmap& image, TComplexMap& result);
// Local mean and standard deviation of the image's 8-bit grey levels.
void StatisticsMapOfImage(const TLinearBitmap& image, int32_t windowSize, TComplexMap& result);

}  // namespace pixtrel
