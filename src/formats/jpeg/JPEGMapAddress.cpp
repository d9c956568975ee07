/*
 * Builds the map address of a photo's GPS position and opens it. The latitude and longitude are
 * written with six fixed decimals, joined by a comma, percent-encoded and appended to the fixed
 * service address.
 */
#include "formats/jpeg/JPEGMapAddress.h"

#include <charconv>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {
namespace {

std::string FixedDegrees(double degrees) {
  char buffer[32];
  // Fixed notation with six decimals keeps small values out of exponent form: 0.00001 becomes
  // 0.000010.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), degrees, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string MapAddress(const TGPSPosition& position) {
  return kMapServiceAddress + PercentEncode(FixedDegrees(position.latitude) + "," + FixedDegrees(position.longitude));
}

bool CanShowOnMap(const TJPEGMetadata& metadata) {
  // Only checks that both texts are present. ShowOnMap still parses them and raises when they do
  // not form a position.
  return !metadata.TagText("GPSLatitude").empty() && !metadata.TagText("GPSLongitude").empty();
}

void ShowOnMap(const TJPEGMetadata& metadata, TUrlOpener& opener) {
  TGPSPosition position;
  if (!metadata.GPSPosition(position)) throw Exception("Invalid GPS position");
  const std::string address = MapAddress(position);
  if (!opener.OpenUrl(address)) throw EOSError(FormatText("Cannot open %s", {address}));
}

}  // namespace pixtrel
