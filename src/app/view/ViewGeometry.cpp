/*
 * Implements zoom stepping and the scroll state of a view. Each setter ends in ClampScroll, so the
 * scroll stays within 0..MaxScroll whatever order image size, client size and zoom are set in.
 * MaxScroll comes from ScrollRange, the zoomed image extent less the client size. ScreenToImage
 * and ImageToScreen convert between the two coordinate systems with floor division, and ZoomAt
 * chains them with SetZoom and SetScroll.
 */
#include "app/view/ViewGeometry.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace pixtrel {

namespace {

// Floor division (B > 0): a point just left of the view maps to pixel -1, not 0.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Magnified extents of very wide one-row images would overflow 32 bits.
int32_t SaturateToInt32(int64_t value) { return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)); }

}  // namespace

int32_t ClampZoom(int32_t zoom) {
  // These two values have no scale of their own and fall back to 1:1.
  if (zoom == 0 || zoom == -1) return 1;
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

int32_t ZoomInStep(int32_t zoom) { return ClampZoom(zoom + 1); }

// Stepping out from 1:1 skips 0 and -1; from -16 the result -17 is clamped back to -16.
int32_t ZoomOutStep(int32_t zoom) { return ClampZoom(zoom == 1 ? -2 : zoom - 1); }

std::string ZoomScaleText(int32_t zoom) {
  zoom = ClampZoom(zoom);
  if (zoom >= 1) return "[" + std::to_string(zoom) + ":1]";
  return "[1:" + std::to_string(-zoom) + "]";
}

bool IsNearAtZoom(int32_t a, int32_t b, int32_t zoom) {
  const int64_t distance = std::abs(static_cast<int64_t>(a) - b);
  // At zoom -4 coordinates up to 20 image pixels apart count as near, which is 5 shown pixels.
  if (zoom <= -2) return distance <= 5 * static_cast<int64_t>(-zoom);
  if (zoom <= 2) return distance < 3;
  return distance == 0;
}

void TViewGeometry::SetImageSize(int32_t width, int32_t height) {
  imageWidth_ = std::max(0, width);
  imageHeight_ = std::max(0, height);
  ClampScroll();
}

void TViewGeometry::SetClientSize(int32_t width, int32_t height) {
  clientWidth_ = std::max(1, width);
  clientHeight_ = std::max(1, height);
  ClampScroll();
}

void TViewGeometry::SetZoom(int32_t zoom) {
  zoom_ = ClampZoom(zoom);
  ClampScroll();
}

int32_t TViewGeometry::DisplayRight() const {
  // A reduced view drops a partial last block: width 100 at k = 3 gives 33 columns, the last one
  // 32.
  return zoom_ >= 1 ? SaturateToInt32(int64_t{zoom_} * imageWidth_ - 1) : imageWidth_ / Reduction() - 1;
}

int32_t TViewGeometry::DisplayBottom() const {
  return zoom_ >= 1 ? SaturateToInt32(int64_t{zoom_} * imageHeight_ - 1) : imageHeight_ / Reduction() - 1;
}

int32_t TViewGeometry::ScrollRangeX() const {
  // At zoom 4 and width 10 the range is 40 + 3 = 43.
  return zoom_ >= 1 ? SaturateToInt32(int64_t{zoom_} * imageWidth_ + zoom_ - 1) : imageWidth_ / Reduction();
}

int32_t TViewGeometry::ScrollRangeY() const {
  return zoom_ >= 1 ? SaturateToInt32(int64_t{zoom_} * imageHeight_ + zoom_ - 1) : imageHeight_ / Reduction();
}

int32_t TViewGeometry::MaxScrollX() const { return std::max(0, ScrollRangeX() - clientWidth_); }

int32_t TViewGeometry::MaxScrollY() const { return std::max(0, ScrollRangeY() - clientHeight_); }

void TViewGeometry::SetScroll(int32_t x, int32_t y) {
  scrollX_ = x;
  scrollY_ = y;
  ClampScroll();
}

void TViewGeometry::ClampScroll() {
  scrollX_ = std::clamp(scrollX_, 0, MaxScrollX());
  scrollY_ = std::clamp(scrollY_, 0, MaxScrollY());
}

bool TViewGeometry::SnapScroll() {
  const int32_t z = Magnification();
  // The scroll is never negative after clamping, so % rounds down: at zoom 3 a scroll of 10
  // becomes 9.
  const int32_t x = scrollX_ - scrollX_ % z;
  const int32_t y = scrollY_ - scrollY_ % z;
  const bool moved = x != scrollX_ || y != scrollY_;
  scrollX_ = x;
  scrollY_ = y;
  return moved;
}

TViewPoint TViewGeometry::ScreenToImage(TViewPoint client) const {
  const int32_t viewX = client.x + scrollX_;
  const int32_t viewY = client.y + scrollY_;
  if (zoom_ >= 1) return {FloorDiv(viewX, zoom_), FloorDiv(viewY, zoom_)};
  // A reduced view pixel maps to the top-left image pixel of its k x k block.
  return {viewX * Reduction(), viewY * Reduction()};
}

TViewPoint TViewGeometry::ImageToScreen(TViewPoint image) const {
  // At zoom 4 pixel x = 2 with no scroll lands at 8 + 2 = 10.
  if (zoom_ >= 1) return {image.x * zoom_ + zoom_ / 2 - scrollX_, image.y * zoom_ + zoom_ / 2 - scrollY_};
  return {FloorDiv(image.x, Reduction()) - scrollX_, FloorDiv(image.y, Reduction()) - scrollY_};
}

void TViewGeometry::ZoomAt(bool zoomIn, TViewPoint client) {
  // The target is read before SetZoom, while zoom and scroll still describe what the pointer is
  // over.
  const TViewPoint target = ScreenToImage(client);
  SetZoom(zoomIn ? ZoomInStep(zoom_) : ZoomOutStep(zoom_));
  const int32_t viewX = zoom_ >= 1 ? zoom_ * target.x : FloorDiv(target.x, Reduction());
  const int32_t viewY = zoom_ >= 1 ? zoom_ * target.y : FloorDiv(target.y, Reduction());
  // SetScroll clamps, so near the image edges the target ends up away from the centre.
  SetScroll(viewX - clientWidth_ / 2, viewY - clientHeight_ / 2);
}

}  // namespace pixtrel
