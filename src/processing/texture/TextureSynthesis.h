#pragma once
// Texture synthesis: fills the unknown pixels of an image from the known ones, ring by ring from
// the border of the known area inwards. Each pixel of a ring gets a value from its known N x N
// neighbourhood: the median, the mean or a random known pixel, or the centre of the best-matching
// window in source images or in the image itself (Gaussian-weighted window distances).
//
// Every pixel of a ring is computed from the image as it was when the ring began, and random
// choices are drawn per pixel from the run's seed, so the result does not depend on the number of
// threads that share a ring.
#include <cstdint>
#include <functional>
#include <span>

namespace pixtrel {

class TLinearBitmap;

enum class TTextureMethod : uint8_t {
  Median = 0,             // the known window pixel of median brightness
  Average = 1,            // per-channel mean of the known window pixels
  Stochastic = 2,         // a known window pixel chosen at random
  SourceMatch = 3,        // centre of the best-matching window in the sources
  RandomSourceMatch = 4,  // a random centre among the windows within the match tolerance
  BlockMatch = 5,         // best match in the image itself, searched through block means (colour only)
};

// A source image (same pixel format as the target) and its rectangle, Right and Bottom exclusive;
// all 0 = the whole image.
struct TTextureSource {
  const TLinearBitmap* Image = nullptr;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TTextureProgress {
  int32_t Filled = 0;
  int32_t Total = 0;
  bool Repaint = false;  // a ring (or layer) has been written into the image
};

// Called on the calling thread while a run goes on; returning false stops the run (EAbort),
// leaving what was filled so far in the image.
using TTextureProgressCallback = std::function<bool(const TTextureProgress&)>;

// Candidate windows compared for one pixel at most: a search over a large image stops there with
// the best match found so far, so that no run takes unbounded time.
inline constexpr int64_t kDefaultCandidateBudget = 20000;
inline constexpr int32_t kMaxTexelSize = 99;

struct TTextureSynthesisOptions {
  TTextureMethod Method = TTextureMethod::SourceMatch;
  int32_t TexelSize = 3;      // odd, 1 ... kMaxTexelSize
  double MatchTolerance = 0;  // RandomSourceMatch: the accepted error per channel
  std::span<const TTextureSource> Sources = {};
  int64_t CandidateBudget = kDefaultCandidateBudget;
  uint32_t Seed = 0;  // of the random choices
  TTextureProgressCallback Progress = {};
};

// Fills every pixel whose mask value is 0 and sets its mask value to 255. Mask: Indexed8 of the
// image's size, 0 = unknown. An Indexed8 image is synthesised on its index values, Bgr24 and
// Bgrx32 in colour. Fails with "Method not supported" (BlockMatch on an Indexed8 image),
// "Texel size too large for image" (BlockMatch without a fully known block of N x N), and
// "Nothing to fill from: the unknown area has no known pixel beside it" when the unknown pixels
// touch no known pixel.
void SynthesizeTexture(TLinearBitmap& image, TLinearBitmap& mask, const TTextureSynthesisOptions& options);

// Texture synthesis over a mask, for tools that fill a painted area: HoleMask is Indexed8 of the
// image's size whose non-zero pixels are filled. Colour images without sources use BlockMatch for
// the two match methods.
void TextureSynthesisOverMask(TLinearBitmap& image, const TLinearBitmap& holeMask,
                              const TTextureSynthesisOptions& options);

}  // namespace pixtrel
