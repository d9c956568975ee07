#pragma once
// The scan-line walk of a region fill, with its recursion kept in an explicit stack so that a
// region of any size cannot exhaust the thread's stack. The order of visits is the recursive
// one: a span grows right, then left, from its start, then every pixel of it tries the pixel
// above and then the pixel below, depth first.
#include <cstdint>
#include <vector>

namespace pixtrel {

// Walks the region of a Width x Height grid through the seed (X, Y), which the caller has
// already taken. Accept(x, y) decides for every other pixel reached, taking it into the region
// (and marking it so it is refused next time) when it answers true.
template <typename TAccept>
void ScanlineFill(int32_t width, int32_t height, int32_t x, int32_t y, TAccept accept) {
  struct TSpan {
    int32_t y, right, next;
    bool aboveTried;
  };
  const auto spanThrough = [&](int32_t sx, int32_t sy) {
    int32_t right = sx;
    while (right + 1 < width && accept(right + 1, sy)) ++right;
    int32_t left = sx;
    while (left > 0 && accept(left - 1, sy)) --left;
    return TSpan{sy, right, left, false};
  };
  std::vector<TSpan> stack;
  stack.push_back(spanThrough(x, y));
  while (!stack.empty()) {
    TSpan& span = stack.back();
    if (span.next > span.right) {
      stack.pop_back();
      continue;
    }
    const int32_t column = span.next;
    const int32_t row = span.y;
    if (!span.aboveTried) {
      span.aboveTried = true;
      if (row > 0 && accept(column, row - 1)) {
        stack.push_back(spanThrough(column, row - 1));  // invalidates `span`
        continue;
      }
    }
    span.aboveTried = false;
    ++span.next;
    if (row < height - 1 && accept(column, row + 1)) stack.push_back(spanThrough(column, row + 1));
  }
}

}  // namespace pixtrel
