#pragma once
// Where the reference device's pixels of an enhanced metafile land in the picture.
#include <cmath>
#include <cstdint>

namespace pixtrel {

struct TEMFRectangle {
  int32_t left, top, right, bottom;  // inclusive
  int64_t Width() const { return int64_t{right} - left + 1; }
  int64_t Height() const { return int64_t{bottom} - top + 1; }
};

// The header's device bounds stretched over the picture; a file without usable bounds draws
// its device pixels one to one.
class TPictureMapping {
public:
  TPictureMapping(const TEMFRectangle& bounds, int32_t width, int32_t height) : bounds_(bounds) {
    const bool boundsUsable = bounds.Width() > 0 && bounds.Height() > 0;
    scaleX_ = boundsUsable ? static_cast<double>(width) / static_cast<double>(bounds.Width()) : 1.0;
    scaleY_ = boundsUsable ? static_cast<double>(height) / static_cast<double>(bounds.Height()) : 1.0;
    if (!boundsUsable) bounds_ = {0, 0, width - 1, height - 1};
  }
  double X(double device) const { return (device - bounds_.left) * scaleX_; }
  double Y(double device) const { return (device - bounds_.top) * scaleY_; }
  // The device pixel a picture pixel's centre lies in.
  int64_t DeviceColumn(int64_t x) const {
    return static_cast<int64_t>(std::floor((static_cast<double>(x) + 0.5) / scaleX_)) + bounds_.left;
  }
  int64_t DeviceRow(int64_t y) const {
    return static_cast<int64_t>(std::floor((static_cast<double>(y) + 0.5) / scaleY_)) + bounds_.top;
  }
  double ScaleX() const { return scaleX_; }
  double ScaleY() const { return scaleY_; }

private:
  TEMFRectangle bounds_;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
};

}  // namespace pixtrel
