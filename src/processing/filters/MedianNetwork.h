#pragma once
// Selection networks for the median of small windows (2 x 2 to 5 x 5): a fixed sequence of
// compare-exchange steps that leaves the value of rank n div 2 on one wire. Every step is a
// byte-wise min and max, so a run over many pixels at once vectorises; used for the pixels whose
// whole window lies inside the image.
#include <cstdint>

namespace pixtrel {

// The largest window the networks serve.
constexpr int32_t kMaxNetworkWindow = 5;

// Output bytes [first, last) of row y, every window value inside the image. The window offsets
// run from -(windowSize div 2) to windowSize - (windowSize div 2) - 1; channels is the byte
// distance between horizontal neighbours; sourceRows[k] is row y - windowSize div 2 + k.
void NetworkMedianSpan(const uint8_t* const* sourceRows, int32_t windowSize, int32_t channels, int32_t first,
                       int32_t last, uint8_t* out);

}  // namespace pixtrel
