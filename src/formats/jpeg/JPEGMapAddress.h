#pragma once
// "Show on map": the web map address of a photo's GPS position.
#include <string>

#include "formats/jpeg/JPEGMetadata.h"
#include "formats/jpeg/UrlOpener.h"

namespace pixtrel {

// The fixed map service; the position is the only part of the address that comes from the file.
inline constexpr const char* kMapServiceAddress = "https://maps.google.com/maps?q=";

// The map address of Position: the service address followed by "latitude,longitude" in degrees
// with six decimals, percent-encoded.
std::string MapAddress(const TGPSPosition& position);

// Whether the info box offers the map: both "GPSLatitude" and "GPSLongitude" have a value text.
bool CanShowOnMap(const TJPEGMetadata& metadata);

// Opens the map at the photo's position through Opener. Raises when the position is not a
// valid pair of numbers, and EOSError when the opener fails.
void ShowOnMap(const TJPEGMetadata& metadata, TUrlOpener& opener);

}  // namespace pixtrel
