#pragma once
// The gain of high-boost sharpening, k = Strength (e + 1) / e^2 for the edge-detection value e.
// It grows without bound as e goes to 0; past kMaxHighBoostGain every high-pass value that is not
// practically 0 already drives a pixel to black or white, so the gain stops there. Computed so
// that no step overflows: a tiny e must give a result, not a floating-point error.
namespace pixtrel {

inline constexpr double kMaxHighBoostGain = 1e12;

inline double HighBoostGain(double strength, double e) {
  // e * e may underflow to 0 (harmless); Strength (e + 1) / e^2 above the cap is caught first.
  if (strength * (e + 1) >= kMaxHighBoostGain * (e * e)) return kMaxHighBoostGain;
  return strength * (e + 1) / (e * e);
}

}  // namespace pixtrel
