/*
 * Compares the Fourier code with FFTW on random maps of several sizes, including the centred
 * variant, which must equal the plain result moved by half a map each way. Further tests cover the
 * one-line plan against the recurrence, refused sizes that leave the map untouched, FFTFromBitmap,
 * QuadrantSwap, equal results for one or four column blocks, an error raised through an injected
 * column hook, and the power-of-two and bit-reversal helpers.
 */
#include <fftw3.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "maps/Fourier.h"
#include "maps/FourierColumns.h"
#include "maps/MapTestSupport.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::RandomComplexMap;

// FFTW's transform of the whole map (row-major, Height x Width). FFTW_BACKWARD has the sign
// exp(+i...), which is our forward transform before its division by the element count.
TComplexMap FFTWTransform(const TComplexMap& input, int sign) {
  // FFTW is given Height then Width, the dimensions of a row-major array.
  TComplexMap output(input.Width(), input.Height());
  // A copy, because fftw_plan_dft_2d takes a non-const input pointer and input is const.
  TComplexMap scratch(input);
  // The cast relies on TComplex being laid out as two doubles, real then imaginary, like
  // fftw_complex.
  auto* in = reinterpret_cast<fftw_complex*>(scratch.Elements());
  auto* out = reinterpret_cast<fftw_complex*>(output.Elements());
  // FFTW_ESTIMATE plans without trial runs, so planning does not overwrite the arrays.
  fftw_plan plan = fftw_plan_dft_2d(input.Height(), input.Width(), in, out, sign, FFTW_ESTIMATE);
  fftw_execute(plan);
  fftw_destroy_plan(plan);
  return output;
}

double MaxAmplitude(const TComplexMap& map) {
  // Amplitudes are non-negative, so starting at 0 gives the largest one, or 0 for an empty map.
  double max = 0;
  for (int32_t i = 0; i < map.Count(); ++i) max = std::max(max, Amplitude(map.Elements()[i]));
  return max;
}

double MaxDifference(const TComplexMap& a, const TComplexMap& b) {
  // b must have at least a's element count; the result is the largest amplitude of the element
  // differences.
  double max = 0;
  for (int32_t i = 0; i < a.Count(); ++i)
    max = std::max(max, Amplitude({a.Elements()[i].re - b.Elements()[i].re, a.Elements()[i].im - b.Elements()[i].im}));
  return max;
}

// Our forward transform equals FFTW's exp(+i) transform divided by N, the inverse FFTW's
// exp(-i) transform unscaled; the shifted forward equals fftshift of it.
TEST(FFT2D, AgreesWithFFTWOnEverySize) {
  const int32_t sizes[][2] = {{2, 1}, {8, 1}, {64, 32}, {256, 512}, {1024, 1024}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::PrintToString(size[0]) + "x" + ::testing::PrintToString(size[1]));
    // Width and height come from size[0] and size[1]; seed 11 keeps the input repeatable.
    const TComplexMap input = RandomComplexMap(size[0], size[1], 11);

    TComplexMap expected = FFTWTransform(input, FFTW_BACKWARD);
    expected.Scale(1.0 / input.Count());
    TComplexMap forward(input);
    forward.FFT2D(false, kFourierForward);
    // The error is bounded relative to the largest output amplitude.
    EXPECT_LE(MaxDifference(forward, expected), 1e-12 * MaxAmplitude(expected));

    const TComplexMap expectedInverse = FFTWTransform(input, FFTW_FORWARD);
    TComplexMap inverse(input);
    inverse.FFT2D(false, kFourierInverse);
    EXPECT_LE(MaxDifference(inverse, expectedInverse), 1e-12 * MaxAmplitude(expectedInverse));

    TComplexMap shifted(input);
    shifted.FFT2D(true, kFourierForward);
    const int32_t w = input.Width(), h = input.Height();
    double worst = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Centring moves element (x, y) of the plain result to ((x + w/2) mod w, (y + h/2) mod h);
        // for 2 x 1, x 1 goes to 0 and y stays 0.
        const TComplex a = shifted.ElementAt((x + w / 2) % w, (y + h / 2) % h);
        const TComplex b = expected.ElementAt(x, y);
        worst = std::max(worst, std::hypot(a.re - b.re, a.im - b.im));
      }
    EXPECT_LE(worst, 1e-12 * MaxAmplitude(expected));

    // Round trips, centred and not.
    shifted.FFT2D(true, kFourierInverse);
    // Inputs lie in [-1, 1], so the round trips are held to an absolute 1e-12.
    EXPECT_LE(MaxDifference(shifted, input), 1e-12);
    forward.FFT2D(false, kFourierInverse);
    EXPECT_LE(MaxDifference(forward, input), 1e-12);
  }
}

