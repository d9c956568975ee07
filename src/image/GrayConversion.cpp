#include "image/GrayConversion.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Exceptions.h"
#include "base/ProcessorFeatures.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/ByteMapping.h"
#include "image/Color.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pixtrel {

namespace {

// Luminance weights times 256.
constexpr double kRedWeight = 76.5184;
constexpr double kGreenWeight = 150.1696;
constexpr double kBlueWeight = 29.312;

void GrayPalette(TLinearBitmap& bitmap, double gamma) {
  const TGammaTable table(gamma);
  std::array<uint8_t, kPaletteEntryCount> grayOfEntry{};
  const TPaletteEntry* palette = bitmap.Palette();
  for (int32_t i = 0; i < kPaletteEntryCount; ++i)
    grayOfEntry[i] = GammaCorrectGray(table, palette[i].Red, palette[i].Green, palette[i].Blue);
  MapImageBytes(grayOfEntry, bitmap);
  GrayRamp(bitmap.Palette(), kPaletteEntryCount);
}

// Each channel's linear value times its weight, for the 256 levels: the products GammaCorrectGray
// forms, taken from a table instead of converted and multiplied per pixel. Summed in the same
// order (red, green, blue) they give the same double, so the same byte.
struct TWeightedLinear {
  explicit TWeightedLinear(const TGammaTable& table) {
    for (int32_t v = 0; v < 256; ++v) {
      const auto linear = static_cast<double>(table.ToLinear(static_cast<uint8_t>(v)));
      red[v] = linear * kRedWeight;
      green[v] = linear * kGreenWeight;
      blue[v] = linear * kBlueWeight;
    }
  }
  std::array<double, 256> red, green, blue;
};

// The gamma-correct grey of a whole image in fewer steps per pixel, with the same bytes:
// - the first sum, red plus green, comes from a table of all 65 536 pairs (the same double
//   addition, done once per pair), indexed by the green and red bytes read as one 16-bit word;
// - the sum is never negative or NaN (no product is); its largest value, white, is 255 x 256
//   (the weights add up to 256, and ToLinear(255) is 255 at every gamma) give or take the
//   roundings, well within the 255s that pad the gamma table's bytes past the last index (the
//   byte FromScaledLinear gives there): no branch;
// - round(S) for 0 <= S < 2^52 is the low mantissa of S + 2^52 (see RoundHalfEvenNonNegative).
class TGammaGrayRows {
public:
  TGammaGrayRows(const TGammaTable& table, const TWeightedLinear& weighted)
      : redGreen_(256 * 256), blue_(weighted.blue), table_(table) {
    for (int32_t red = 0; red < 256; ++red)
      for (int32_t green = 0; green < 256; ++green)
        redGreen_[static_cast<size_t>(256 * red + green)] = weighted.red[red] + weighted.green[green];
  }

  void Row(const uint8_t* bgr, uint8_t* out, int32_t width) const {
    // Plain pointers: the byte stores could alias the vectors' own pointers, which would then be
    // loaded again for every pixel.
    const double* redGreen = redGreen_.data();
    const double* blue = blue_.data();
    const uint8_t* byteOfIndex = table_.FromLinearTable();
    for (int32_t x = 0; x < width; ++x, bgr += 3) {
      uint16_t greenRed;
      std::memcpy(&greenRed, bgr + 1, sizeof greenRed);
      out[x] = byteOfIndex[RoundedIndex(redGreen[PairIndex(greenRed)] + blue[bgr[0]])];
    }
  }

private:
  static size_t RoundedIndex(double sum) {
    constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52
    return static_cast<uint32_t>(std::bit_cast<uint64_t>(sum + kNoFractionBits));
  }
  // 256 x red + green: the 16-bit word of the bytes green, red as it stands on a little-endian
  // processor.
  static size_t PairIndex(uint16_t greenRed) {
    if constexpr (std::endian::native == std::endian::little) return greenRed;
    return static_cast<uint16_t>(greenRed << 8 | greenRed >> 8);
  }

