/*
 * Combines and checks the world transforms that records set or modify.
 */
#include "formats/metafile/EMFWorldTransform.h"

#include <cmath>

namespace pixtrel {

namespace {

enum : uint32_t { kIdentity = 1, kLeftMultiply = 2, kRightMultiply = 3, kSet = 4 };

}  // namespace

bool TWorldTransform::Usable() const {
  // Every coefficient and the determinant must be finite, and the determinant must be non-zero, so
  // a transform that flattens the plane is refused.
  for (double v : {m11, m12, m21, m22, dx, dy})
    if (!std::isfinite(v)) return false;
  const double determinant = Determinant();
  return std::isfinite(determinant) && determinant != 0;
}

// Points are row vectors, so this product applies first and then second. Scaling x by 2 and then
// moving by 5 gives m11 2 and dx 5, which sends x 1 to 7.
TWorldTransform Then(const TWorldTransform& first, const TWorldTransform& second) {
  TWorldTransform r;
  r.m11 = first.m11 * second.m11 + first.m12 * second.m21;
  r.m12 = first.m11 * second.m12 + first.m12 * second.m22;
  r.m21 = first.m21 * second.m11 + first.m22 * second.m21;
  r.m22 = first.m21 * second.m12 + first.m22 * second.m22;
  r.dx = first.dx * second.m11 + first.dy * second.m21 + second.dx;
  r.dy = first.dx * second.m12 + first.dy * second.m22 + second.dy;
  return r;
}

TWorldTransform Modified(const TWorldTransform& current, const TWorldTransform& given, uint32_t mode) {
  switch (mode) {
    case kIdentity: return {};
    // Left multiplication puts the given transform before the one in use, right after it.
    case kLeftMultiply: return Then(given, current);
    case kRightMultiply: return Then(current, given);
    case kSet: return given;
    default: return current;
  }
}

}  // namespace pixtrel