// The literal recurrence transform stays the reference: the precomputed plan is at least as close
// to FFTW on a long line.
TEST(FFT1D, PlanIsNoLessAccurateThanTheRecurrence) {
  const int32_t n = 1 << 16;
  const TComplexMap line = RandomComplexMap(n, 1, 5);
  // Not divided by n: the one-line transforms are compared with FFTW's unscaled sum.
  TComplexMap expected = FFTWTransform(line, FFTW_BACKWARD);
  TComplexMap literal(n, 1);
  FFT1D(line.Elements(), literal.Elements(), n, kFourierForward);
  TComplexMap planned(n, 1);
  // The plan runs in place on bit-reversed input, so element i is placed at its 16-bit reversal
  // first.
  for (int32_t i = 0; i < n; ++i) planned.Elements()[BitReverse(i, 16)] = line.Elements()[i];
  TFFTPlan(n, kFourierForward).Execute(planned.Elements(), 1);
  const double literalError = MaxDifference(literal, expected);
  const double plannedError = MaxDifference(planned, expected);
  EXPECT_LE(plannedError, literalError);
  EXPECT_LE(literalError, 1e-12 * MaxAmplitude(expected));
}

TEST(FFT2D, SmallCasesOfTheSignConvention) {
  TComplexMap pair(2, 1);
  pair.Elements()[0] = {1, 0};
  pair.Elements()[1] = {0, 0};
  pair.FFT2D(false, kFourierForward);
  // The forward transform of [1, 0] is [1, 1] divided by the count 2.
  EXPECT_DOUBLE_EQ(pair.Elements()[0].re, 0.5);
  EXPECT_DOUBLE_EQ(pair.Elements()[1].re, 0.5);
  pair.FFT2D(false, kFourierInverse);
  EXPECT_DOUBLE_EQ(pair.Elements()[0].re, 1.0);
  // The inverse is unscaled and brings back [1, 0]; the near check allows rounding in the zero.
  EXPECT_NEAR(pair.Elements()[1].re, 0.0, 1e-17);

  TComplexMap impulse(8, 1);
  impulse.ClearElements();
  impulse.Elements()[1] = {1, 0};
  impulse.FFT2D(false, kFourierForward);
  // Bin 1 of an impulse at 1 over n = 8 is exp(+i 2π/8) / 8 = (√2/2 + i √2/2) / 8, so both parts
  // are √2/16.
  EXPECT_NEAR(impulse.Elements()[1].re, std::sqrt(2.0) / 16, 1e-16);
  EXPECT_NEAR(impulse.Elements()[1].im, std::sqrt(2.0) / 16, 1e-16);  // positive: exp(+i pi/4)
}

TEST(FFT2D, BadSizesLeaveTheMapUnchanged) {
  // Width 6 is no power of two and width 1 is refused as well, though a height of 1 passes in
  // AgreesWithFFTWOnEverySize.
  for (const int32_t width : {6, 1}) {
    TComplexMap map = RandomComplexMap(width, 4, 2);
    const TComplexMap before(map);
    EXPECT_EQ(MessageOf([&] { map.FFT2D(true, kFourierForward); }),
              "Number of samples for FFT is not a positive integer power of 2");
    // Byte equality shows the size check comes before anything is written.
    EXPECT_EQ(std::memcmp(map.Elements(), before.Elements(), static_cast<size_t>(map.Size())), 0);
  }
  TComplexMap tall = RandomComplexMap(4, 3, 2);
  // A height of 3 is refused too; only the presence of a message is checked.
  EXPECT_NE(MessageOf([&] { tall.FFT2D(false, kFourierInverse); }), "");
  TComplexMap empty;
  empty.FFT2D(true, kFourierForward);  // nothing to do
  EXPECT_TRUE(empty.Empty());
}

TEST(FFTFromBitmap, ConstantImageAndErrors) {
  TLinearBitmap image(4, 4, TPixelFormat::Indexed8);
  image.Fill(16);
  TComplexMap map;
  map.FFTFromBitmap(image, false);
  // Sixteen samples of 16 sum to 256; divided by the count 16 this gives 16 in bin (0, 0).
  EXPECT_DOUBLE_EQ(map.ElementAt(0, 0).re, 16.0);
  for (int32_t i = 1; i < 16; ++i) EXPECT_NEAR(Amplitude(map.Elements()[i]), 0.0, 1e-14);
  map.FFTFromBitmap(image, true);
  // Centred, the constant term moves to (w/2, h/2) = (2, 2).
  EXPECT_DOUBLE_EQ(map.ElementAt(2, 2).re, 16.0);

  // Against the complex transform of the same samples.
  const TLinearBitmap random = testing::RandomGray8(32, 16, 4);
  TComplexMap fromSamples;
  fromSamples.Assign(random);
  fromSamples.FFT2D(true, kFourierForward);
  map.FFTFromBitmap(random, true);
  // FFTFromBitmap must agree with Assign followed by the centred FFT2D on the same 32 x 16
  // samples.
  EXPECT_LE(MaxDifference(map, fromSamples), 1e-12);

  TLinearBitmap color(4, 4, TPixelFormat::Bgr24);
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { map.FFTFromBitmap(color, false); }), "Unsupported pixel format");
  TLinearBitmap six(6, 4, TPixelFormat::Indexed8);
  EXPECT_EQ(MessageOf([&] { map.FFTFromBitmap(six, false); }),
            "Number of samples for FFT is not a positive integer power of 2");
  // The failed calls leave the 32-wide result of the previous transform in place.
  EXPECT_EQ(map.Width(), 32);  // unchanged
}

