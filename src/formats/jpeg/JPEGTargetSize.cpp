#include "formats/jpeg/JPEGTargetSize.h"

#include "formats/jpeg/JPEGCompressor.h"

namespace pixtrel {

std::vector<uint8_t> EncodeJPEGForTargetSize(const TJPEGEncodeAtQuality& encode, int quality, int64_t targetSize) {
  int q = quality > 0 ? (quality > 100 ? 100 : quality) : kJPEGDefaultQuality;
  // Bracket: every quality >= upper is known (or assumed) too large; lower fits or is 1.
  int upper = q + 1;
  int lower = 1;
  std::vector<uint8_t> lowerEncoding;  // the encoding at Lower once it is known to fit
  for (;;) {
    // When the bracket has closed on a quality already found to fit, that encoding is the
    // answer; encoding it again would give the same bytes.
    if (q == lower && !lowerEncoding.empty()) return lowerEncoding;
    std::vector<uint8_t> encoded = encode(q);
    const int64_t size = static_cast<int64_t>(encoded.size());
    if (size <= targetSize) {
      if (size == targetSize || q >= 100 || upper == q + 1) return encoded;
      lower = q;
      lowerEncoding = std::move(encoded);
      q = (upper + lower) / 2;
    } else {
      if (q < 2) return encoded;
      upper = q;
      q = (q + lower) / 2;
    }
  }
}

}  // namespace pixtrel
