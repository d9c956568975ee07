/*
 * Runs the local contrast filter with cached stages. The constructor splits the original into
 * float planes once. Apply compares the new settings with the last run's, and recomputes only the
 * stages whose inputs changed: edge weights, envelopes or gradient levels, the smoothed
 * brightness, and the results. Output then assembles the target from the kept results. Within
 * Apply the order matters: flags raised early (by gamma or by the edge weights) force the later
 * stages, and any rebuilt stage forces new results. The two envelopes and the three channel
 * results are computed as parallel work items.
 */
#include "processing/tone/LocalContrast.h"

#include <algorithm>
#include <cmath>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "maps/filters/Envelopes.h"
#include "maps/filters/RecursiveFilters.h"
#include "processing/color/ColorMatrix.h"

namespace pixtrel {

namespace {

using M = TLocalContrastMethod;

// ReduceShadows is the one method without envelopes; it divides by the smoothed brightness
// instead.
bool UsesEnvelopes(TLocalContrastMethod method) { return method != M::ReduceShadows; }

// Grey images always give Gray and HistogramRGB always gives Channels. Otherwise a saturation
// below 0.1 uses only the luminance result, one above 99.9 only the per-channel results, and
// anything between blends the two.
TLocalContrastOutput ChooseOutput(bool color, TLocalContrastMethod method, double saturation) {
  if (!color) return TLocalContrastOutput::Gray;
  if (method == M::HistogramRGB) return TLocalContrastOutput::Channels;
  if (saturation < 0.1) return TLocalContrastOutput::Luminance;
  return saturation <= 99.9 ? TLocalContrastOutput::Blend : TLocalContrastOutput::Channels;
}

bool NeedsLuminance(TLocalContrastOutput mode) { return mode != TLocalContrastOutput::Channels; }
bool NeedsChannels(TLocalContrastOutput mode) {
  return mode == TLocalContrastOutput::Channels || mode == TLocalContrastOutput::Blend;
}

}  // namespace

TLocalContrastFilter::TLocalContrastFilter(const TLinearBitmap& original, std::optional<TPixelRect> selection)
    : original_(original), selection_(selection) {
  const double width = original.Width();
  const double height = original.Height();
  // One per cent of the diagonal in pixels, the unit of FilterSize; e.g. 3000 x 4000 gives 5000 /
  // 100 = 50.
  diagonalPercent_ = std::sqrt(width * width + height * height) / 100.0;
  if (IsColor()) {
    planes_.resize(3);
    PlanesFromImage(original, planes_[0], planes_[1], YCbCrFullMatrix, planes_[2]);
  } else if (original.PixelFormat() == TPixelFormat::Indexed8) {
    planes_.resize(1);
    planes_[0].Assign(original);
  } else {
    RaiseUnsupportedPixelFormat();
  }
}

void TLocalContrastFilter::MakeRGBPlanes() {
  // Made once; the original never changes, so later calls return at once.
  if (!rgbPlanes_.empty()) return;
  rgbPlanes_.resize(3);
  PlanesFromImage(original_, rgbPlanes_[0], rgbPlanes_[1], RGBMatrix, rgbPlanes_[2]);
}

void TLocalContrastFilter::UpdateEdgeWeights(double strength) {
  appliedEdgeStrength_ = strength;
  // A zero, negative or NaN strength drops the weights, so the unweighted envelopes are used.
  if (!(strength > 0)) {
    edgeWeights_.reset();
    return;
  }
  // Strong edges give small weights, which stop the envelopes from spreading across them.
  edgeWeights_ = planes_[0];
  EdgeMagnitude(*edgeWeights_, kBothDirections, nullptr, nullptr, 1);
  // Weight = 1 - magnitude * strength / 100, clamped with the bounds 1 and 0.01; e.g. magnitude 40
  // with strength 2 gives 0.2.
  edgeWeights_->Multiply(static_cast<float>(strength / 100.0));
  edgeWeights_->SubtractFrom(1);
  edgeWeights_->Clamp(1, 0.01F);
}

// Each envelope is one work item; the first use of MinRGB / MaxRGB happens inside the item that
// owns it, so the two items share only read-only inputs.
void TLocalContrastFilter::ComputeEnvelope(bool high, TLocalContrastMethod method, double x) {
  TFloatMap32& envelope = high ? highEnvelope_ : lowEnvelope_;
  if (method == M::HistogramRGB) {
    TFloatMap32& extreme = high ? maxRGB_ : minRGB_;
    // Width 0 marks an extreme not made yet; once made it is kept across runs, since its inputs
    // never change.
    if (extreme.Width() == 0) {
      extreme = rgbPlanes_[0];
      for (size_t k = 1; k < 3; ++k) high ? extreme.MaxWith(rgbPlanes_[k]) : extreme.MinWith(rgbPlanes_[k]);
    }
    // The envelope filters a copy, so the kept extreme stays unfiltered for runs with another
    // filter size.
    envelope = extreme;
  } else {
    envelope = planes_[0];
  }
  if (edgeWeights_)
    high ? UpperEnvelopeWeighted(envelope, *edgeWeights_, x) : LowerEnvelopeWeighted(envelope, *edgeWeights_, x);
  else
    high ? UpperEnvelope(envelope, kBothDirections, x) : LowerEnvelope(envelope, kBothDirections, x);
}

void TLocalContrastFilter::ComputeEnvelopes(TLocalContrastMethod method, double filterSize) {
  ++envelopeRuns_;
  if (method == M::HistogramRGB) MakeRGBPlanes();
  // The envelope radius is half the filter size in pixels; e.g. FilterSize 50 on a 5000-pixel
  // diagonal gives 50 * 50 / 2 = 1250.
  const double x = filterSize * diagonalPercent_ / 2;
  // Index 1 makes the low envelope and index 2 the high one; each writes only its own envelope and
  // extreme.
  ParallelFor(1, 2, [&](int32_t index) { ComputeEnvelope(index == 2, method, x); });
}

void TLocalContrastFilter::SmoothIllumination(double filterSize) {
  ++smoothRuns_;
  illumination_ = planes_[0];
  // The radius is the full filter size in pixels, twice the envelopes' radius.
  Smooth(illumination_, kBothDirections, filterSize * diagonalPercent_);
}

float TLocalContrastFilter::SelectionMean() const {
  // With no selection, or one whose clip is empty, the whole map's mean is used.
  if (!selection_) return illumination_.Mean();
  const TPixelRect rect = ClipRect(*selection_, illumination_.Width(), illumination_.Height());
  if (rect.IsEmpty()) return illumination_.Mean();
  double sum = 0;
  // Both loops run to Right and Bottom inclusive; the sum is kept in double so that large areas
  // keep their precision.
  for (int32_t y = rect.Top; y <= rect.Bottom; ++y)
    for (int32_t x = rect.Left; x <= rect.Right; ++x) sum += illumination_.ElementAt(x, y);
  return static_cast<float>(sum / (static_cast<double>(rect.Width()) * rect.Height()));
}

void TLocalContrastFilter::ComputeLuminanceResult(TLocalContrastMethod method, double contrast, bool gammaOn) {
  result_.resize(1);
  // Grey images end with this single map.
  if (method == M::ReduceShadows)
    ReduceShadows(planes_[0], illumination_, meanBrightness_, contrast, result_[0]);
  else if (gammaOn)
    GammaNormalize(planes_[0], lowEnvelope_, highEnvelope_, illumination_, gammaLimits_, result_[0]);
  else
    NormalizeToEnvelopes(planes_[0], lowEnvelope_, highEnvelope_, result_[0]);
  if (!IsColor()) return;
  result_.resize(3);
  // Colour images turn Y back into red, green and blue with the kept Cb and Cr.
  PlanesToPlanes(result_[0], planes_[1], planes_[2], InverseYCbCrFullMatrix(), result_[0], result_[1], result_[2]);
}

void TLocalContrastFilter::OneChannel(size_t channel, TLocalContrastMethod method, double contrast, bool gammaOn) {
  const TFloatMap32& in = rgbPlanes_[channel];
  TFloatMap32& out = channelResult_[channel];
  if (method == M::ReduceShadows)
    ReduceShadows(in, illumination_, meanBrightness_, contrast, out);
  else if (gammaOn)
    GammaNormalize(in, lowEnvelope_, highEnvelope_, illumination_, gammaLimits_, out);
  else
    NormalizeToEnvelopes(in, lowEnvelope_, highEnvelope_, out);
}

// All three channels are stretched against the same envelopes (or divided by the same
// brightness), which raises the saturation.
void TLocalContrastFilter::ComputeChannelResults(TLocalContrastMethod method, double contrast, bool gammaOn) {
  MakeRGBPlanes();
  channelResult_.resize(3);
  // Three work items, one per channel; each writes only its own result map.
  ParallelFor(0, 2, [&](int32_t channel) { OneChannel(static_cast<size_t>(channel), method, contrast, gammaOn); });
}

void TLocalContrastFilter::Output(double saturation, TLinearBitmap& target) const {
  switch (outputMode_) {
    case TLocalContrastOutput::Gray:
      // Grey output copies all 256 palette entries from the original.
      result_[0].AssignTo(target);
      std::copy(original_.Palette(), original_.Palette() + 256, target.Palette());
      break;
    case TLocalContrastOutput::Luminance: ImageFromPlanes(result_[0], result_[1], result_[2], RGBMatrix, target); break;
    case TLocalContrastOutput::Channels:
      ImageFromPlanes(channelResult_[0], channelResult_[1], channelResult_[2], RGBMatrix, target);
      break;
    case TLocalContrastOutput::Blend:
      // The saturation percent becomes a 0..1 weight for the per-channel results.
      BlendSaturation({&result_[0], &result_[1], &result_[2]},
                      {&channelResult_[0], &channelResult_[1], &channelResult_[2]}, target, saturation / 100.0);
      break;
  }
}

void TLocalContrastFilter::Apply(const TLocalContrastSettings& settings, TLinearBitmap& target) {
  TLocalContrastMethod method = settings.Method;
  // Grey images have no separate channels to take extremes of.
  if (method == M::HistogramRGB && !IsColor()) method = M::HistogramY;
  const double p1 = settings.Contrast;
  const double p2 = settings.FilterSize;
  TChanges changed;
  // The first run counts every stage as changed. The method is compared as requested, so mapping
  // HistogramRGB to HistogramY on grey images is not counted as a change.
  changed.Contrast = !last_ || last_->Contrast != p1;
  changed.FilterSize = !last_ || last_->FilterSize != p2 || last_->Method != settings.Method;
  changed.Gamma = !last_ || last_->LowGamma != settings.LowGamma || last_->HighGamma != settings.HighGamma;

  bool gammaOn = false;
  // Gamma needs the smoothed brightness as well as the envelopes; if the brightness is missing,
  // the envelope stage is forced so that it gets made.
  if (UsesEnvelopes(method) && (settings.LowGamma > 0 || settings.HighGamma > 0)) {
    gammaLimits_ = GammaLimitsFromEdits(settings.LowGamma, settings.HighGamma);
    if (illumination_.Width() == 0) changed.Contrast = changed.FilterSize = true;
    gammaOn = true;
  }
  // Edge weights apply to HistogramY only. A new strength rebuilds them and forces new envelopes.
  // Because appliedEdgeStrength_ starts at 0, a strength of 0 never builds weights.
  if (method == M::HistogramY && settings.EdgeStrength != appliedEdgeStrength_) {
    UpdateEdgeWeights(settings.EdgeStrength);
    changed.FilterSize = true;
  }

  // The envelopes are narrowed by the contrast, so they follow it as well as the filter size;
  // above 255 the contrast no longer narrows anything.
  const bool recompute = UsesEnvelopes(method) && (changed.Contrast || (changed.FilterSize && p1 < 255));
  // Example: with HistogramY and gamma on, a contrast change from 100 to 200 alone sets recompute,
  // so the envelopes are rebuilt while the smoothed brightness is kept. For ReduceShadows only a
  // filter size or method change enters this block.
  if (recompute || changed.FilterSize) {
    if (method == M::AutoGradient) {
      ++envelopeRuns_;
      // AutoGradient counts as an envelope run; its contrast acts as the gradient strength and its
      // filter size as the band's percentage of the height.
      AutoGradientLevels(original_, lowEnvelope_, highEnvelope_, p1, p2);
    } else if (method != M::ReduceShadows) {
      ComputeEnvelopes(method, p2);
    }
    if (UsesEnvelopes(method)) {
      // The brightness depends on the filter size only.
      if (!gammaOn)
        illumination_ = TFloatMap32();
      else if (changed.FilterSize || illumination_.Width() == 0)
        SmoothIllumination(p2);
      // Widens envelopes that are closer than 255 - contrast; at a contrast of 255 or more the
      // range is not positive, so nothing changes.
      if (method != M::AutoGradient) EnforceMinimumRange(lowEnvelope_, highEnvelope_, static_cast<float>(255 - p1));
    } else {
      SmoothIllumination(p2);
      // ReduceShadows keeps the mean brightness of the selection, which is taken from the new
      // smoothing.
      meanBrightness_ = SelectionMean();
    }
    // Any rebuilt stage makes the kept results stale.
    changed.Contrast = true;
  }

  const TLocalContrastOutput mode = ChooseOutput(IsColor(), method, settings.Saturation);
  // A new mode, or a mode whose needed results have never been made, forces them.
  if (mode != outputMode_ || (NeedsLuminance(mode) && result_.empty()) ||
      (NeedsChannels(mode) && channelResult_.empty()))
    changed.Contrast = true;
  outputMode_ = mode;

  if (changed.Contrast || changed.Gamma) {
    if (NeedsLuminance(mode)) ComputeLuminanceResult(method, p1, gammaOn);
    // Blend needs both results, so both branches can run in the same call.
    if (NeedsChannels(mode)) ComputeChannelResults(method, p1, gammaOn);
  }
  Output(settings.Saturation, target);
  // Saved after the output, so the next run compares against these settings; no flag tracks
  // Saturation or EdgeStrength, which are checked directly.
  last_ = settings;
}

}  // namespace pixtrel