  std::vector<double> redGreen_;
  std::array<double, 256> blue_;
  TGammaTable table_;
};

void PlainGrayRow(const uint8_t* bgr, uint8_t* out, int32_t width) {
  for (int32_t x = 0; x < width; ++x, bgr += 3) out[x] = PlainGrayLevel(bgr[2], bgr[1], bgr[0]);
}

// The row tables of the last gamma converted with: they depend on the gamma alone, and building
// them (65 281 powers) costs as much as converting a few megapixels. Raises like TGammaTable.
std::shared_ptr<const TGammaGrayRows> GammaGrayRowsOf(double gamma) {
  static std::mutex mutex;
  static double lastGamma = 0;
  static std::shared_ptr<const TGammaGrayRows> last;
  const std::lock_guard lock(mutex);
  if (!last || gamma != lastGamma) {
    const TGammaTable table(gamma);
    last = std::make_shared<const TGammaGrayRows>(table, TWeightedLinear(table));
    lastGamma = gamma;
  }
  return last;
}

#if defined(__x86_64__)
// 16 pixels per step in the two 128-bit halves of AVX2 registers, 8 in each: byte shuffles pair
// blue with green and red with zero, one multiply-add per half gives B + 3G and 2R, and their sum
// S = 2R + 3G + B is divided by 6 as (S x 10923) >> 16 (exact for every S up to 1530). The rest
// R = S - 6q then rounds halves to even: q grows when 2R + (q & 1) > 6.
// Sixteen bytes from Low in the first half, sixteen from High in the second.
__attribute__((target("avx2"))) inline __m256i Halves(const uint8_t* low, const uint8_t* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

__attribute__((target("avx2"))) int32_t PlainGrayRowAvx2(const uint8_t* bgr, uint8_t* out, int32_t width) {
  const __m256i firstFour = _mm256_setr_epi8(0, 1, 3, 4, 6, 7, 9, 10, 2, -1, 5, -1, 8, -1, 11, -1, 0, 1, 3, 4, 6, 7, 9,
                                             10, 2, -1, 5, -1, 8, -1, 11, -1);
  const __m256i lastFour = _mm256_setr_epi8(4, 5, 7, 8, 10, 11, 13, 14, 6, -1, 9, -1, 12, -1, 15, -1, 4, 5, 7, 8, 10,
                                            11, 13, 14, 6, -1, 9, -1, 12, -1, 15, -1);
  const __m256i weights =
      _mm256_setr_epi8(1, 3, 1, 3, 1, 3, 1, 3, 2, 0, 2, 0, 2, 0, 2, 0, 1, 3, 1, 3, 1, 3, 1, 3, 2, 0, 2, 0, 2, 0, 2, 0);
  int32_t x = 0;
  for (; x + 16 <= width; x += 16, bgr += 48) {
    // Pixels 0-3 and 8-11 from the first bytes of each half, 4-7 and 12-15 from eight bytes on.
    const __m256i a = _mm256_maddubs_epi16(_mm256_shuffle_epi8(Halves(bgr, bgr + 24), firstFour), weights);
    const __m256i b = _mm256_maddubs_epi16(_mm256_shuffle_epi8(Halves(bgr + 8, bgr + 32), lastFour), weights);
    const __m256i sum = _mm256_add_epi16(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b));
    const __m256i quotient = _mm256_mulhi_epu16(sum, _mm256_set1_epi16(10923));
    const __m256i twiceRest =
        _mm256_slli_epi16(_mm256_sub_epi16(sum, _mm256_mullo_epi16(quotient, _mm256_set1_epi16(6))), 1);
    const __m256i odd = _mm256_and_si256(quotient, _mm256_set1_epi16(1));
    const __m256i up = _mm256_cmpgt_epi16(_mm256_add_epi16(twiceRest, odd), _mm256_set1_epi16(6));
    const __m256i gray = _mm256_sub_epi16(quotient, up);
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(gray, gray), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(bytes));
  }
  return x;
}
#endif

// One row of plain grey levels, 16 pixels at a time where the processor has AVX2.
void PlainGrayRowFast(const uint8_t* bgr, uint8_t* out, int32_t width) {
  int32_t done = 0;
#if defined(__x86_64__)
  if (ProcessorHasAvx2()) done = PlainGrayRowAvx2(bgr, out, width);
#endif
  PlainGrayRow(bgr + 3 * done, out + done, width - done);
}

}  // namespace

uint8_t GammaCorrectGray(const TGammaTable& table, uint8_t red, uint8_t green, uint8_t blue) {
  const double sum = static_cast<double>(table.ToLinear(red)) * kRedWeight +
                     static_cast<double>(table.ToLinear(green)) * kGreenWeight +
                     static_cast<double>(table.ToLinear(blue)) * kBlueWeight;
  return table.FromLinear(sum / 256);  // FromLinear indexes round(value x 256)
}

uint8_t PlainGrayLevel(uint8_t red, uint8_t green, uint8_t blue) {
  const int32_t sum = 2 * red + 3 * green + blue;
  int32_t gray = sum / 6;
  const int32_t rest = sum % 6;
  if (rest > 3 || (rest == 3 && (gray & 1) != 0)) ++gray;
  return static_cast<uint8_t>(gray);
}

void GrayImage(const TLinearBitmap& source, TLinearBitmap& dest, double gamma) {
  if (source.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  dest.Allocate(source.Width(), source.Height(), TPixelFormat::Indexed8);
  GrayRamp(dest.Palette(), kPaletteEntryCount);
  const int32_t width = source.Width();
  if (gamma == 1) {
    ParallelFor(0, source.Height() - 1, [&](int32_t y) { PlainGrayRowFast(source.Row(y), dest.Row(y), width); });
    return;
  }
  const std::shared_ptr<const TGammaGrayRows> rows = GammaGrayRowsOf(gamma);
  ParallelFor(0, source.Height() - 1, [&](int32_t y) { rows->Row(source.Row(y), dest.Row(y), width); });
}

void ConvertToGray(TLinearBitmap& bitmap, double gamma) {
  if (bitmap.PixelFormat() == TPixelFormat::Bgrx32) bitmap.ConvertTo(TPixelFormat::Bgr24);
  switch (bitmap.PixelFormat()) {
    case TPixelFormat::Indexed8: return GrayPalette(bitmap, gamma);
    case TPixelFormat::Bgr24: {
      TLinearBitmap gray;
      GrayImage(bitmap, gray, gamma);
      bitmap.MoveFrom(gray);
      return;
    }
    default: RaiseUnsupportedPixelFormat();
  }
}

}  // namespace pixtrel
