#pragma once
// A point in pixel units: x = column, y = row, origin at the top-left pixel.

namespace pixtrel {

struct TPointD {
  double x = 0;
  double y = 0;
};

}  // namespace pixtrel
