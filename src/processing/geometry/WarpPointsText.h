#pragma once
// The text form of a warp's corners, as the command line and the warp dialog write them:
// "x,y;x,y;x,y;x,y" (corners 1 to 4, mapped onto the rectangle their edges give) or
// "x,y>u,v;..." (each corner with its own target).
#include <optional>
#include <string>
#include <string_view>

#include "processing/geometry/WarpToRectangle.h"

namespace pixtrel {

struct TWarpPoints {
  TWarpCorners corners{};
  std::optional<TWarpCorners> targets;  // absent: WarpRectangle(corners)
};

// Raises "Warp points must be four x,y or x,y>x,y pairs separated by \";\"" for any other text
// (also for a mixture of the two forms).
TWarpPoints ParseWarpPoints(std::string_view text);

// Corners in the first form, shortest exact decimals.
std::string WarpCornersText(const TWarpCorners& corners);

// Corners 1 to 4 of the whole image: (0, 0), (0, H - 1), (W - 1, H - 1), (W - 1, 0).
TWarpCorners ImageCorners(int32_t width, int32_t height);

}  // namespace pixtrel
