/*
 * Carries out CombineImages. After the refusal checks it wraps the images in TCombineInputs, which
 * supplies a filled placeholder for each missing image where the mode has a fill byte. It then
 * dispatches by mode to byte-wise arithmetic, morphology, a map build, a tabulated formula, a
 * weighted mix or a colour-model merge. Byte-wise modes share CombineBytes, which walks every byte
 * of each row in parallel.
 */
#include "processing/combine/CombineImages.h"

#include <cstring>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/PixelRounding.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "processing/color/ColorPlanes.h"
#include "processing/color/HSI.h"
#include "processing/color/Lab.h"
#include "processing/combine/CombineExpressionTable.h"
#include "processing/morphology/GrayMorphology.h"

namespace pixtrel {

namespace {

// The three images of one run: the chosen ones, and for each "<none>" a placeholder of the
// common size and format filled with the mode's byte.
class TCombineInputs {
public:
  explicit TCombineInputs(const TCombineRequest& request) {
    // Requires images[0] to be non-null, which CombineImages checks before constructing this.
    const TLinearBitmap& base = *request.images[0];
    const std::optional<uint8_t> fill = CombineFillByte(request.mode, request.offset);
    for (size_t k = 0; k < 3; ++k) {
      images_[k] = request.images[k];
      // Without a fill byte (erosion, weighted) a missing image stays null.
      if (images_[k] != nullptr || !fill) continue;
      // The placeholder takes the base's size and format, so the byte loops can read all three
      // buffers in step.
      placeholders_[k].Allocate(base.Width(), base.Height(), base.PixelFormat());
      placeholders_[k].Fill(*fill);
      images_[k] = &placeholders_[k];
    }
  }
  // Image K, or nullptr where the mode does not fill a missing image.
  const TLinearBitmap* operator[](size_t k) const { return images_[k]; }

private:
  // May point into placeholders_ of this same object.
  TCombineChoices images_{};
  std::array<TLinearBitmap, 3> placeholders_;
};

// Result := Byte(p1, p2, p3) for every byte of the three buffers, with image 1's size, format
// and palette.
template <typename ByteRule>
TLinearBitmap CombineBytes(const TCombineInputs& in, ByteRule rule) {
  // All three are dereferenced. This holds for the arithmetic and user-expression modes, whose
  // fill byte always exists.
  const TLinearBitmap& a = *in[0];
  const TLinearBitmap& b = *in[1];
  const TLinearBitmap& c = *in[2];
  TLinearBitmap result(a.Width(), a.Height(), a.PixelFormat());
  if (a.Palette()) std::memcpy(result.Palette(), a.Palette(), sizeof(TPalette));
  // Counts bytes, not pixels, so for Bgr24 each channel is combined with the same channel of the
  // other images.
  const int32_t rowBytes = a.Width() * a.PixelSize();
  ParallelFor(0, a.Height() - 1, [&](int32_t y) {
    const uint8_t* rowA = a.Row(y);
    const uint8_t* rowB = b.Row(y);
    const uint8_t* rowC = c.Row(y);
    uint8_t* out = result.Row(y);
    for (int32_t i = 0; i < rowBytes; ++i) out[i] = rule(rowA[i], rowB[i], rowC[i]);
  });
  return result;
}

// Integer results clamped to 0..255; Int32 is wide enough for 255^3 plus any offset.
uint8_t ClampInt(int32_t value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); }

TLinearBitmap MergeColorModel(TCombineMode mode, const TCombineInputs& in, const TColorMatrix& transformation) {
  TLinearBitmap result;
  const TLinearBitmap& p1 = *in[0];
  const TLinearBitmap& p2 = *in[1];
  const TLinearBitmap& p3 = *in[2];
  switch (mode) {
    case TCombineMode::RGB: MergeRGB(p1, p2, p3, result); break;
    case TCombineMode::CMY: MergeWithMatrix(p1, p2, p3, CMYMatrix, result); break;
    // The inverse full-range YCbCr matrix takes the planes in the order Y, Cb, Cr.
    case TCombineMode::YCrCb: MergeWithMatrix(p1, p2, p3, InverseYCbCrFullMatrix(), result); break;
    case TCombineMode::YIQ: MergeWithMatrix(p1, p2, p3, InverseYIQMatrix(), result); break;
    case TCombineMode::HSI: {
      const THSIToRGBTables tables;
      MergePlanesWith(p1, p2, p3, result, [&tables](uint8_t h, uint8_t s, uint8_t i) { return tables.Apply(h, s, i); });
      break;
    }
    case TCombineMode::Lab: {
      const TLabToRGBTables tables;
      MergePlanesWith(p1, p2, p3, result, [&tables](uint8_t l, uint8_t a, uint8_t b) { return tables.Apply(l, a, b); });
      break;
    }
    // Reached by UserTransformation, with the request's matrix.
    default: MergeWithMatrix(p1, p2, p3, transformation, result); break;
  }
  return result;
}

// A copy of the base image, eroded by element 2 and then dilated by element 3 where given, each
// element centred on its middle pixel.
TLinearBitmap ErodeAndDilate(const TCombineInputs& in) {
  // Works on a copy, so the base image is not changed.
  TLinearBitmap result(*in[0]);
  if (const TLinearBitmap* element = in[1])
    Erode(result, *element, element->Width() / 2, nullptr, element->Height() / 2);
  if (const TLinearBitmap* element = in[2])
    Dilate(result, *element, element->Width() / 2, nullptr, element->Height() / 2);
  return result;
}

// Each pixel of image 1 mixed with image 2 by the weight w of image 3: w = 255 takes image 2's
// pixel as it is, else c = w / 255 (in single precision) gives round((1 - c) p1 + c p2).
TLinearBitmap WeightedMix(const TCombineInputs& in) {
  const TLinearBitmap& a = *in[0];
  const TLinearBitmap& b = *in[1];
  const TLinearBitmap& weights = *in[2];
  const bool eightOrTwentyFour = a.PixelFormat() == TPixelFormat::Indexed8 || a.PixelFormat() == TPixelFormat::Bgr24;
  if (!eightOrTwentyFour || b.PixelFormat() != a.PixelFormat() || weights.PixelFormat() != TPixelFormat::Indexed8)
    RaiseUnsupportedPixelFormat();
  std::array<double, 256> share2{}, share1{};
  for (int32_t w = 0; w < 256; ++w) {
    // The weight is computed in single precision and then widened. For example p1 = 100, p2 = 200,
    // w = 128 gives c of about 0.50196, and 49.80 + 100.39 = 150.196, which rounds to 150.
    share2[w] = static_cast<double>(static_cast<float>(w) / 255.0f);
    share1[w] = 1.0 - share2[w];
  }
  TLinearBitmap result(a.Width(), a.Height(), a.PixelFormat());
  if (a.Palette()) std::memcpy(result.Palette(), a.Palette(), sizeof(TPalette));
  const int32_t channels = a.PixelSize();
  ParallelFor(0, a.Height() - 1, [&](int32_t y) {
    const uint8_t* rowA = a.Row(y);
    const uint8_t* rowB = b.Row(y);
    const uint8_t* rowW = weights.Row(y);
    uint8_t* out = result.Row(y);
    for (int32_t x = 0; x < a.Width(); ++x) {
      const uint8_t w = rowW[x];
      for (int32_t k = 0; k < channels; ++k) {
        const int32_t i = x * channels + k;
        out[i] = w == 255 ? rowB[i]
                          : static_cast<uint8_t>(RoundHalfEvenNonNegative(share1[w] * rowA[i] + share2[w] * rowB[i]));
      }
    }
  });
  return result;
}

TLinearBitmap UserExpression(const TCombineInputs& in, const TCombineRequest& request) {
  TSymbolTable& table = request.table ? *request.table : GlobalSymbolTable();
  // The formula is evaluated 65536 times whatever the image size. Image 3 is ignored by the rule
  // below.
  const TCombineExpressionTable lookup = TabulateCombineExpression(request.expression, table);
  return CombineBytes(in, [&lookup](uint8_t p1, uint8_t p2, uint8_t) { return lookup[p1 * 256 + p2]; });
}

TLinearBitmap CombineArithmetic(TCombineMode mode, const TCombineInputs& in, int32_t offset) {
  switch (mode) {
    case TCombineMode::AddSubtract:
      // Fill bytes are neutral for each rule. A missing image adds or subtracts 0, multiplies by
      // 1, ANDs with 255 and ORs or XORs with 0. So 10 x 20 with image 3 missing gives 200.
      return CombineBytes(in, [offset](int32_t a, int32_t b, int32_t c) { return ClampInt(a + b - c + offset); });
    case TCombineMode::Multiply:
      return CombineBytes(in, [offset](int32_t a, int32_t b, int32_t c) { return ClampInt(a * b * c + offset); });
    case TCombineMode::And:
      return CombineBytes(in, [offset](int32_t a, int32_t b, int32_t c) { return ClampInt((a & b & c) + offset); });
    case TCombineMode::Or:
      return CombineBytes(in, [offset](int32_t a, int32_t b, int32_t c) { return ClampInt((a | b | c) + offset); });
    default:
      // Reached by Xor.
      return CombineBytes(in, [offset](int32_t a, int32_t b, int32_t c) { return ClampInt((a ^ b ^ c) + offset); });
  }
}

}  // namespace

