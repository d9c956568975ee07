#pragma once
// The local contrast (retinex) filter: every pixel is stretched against how dark and how bright
// its neighbourhood is (two smooth envelopes, or a smoothed brightness) instead of against the
// whole image. The filter keeps its intermediate maps between runs, so that a new run with
// other settings recomputes only the maps whose inputs changed; a change of the saturation
// alone only blends the two kept results again.
#include <cstdint>
#include <optional>

#include "image/LinearBitmap.h"
#include "image/PixelRect.h"
#include "maps/FloatMap32.h"
#include "processing/color/FloatPlanes.h"
#include "processing/tone/LocalContrastOps.h"

namespace pixtrel {

enum class TLocalContrastMethod : int32_t {
  HistogramRGB = 0,   // envelopes of the per-pixel minimum and maximum of red, green, blue
  HistogramY = 1,     // envelopes of the luminance
  ReduceShadows = 2,  // division by the smoothed brightness
  AutoGradient = 3,   // levels of a top and a bottom band, interpolated over the rows
};

struct TLocalContrastSettings {
  TLocalContrastMethod Method = TLocalContrastMethod::HistogramRGB;
  double Contrast = 100;    // 1 ... 10000
  double FilterSize = 50;   // per cent of the image diagonal, 1 ... 1000
  double Saturation = 100;  // 0 ... 100, HistogramY on colour images only
  int32_t LowGamma = 0;     // 0 ... 100
  int32_t HighGamma = 0;    // 0 ... 100
  double EdgeStrength = 0;  // 0 ... 1000, HistogramY only: slows the envelopes at edges
  friend bool operator==(const TLocalContrastSettings&, const TLocalContrastSettings&) = default;
};

// How the result is assembled from the kept maps.
enum class TLocalContrastOutput : uint8_t { Gray = 0, Luminance = 1, Channels = 2, Blend = 3 };

class TLocalContrastFilter {
public:
  // Original: Indexed8 or Bgr24 (else ELinearBitmap "Unsupported pixel format"); the filter keeps
  // a reference, so it must outlive the filter unchanged. Selection: the rectangle whose mean
  // brightness "Reduce shadows" keeps (clipped to the image; none or an empty clip: the whole
  // image).
  explicit TLocalContrastFilter(const TLinearBitmap& original, std::optional<TPixelRect> selection = std::nullopt);

  // Target := the filtered image (Indexed8 with the original's palette, or Bgr24).
  void Apply(const TLocalContrastSettings& settings, TLinearBitmap& target);

  // How often the expensive stages ran since construction (envelopes or gradient levels;
  // smoothing of the brightness), so that callers and tests can see what a change cost.
  int32_t EnvelopeRuns() const noexcept { return envelopeRuns_; }
  int32_t SmoothRuns() const noexcept { return smoothRuns_; }
  TLocalContrastOutput OutputMode() const noexcept { return outputMode_; }
  // Empty before the first run of an envelope method.
  const TFloatMap32& LowEnvelope() const noexcept { return lowEnvelope_; }
  const TFloatMap32& HighEnvelope() const noexcept { return highEnvelope_; }

private:
  struct TChanges {
    bool Contrast = false;
    bool FilterSize = false;
    bool Gamma = false;
  };

  bool IsColor() const noexcept { return original_.PixelFormat() == TPixelFormat::Bgr24; }
  void MakeRGBPlanes();
  void UpdateEdgeWeights(double strength);
  void ComputeEnvelopes(TLocalContrastMethod method, double filterSize);
  void ComputeEnvelope(bool high, TLocalContrastMethod method, double x);
  void SmoothIllumination(double filterSize);
  float SelectionMean() const;
  void ComputeLuminanceResult(TLocalContrastMethod method, double contrast, bool gammaOn);
  void ComputeChannelResults(TLocalContrastMethod method, double contrast, bool gammaOn);
  void OneChannel(size_t channel, TLocalContrastMethod method, double contrast, bool gammaOn);
  void Output(double saturation, TLinearBitmap& target) const;

  const TLinearBitmap& original_;
  std::optional<TPixelRect> selection_;
  double diagonalPercent_ = 0;
  TFloatPlanes32 planes_;         // grey bytes, or Y, Cb, Cr
  TFloatPlanes32 rgbPlanes_;      // red, green, blue; made when first needed
  TFloatPlanes32 channelResult_;  // per-channel results
  TFloatPlanes32 result_;         // luminance-path result (one map, or red, green, blue)
  TFloatMap32 illumination_;
  TFloatMap32 lowEnvelope_, highEnvelope_;
  TFloatMap32 minRGB_, maxRGB_;
  std::optional<TFloatMap32> edgeWeights_;
  double appliedEdgeStrength_ = 0;
  float meanBrightness_ = 0;
  TGammaLimits gammaLimits_;
  TLocalContrastOutput outputMode_ = TLocalContrastOutput::Gray;
  std::optional<TLocalContrastSettings> last_;
  int32_t envelopeRuns_ = 0;
  int32_t smoothRuns_ = 0;
};

}  // namespace pixtrel
