#pragma once
// The quality search of a save with a wanted file size: bisection over the quality, one full
// encoding per step, keeping the encoding of the last step.
#include <cstdint>
#include <functional>
#include <vector>

namespace pixtrel {

using TJPEGEncodeAtQuality = std::function<std::vector<uint8_t>(int quality)>;

// Starting at Quality (0 or less = the codec's default), finds the largest quality whose
// encoding is at most TargetSize bytes, assuming the size grows with the quality, and returns
// that encoding. When even quality 1 is too large, the quality-1 encoding is returned; when the
// starting quality already fits, its encoding is returned after one step.
std::vector<uint8_t> EncodeJPEGForTargetSize(const TJPEGEncodeAtQuality& encode, int quality, int64_t targetSize);

}  // namespace pixtrel
