/*
 * Prepares the logo for the empty workspace and produces its fade-in frames and its position.
 * PrepareLogo must run first: it inverts greys, keys the background towards the workspace colour,
 * then stacks a glow square and a gap above the logo. FadeFrame mixes a copy of the prepared
 * bitmap towards the workspace colour for one step. LogoPlace computes the corner independently of
 * the bitmap.
 */
#include "processing/logo/BackgroundLogo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

constexpr int32_t kKeyReach = 1500;
constexpr int32_t kGlowGap = 16;

void CheckFormat(const TLinearBitmap& logo) {
  if (logo.PixelFormat() != TPixelFormat::Bgrx32) RaiseUnsupportedPixelFormat();
}

// Pixels are stored blue, green, red, then a fourth byte that is set to 255.
void Put(uint8_t* pixel, TColor color) {
  pixel[0] = BlueOf(color), pixel[1] = GreenOf(color), pixel[2] = RedOf(color), pixel[3] = 255;
}

TColor Get(const uint8_t* pixel) { return MakeColor(pixel[2], pixel[1], pixel[0]); }

int32_t CityBlock(TColor a, TColor b) {
  return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) + std::abs(BlueOf(a) - BlueOf(b));
}

void InvertGrays(TLinearBitmap& logo) {
  for (int32_t y = 0; y < logo.Height(); ++y) {
    uint8_t* p = logo.Row(y);
    for (int32_t x = 0; x < logo.Width(); ++x, p += 4) {
      p[3] = 255;
      if (p[0] == p[1] && p[1] == p[2]) p[0] = p[1] = p[2] = static_cast<uint8_t>(255 - p[0]);
    }
  }
}

void KeyToWorkspace(TLinearBitmap& logo, TColor workspace) {
  // The key is the first pixel of the bottom row, read after InvertGrays, so a grey key is matched
  // in its inverted form.
  const TColor key = Get(logo.Row(logo.Height() - 1));
  for (int32_t y = 0; y < logo.Height(); ++y) {
    uint8_t* p = logo.Row(y);
    for (int32_t x = 0; x < logo.Width(); ++x, p += 4) {
      const int32_t d = CityBlock(Get(p), key);
      if (d < kKeyReach) Put(p, MixColors(Get(p), workspace, d, kKeyReach));
    }
  }
}

uint8_t GlowLevel(int32_t x, int32_t y, int32_t c, uint8_t floor) {
  // u and v are the distances from the square's centre as fractions of c; a width of 1 gives c =
  // 0, and both are then 0.
  const double u = c > 0 ? std::abs(x - c) / double(c) : 0, v = c > 0 ? std::abs(y - c) / double(c) : 0;
  // At the centre the level is 255 - 40 = 215; at a corner (u = v = 1) it is 255 - 40 e^2, about
  // -40, which ClampByte brings to 0 before the floor lifts it.
  const double level = 255 - 40 * std::exp(std::sqrt(u) + std::sqrt(v));
  return std::max(ClampByte(level), floor);
}

}  // namespace

void PrepareLogo(TLinearBitmap& logo, TColor workspace) {
  CheckFormat(logo);
  if (logo.Width() <= 0 || logo.Height() <= 0) return;
  InvertGrays(logo);
  KeyToWorkspace(logo, workspace);
  // The added rows go above the logo: width rows of glow, then kGlowGap rows of workspace colour;
  // the logo's first row lands at row added.
  const int32_t width = logo.Width(), added = width + kGlowGap;
  TLinearBitmap grown(width, logo.Height() + added, TPixelFormat::Bgrx32);
  for (int32_t y = 0; y < logo.Height(); ++y) std::copy_n(logo.Row(y), 4 * width, grown.Row(added + y));
  const int32_t c = width / 2;
  for (int32_t y = 0; y < added; ++y) {
    uint8_t* p = grown.Row(y);
    for (int32_t x = 0; x < width; ++x, p += 4) {
      if (y >= width) {
        Put(p, workspace);
        continue;
      }
      const uint8_t level = GlowLevel(x, y, c, RedOf(workspace));
      Put(p, MakeColor(level, level, level));
    }
  }
  logo = std::move(grown);
}

TLinearBitmap FadeFrame(const TLinearBitmap& prepared, TColor workspace, int32_t step) {
  CheckFormat(prepared);
  TLinearBitmap frame(prepared);
  const int32_t weight = std::clamp(step, 0, kFadeSteps - 1);
  for (int32_t y = 0; y < frame.Height(); ++y) {
    uint8_t* p = frame.Row(y);
    for (int32_t x = 0; x < frame.Width(); ++x, p += 4) Put(p, MixColors(Get(p), workspace, weight, kFadeSteps - 1));
  }
  return frame;
}

TLogoPlace LogoPlace(int32_t right, int32_t bottom, int32_t width, int32_t height) {
  // With right = 800 and width = 100, 700 >= 34, so x = 682; when less than 34 (32 vertically)
  // remains, the logo sits at 16.
  return {right - width >= 34 ? right - width - 18 : 16, bottom - height >= 32 ? bottom - height - 16 : 16};
}

}  // namespace pixtrel
