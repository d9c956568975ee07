/*
 * Computes how TLogicalMapping scales logical units to device pixels for each map mode: the text
 * mode maps one to one, the fixed modes multiply the reference device's pixels per millimetre by
 * the mode's millimetres per unit, and the scalable modes divide the viewport extent by the window
 * extent. DeviceX and DeviceY move the window origin onto the viewport origin with these scales.
 */
#include "formats/metafile/EMFDeviceContext.h"

#include <algorithm>
#include <cmath>

namespace pixtrel {

namespace {

enum : uint32_t {
  kText = 1,
  kLowMetric = 2,
  kHighMetric = 3,
  kLowEnglish = 4,
  kHighEnglish = 5,
  kTwips = 6,
  kIsotropic = 7,
  kAnisotropic = 8,
};

// Millimetres per logical unit of the fixed modes.
double MillimetresPerUnit(uint32_t mode) {
  switch (mode) {
    case kLowMetric: return 0.1;
    case kHighMetric: return 0.01;
    case kLowEnglish: return 0.254;
    case kHighEnglish: return 0.0254;
    case kTwips: return 25.4 / 1440;
    default: return 0;
  }
}

// Without usable metrics a fixed mode assumes the screen's 96 pixels per inch.
constexpr double kScreenPixelsPerMillimetre = 96 / 25.4;

}  // namespace

void TLogicalMapping::SetMapMode(uint32_t mode) {
  // A mode outside kText to kAnisotropic keeps the previous one, so the scales only ever see known
  // modes.
  if (mode >= kText && mode <= kAnisotropic) mode_ = mode;
}

bool TLogicalMapping::Scalable() const { return mode_ == kIsotropic || mode_ == kAnisotropic; }

void TLogicalMapping::SetWindowExtent(int32_t width, int32_t height) {
  if (width != 0 && height != 0) windowWidth_ = width, windowHeight_ = height;
}

void TLogicalMapping::SetViewportExtent(int32_t width, int32_t height) {
  if (width != 0 && height != 0) viewportWidth_ = width, viewportHeight_ = height;
}

double TLogicalMapping::FixedScale(int32_t pixels, int32_t millimetres) const {
  // Missing or non-positive metrics fall back to 96 per inch; for example kLowMetric with 1024
  // pixels over 320 millimetres gives 3.2 times 0.1, or 0.32 pixels per unit.
  const double pixelsPerMillimetre =
      pixels > 0 && millimetres > 0 ? static_cast<double>(pixels) / millimetres : kScreenPixelsPerMillimetre;
  return pixelsPerMillimetre * MillimetresPerUnit(mode_);
}

double TLogicalMapping::ScaleX() const {
  if (mode_ == kText) return 1;
  if (!Scalable()) return FixedScale(metrics_.widthPixels, metrics_.widthMillimetres);
  // No extent is ever zero, as they start at 1 and the setters refuse zero, so this division is
  // defined.
  const double scale = static_cast<double>(viewportWidth_) / windowWidth_;
  if (mode_ == kAnisotropic) return scale;
  // Isotropic: both axes take the smaller magnitude, each keeping its own direction.
  const double other = static_cast<double>(viewportHeight_) / windowHeight_;
  // Example: 200 over 100 across and -50 over 100 down give 2 and -0.5; x takes 0.5, and y keeps
  // -0.5.
  return std::copysign(std::min(std::abs(scale), std::abs(other)), scale);
}

double TLogicalMapping::ScaleY() const {
  if (mode_ == kText) return 1;
  // The fixed modes count y upwards.
  if (!Scalable()) return -FixedScale(metrics_.heightPixels, metrics_.heightMillimetres);
  const double scale = static_cast<double>(viewportHeight_) / windowHeight_;
  if (mode_ == kAnisotropic) return scale;
  const double other = static_cast<double>(viewportWidth_) / windowWidth_;
  return std::copysign(std::min(std::abs(scale), std::abs(other)), scale);
}

}  // namespace pixtrel
