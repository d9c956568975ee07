// Every resize building block against the numpy transcriptions in tests/data/resize
// (make_references.py), on random grey and colour images and on one-row and one-column ones.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "base/multicore/MultiCoreProcessing.h"
#include "processing/resize/BilinearResize.h"
#include "processing/resize/BoxDownsample.h"
#include "processing/resize/CubicSplineResample.h"
#include "processing/resize/DoubleBitmap.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/FilteredResize.h"
#include "processing/resize/HalveBitmap.h"
#include "processing/resize/PixelResize.h"
#include "processing/resize/ResizeTarget.h"
#include "support/ResizeFixtures.h"

namespace pixtrel {
namespace {

using testing::LoadResizeFixture;
using testing::SamePixels;
using testing::SamplesWithin;

using TResize = std::function<void(const TLinearBitmap&, TLinearBitmap&, int32_t, int32_t, double)>;

TResize Filtered(const TLineResampler& resampler) {
  return [&resampler](const TLinearBitmap& in, TLinearBitmap& out, int32_t w, int32_t h, double g) {
    FilteredResize(in, w, h, g, out, resampler);
  };
}

// The blocks that fill a destination sized by the caller.
TResize IntoSized(void (*block)(const TLinearBitmap&, TLinearBitmap&, double)) {
  return [block](const TLinearBitmap& in, TLinearBitmap& out, int32_t w, int32_t h, double g) {
    AllocateLike(in, out, w, h);
    block(in, out, g);
  };
}

struct TOperation {
  TResize resize;
  // The arithmetic is transcribed step by step, except for libm kernels (filters) and the
  // spline's linear solve (numpy solves it densely): those may differ by one level.
  int32_t tolerance;
};

const std::map<std::string, TOperation>& Operations() {
  static const std::map<std::string, TOperation> operations = {
      {"halve",
       {[](const TLinearBitmap& in, TLinearBitmap& out, int32_t, int32_t, double g) { HalveBitmap(in, out, g); }, 0}},
      {"double",
       {[](const TLinearBitmap& in, TLinearBitmap& out, int32_t, int32_t, double g) { DoubleBitmap(in, out, g); }, 0}},
      {"box", {IntoSized(BoxDownsample), 0}},
      {"bilinear", {IntoSized(BilinearResize), 0}},
      {"pixel",
       {[](const TLinearBitmap& in, TLinearBitmap& out, int32_t w, int32_t h, double) { PixelResize(in, w, h, out); },
        0}},
      {"lanczos2", {Filtered(Lanczos2Resampler()), 0}},
      {"lanczos3", {Filtered(Lanczos3Resampler()), 0}},
      {"sinc", {Filtered(SincResampler()), 0}},
      {"spline", {Filtered(CubicSplineResampler()), 1}},
  };
  return operations;
}

struct TCase {
  std::string input, operation;
  int32_t width = 0, height = 0;
  double gamma = 1;
  std::string expected;
};

std::vector<TCase> Cases() {
  std::ifstream list(testing::kResizeFolder + "cases.txt");
  std::vector<TCase> cases;
  for (TCase c; list >> c.input >> c.operation >> c.width >> c.height >> c.gamma >> c.expected;) cases.push_back(c);
  return cases;
}

// Each case on one thread and on four: the splits must not change a byte.
TEST(ResizeReference, EveryBlockMatchesItsTranscription) {
  const std::vector<TCase> cases = Cases();
  ASSERT_GE(cases.size(), 100u);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.expected);
    const TOperation& operation = Operations().at(c.operation);
    const TLinearBitmap input = LoadResizeFixture(c.input + ".png");
    const TLinearBitmap expected = LoadResizeFixture(c.expected);
    TLinearBitmap single, several;
    {
      ProcessorCountOverride one(1);
      operation.resize(input, single, c.width, c.height, c.gamma);
    }
    {
      ProcessorCountOverride four(4);
      operation.resize(input, several, c.width, c.height, c.gamma);
    }
    EXPECT_TRUE(SamplesWithin(single, expected, operation.tolerance));
    EXPECT_TRUE(SamePixels(several, single));
  }
}

}  // namespace
}  // namespace pixtrel