TEST(QuadrantSwap, TwiceRestoresEvenMaps) {
  TComplexMap map = RandomComplexMap(6, 4, 9);
  const TComplexMap before(map);
  map.QuadrantSwap();
  // For 6 x 4, (0, 0) moves to (w/2, h/2) = (3, 2).
  EXPECT_EQ(map.ElementAt(3, 2).re, before.ElementAt(0, 0).re);
  map.QuadrantSwap();
  // With even sides the swap is its own inverse, so two swaps restore every byte.
  EXPECT_EQ(std::memcmp(map.Elements(), before.Elements(), static_cast<size_t>(map.Size())), 0);
}

TEST(FFT2D, OneAndManyColumnBlocksGiveIdenticalResults) {
  const TComplexMap input = RandomComplexMap(128, 64, 21);
  TComplexMap single(input), many(input);
  {
    // The override lasts for its scope, so each transform runs with a fixed processor count.
    ProcessorCountOverride one(1);
    single.FFT2D(true, kFourierForward);
  }
  {
    ProcessorCountOverride four(4);
    EXPECT_EQ(FourierColumnBlockCount(128, 4), 4);
    many.FFT2D(true, kFourierForward);
  }
  // Byte equality: splitting the columns into blocks must not change any arithmetic.
  EXPECT_EQ(std::memcmp(single.Elements(), many.Elements(), static_cast<size_t>(single.Size())), 0);
}

// A failing column block is raised on the calling thread only after every block has ended.
std::atomic<int32_t> finishedBlocks{0};
void FailInBlockOne(int32_t block) {
  // The hook runs once per column block with its index; block 1 fails at once.
  if (block == 1) throw Exception("injected column failure");
  // Block 3 ends 50 ms late, so raising the error before every block had ended would likely leave
  // the count below 3.
  std::this_thread::sleep_for(std::chrono::milliseconds(block == 3 ? 50 : 0));
  // Atomic, since blocks run on separate threads.
  finishedBlocks.fetch_add(1);
}

TEST(FFT2D, ColumnFailurePropagatesAfterEveryThreadJoined) {
  ProcessorCountOverride four(4);
  TComplexMap map = RandomComplexMap(64, 16, 1);
  finishedBlocks = 0;
  // The hook is global; it is cleared right after the call so later tests run without it.
  fourier_detail::SetColumnBlockHook(&FailInBlockOne);
  const std::string message = MessageOf([&] { map.FFT2D(false, kFourierForward); });
  fourier_detail::SetColumnBlockHook(nullptr);
  EXPECT_EQ(message, "injected column failure");
  EXPECT_EQ(finishedBlocks.load(), 3);  // blocks 0, 2 and 3 had all ended
}

TEST(FourierHelpers, PowersOfTwoAndBitReversal) {
  // Non-positive inputs give 1.
  EXPECT_EQ(NextPowerOfTwo(0), 1);
  EXPECT_EQ(NextPowerOfTwo(-7), 1);
  EXPECT_EQ(NextPowerOfTwo(1), 1);
  EXPECT_EQ(NextPowerOfTwo(5), 8);
  EXPECT_EQ(NextPowerOfTwo(1024), 1024);
  // Results are 64-bit, so 2^31, above INT32_MAX, can be returned.
  EXPECT_EQ(NextPowerOfTwo((1 << 30) + 1), int64_t{1} << 31);  // no overflow
  EXPECT_EQ(NextPowerOfTwo(INT32_MAX), int64_t{1} << 31);
  EXPECT_EQ(Log2Exact(1), 0);
  EXPECT_EQ(Log2Exact(4096), 12);
  EXPECT_EQ(Log2Exact(int64_t{1} << 31), 31);
  // Anything that is not an exact power of two, 0 included, gives -1.
  EXPECT_EQ(Log2Exact(6), -1);
  EXPECT_EQ(Log2Exact(0), -1);
  // Reverses the given number of low bits: 001 to 100 is 4, 110 to 011 is 3.
  EXPECT_EQ(BitReverse(1, 3), 4u);
  EXPECT_EQ(BitReverse(6, 3), 3u);
  EXPECT_EQ(BitReverse(0b1011, 4), 0b1101u);
}

}  // namespace
}  // namespace pixtrel
