#pragma once
// How a map window shows its complex map: which plane (real, imaginary, amplitude, phase), the
// scale (linear or square root), the value range that spans the palette (or the map's own range)
// and what the map holds (a plain map, a Fourier or a cosine spectrum).
#include <cstdint>
#include <string>

#include "app/operations/catalogue/CommandEnabling.h"
#include "maps/Complex.h"

namespace pixtrel {

// What the map holds; it decides the description and which inverse transform applies.
enum class TMapContent : uint8_t { None = 0, Plain = 1, FourierSpectrum = 2, CosineSpectrum = 3 };

// Scale modes a map window uses (the renderer's 0 and 1).
enum TMapScaleMode : int32_t { kMapScaleLinear = 0, kMapScaleSquareRoot = 1 };

struct TMapRepresentation {
  int32_t part = kPartAmplitude;        // TComplexPart
  int32_t scaleMode = kMapScaleLinear;  // TMapScaleMode
  // RangeMax < RangeMin stands for the automatic range (the map's own minimum and maximum).
  double rangeMin = 0;
  double rangeMax = 0.4;
  TMapContent content = TMapContent::None;

  bool AutomaticRange() const { return rangeMax < rangeMin; }
  void SetAutomaticRange() {
    rangeMin = 1;
    rangeMax = 0;
  }
  void SetRange(double min, double max) {
    rangeMin = min;
    rangeMax = max;
  }
  friend bool operator==(const TMapRepresentation&, const TMapRepresentation&) = default;
};

// What the enabling rules see of the content: which inverse transform applies.
TMapDomain MapDomainOf(TMapContent content);

// The window's description line: "Fourier transform. Amplitude, linear representation".
std::string DescriptionLine(const TMapRepresentation& representation);
// The name of a plane as the representation dialog lists it ("Real part", "Phase", ...).
std::string PartName(int32_t part);
// The dialog's "Default" range for Part: -pi ... pi for the phase, 0 ... 0.4 for the other
// planes of a Fourier spectrum, 0 ... 255 otherwise.
void DefaultRange(int32_t part, TMapContent content, double& min, double& max);

// The value under the mouse: "re:" and the real part, then " im:" and the imaginary part when
// it is not zero; general format with 3 significant digits, 5 for a real value.
std::string MapValueText(TComplex value);

}  // namespace pixtrel
