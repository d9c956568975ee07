#pragma once
// The world transform of an enhanced metafile: an affine map from the coordinates records give
// to logical coordinates, applied before the window and viewport.
#include <cstdint>

#include "formats/metafile/EMFRecordPoints.h"

namespace pixtrel {

// x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy.
struct TWorldTransform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  TLogicalPointF Apply(const TLogicalPointF& p) const {
    return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy};
  }
  // Only the linear part: how a distance or offset turns.
  TLogicalPointF ApplyLinear(const TLogicalPointF& v) const { return {v.x * m11 + v.y * m21, v.x * m12 + v.y * m22}; }
  double Determinant() const { return m11 * m22 - m12 * m21; }
  // Whether axis-parallel boxes stay axis-parallel boxes (scaling, mirroring, moving).
  bool KeepsAxes() const { return m12 == 0 && m21 == 0; }
  // Finite and invertible: anything else is refused by the records that set it.
  bool Usable() const;
};

// First applies First, then Second.
TWorldTransform Then(const TWorldTransform& first, const TWorldTransform& second);

// How a modify-world-transform record changes Current by Given; unknown modes change nothing.
TWorldTransform Modified(const TWorldTransform& current, const TWorldTransform& given, uint32_t mode);

}  // namespace pixtrel