TCombineResult CombineImages(const TCombineRequest& request) {
  // Checked first because the refusal checks flag a missing base only for erosion and weighted
  // modes, and TCombineInputs dereferences it.
  if (request.images[0] == nullptr) throw Exception("Base image missing.");
  const std::string reasons = CombineRefusalReasons(request.mode, request.images);
  // Drops the trailing space, so "Image sizes mismatch. " becomes "Image sizes mismatch.".
  if (!reasons.empty()) throw Exception(reasons.substr(0, reasons.size() - 1));
  const TCombineInputs in(request);
  TCombineResult result;
  switch (request.mode) {
    case TCombineMode::AddSubtract:
    case TCombineMode::Multiply:
    case TCombineMode::And:
    case TCombineMode::Or:
    case TCombineMode::Xor: result.image = CombineArithmetic(request.mode, in, request.offset); break;
    case TCombineMode::ErosionDilation: result.image = ErodeAndDilate(in); break;
    case TCombineMode::MakeMap:
      result.map = std::make_unique<TComplexMap>();
      // A missing imaginary part is a placeholder of the offset modulo 256. The image stays empty.
      result.map->FromBitmaps(*in[0], in[1], request.offset);
      break;
    case TCombineMode::UserExpression: result.image = UserExpression(in, request); break;
    case TCombineMode::Weighted: result.image = WeightedMix(in); break;
    default: result.image = MergeColorModel(request.mode, in, request.transformation); break;
  }
  return result;
}

}  // namespace pixtrel
