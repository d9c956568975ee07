/*
 * Turns a map representation into what the window shows about it: the domain the enabling rules
 * use, plane names, the description line, the default display range and the text of the value
 * under the mouse.
 */
#include "app/document/MapRepresentation.h"

#include <charconv>
#include <numbers>

namespace pixtrel {

TMapDomain MapDomainOf(TMapContent content) {
  switch (content) {
    case TMapContent::FourierSpectrum: return TMapDomain::Fourier;
    case TMapContent::CosineSpectrum: return TMapDomain::Cosine;
    default: return TMapDomain::Spatial;
  }
}

std::string PartName(int32_t part) {
  switch (part) {
    case kPartReal: return "Real part";
    case kPartImaginary: return "Imaginary part";
    case kPartPhase: return "Phase";
    // Any part other than real, imaginary and phase is named Amplitude.
    default: return "Amplitude";
  }
}

std::string DescriptionLine(const TMapRepresentation& representation) {
  std::string line;
  // Plain and None content get no prefix, leaving for example "Real part, linear representation".
  if (representation.content == TMapContent::FourierSpectrum) line = "Fourier transform. ";
  if (representation.content == TMapContent::CosineSpectrum) line = "Discrete cosine transform. ";
  line += PartName(representation.part);
  line += representation.scaleMode == kMapScaleSquareRoot ? ", sqrt representation" : ", linear representation";
  return line;
}

void DefaultRange(int32_t part, TMapContent content, double& min, double& max) {
  if (part == kPartPhase) {
    min = -std::numbers::pi;
    max = std::numbers::pi;
    return;
  }
  min = 0;
  // Only a Fourier spectrum gets 0 ... 0.4; a cosine spectrum falls under 0 ... 255.
  max = content == TMapContent::FourierSpectrum ? 0.4 : 255;
}

namespace {

std::string GeneralText(double value, int32_t digits) {
  char buffer[64];
  // Digits counts significant digits in general format, and result.ptr marks the end of the
  // written text.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, digits);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string MapValueText(TComplex value) {
  // A zero imaginary part gives the real part alone to 5 digits: 3.14159265 shows as "re:3.1416",
  // while 1.5 - 2i shows as "re:1.5 im:-2".
  if (value.im == 0) return "re:" + GeneralText(value.re, 5);
  return "re:" + GeneralText(value.re, 3) + " im:" + GeneralText(value.im, 3);
}

}  // namespace pixtrel
