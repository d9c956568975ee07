/*
 * Turns a JPEG file's GPS tags into an address on the map service and asks the URL opener to show
 * it. MapAddress formats both coordinates with six decimals, joins them with a comma and appends
 * the percent-encoded pair to kMapServiceAddress. ShowOnMap raises when the tags give no valid
 * position or when the address cannot be opened.
 */
#include "formats/JPEGMapAddress.h"

#include <charconv>

#include "image/Exceptions.h"
#include "image/TextFormat.h"

namespace pixtrel {
namespace {

std::string FixedDegrees(double degrees) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), degrees, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

// Everything but unreserved characters is percent-encoded (so "," becomes "%2C").
std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~';
    if (unreserved) {
      encoded += char(c);
    } else {
      encoded += '%';
      // High nibble first, then low: a space (0x20) becomes "%20".
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

}  // namespace

std::string MapAddress(const TGPSPosition& position) {
  return kMapServiceAddress +
         PercentEncode(FixedDegrees(position.latitude) + "," + FixedDegrees(position.longitude));
}

bool CanShowOnMap(const TJPEGMetadata& metadata) {
  // Only checks that both tags have text; ShowOnMap can still fail when the text does not parse as
  // a position.
  return !metadata.TagText("GPSLatitude").empty() && !metadata.TagText("GPSLongitude").empty();
}

void ShowOnMap(const TJPEGMetadata& metadata, TUrlOpener& opener) {
  TGPSPosition position;
  if (!metadata.GPSPosition(position)) throw Exception("Invalid GPS position");
  const std::string address = MapAddress(position);
  if (!opener.OpenUrl(address)) throw EOSError(FormatText("Cannot open %s", {address}));
}

}  // namespace pixtrel
