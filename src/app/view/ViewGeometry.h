#pragma once
// The geometry of a document view: the zoom, the scroll position and the client size, and the
// mapping between view (client) coordinates and image pixels. Zoom z >= 1 shows every image
// pixel as a z x z block; z <= -2 shows every |z|-th pixel in each direction (a reduction by
// |z|). 0 and -1 never occur: the scales are 1/16 ... 1/2, 1, 2 ... 16.
#include <cstdint>
#include <string>

namespace pixtrel {

struct TViewPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TViewPoint&, const TViewPoint&) = default;
};

inline constexpr int32_t kMaxZoom = 16;
inline constexpr int32_t kMinZoom = -16;

// The zoom actually used for a requested one: 0 and -1 become 1, the rest is clamped to
// -16..16.
int32_t ClampZoom(int32_t zoom);
// One step in: z + 1, so -2 goes to 1. One step out: 1 goes to -2, otherwise z - 1. Both clamp.
int32_t ZoomInStep(int32_t zoom);
int32_t ZoomOutStep(int32_t zoom);
// The scale as the caption shows it: "[3:1]" for z >= 1, "[1:4]" for z <= -2.
std::string ZoomScaleText(int32_t zoom);
// Whether image coordinates A and B count as near each other when grabbing a selection edge:
// within 5 shown pixels when reduced, closer than 3 pixels at 1:1 and 2:1, equal above.
bool IsNearAtZoom(int32_t a, int32_t b, int32_t zoom);

class TViewGeometry {
public:
  // Image size (0 x 0 for an empty image) and client size (at least 1 x 1).
  void SetImageSize(int32_t width, int32_t height);
  void SetClientSize(int32_t width, int32_t height);
  int32_t ImageWidth() const { return imageWidth_; }
  int32_t ImageHeight() const { return imageHeight_; }
  int32_t ClientWidth() const { return clientWidth_; }
  int32_t ClientHeight() const { return clientHeight_; }

  // Applies ClampZoom(z); the scroll position is clamped to the new ranges.
  void SetZoom(int32_t zoom);
  int32_t Zoom() const { return zoom_; }
  // The reduction factor |z| for z <= -2, else 1.
  int32_t Reduction() const { return zoom_ <= -2 ? -zoom_ : 1; }
  // The magnification z for z >= 1, else 1.
  int32_t Magnification() const { return zoom_ >= 1 ? zoom_ : 1; }

  // Last column and row of the zoomed image: z*W - 1 (z >= 1) or W div k - 1 (reduced).
  int32_t DisplayRight() const;
  int32_t DisplayBottom() const;
  // The scrollable extent: z*W + z - 1 when magnified, W div k when reduced.
  int32_t ScrollRangeX() const;
  int32_t ScrollRangeY() const;
  // Largest scroll position: the part of the range that does not fit the client, or 0.
  int32_t MaxScrollX() const;
  int32_t MaxScrollY() const;

  // Scroll positions are clamped to 0..MaxScroll.
  void SetScroll(int32_t x, int32_t y);
  int32_t ScrollX() const { return scrollX_; }
  int32_t ScrollY() const { return scrollY_; }
  // Moves each scroll position down to a multiple of the magnification, so that rendering
  // never starts inside a magnified pixel. True when something moved.
  bool SnapScroll();

  // Client point -> image pixel: ((X + sx) div z, ...) or ((X + sx) * k, ...). Points left
  // of or above the image give negative coordinates (floor division).
  TViewPoint ScreenToImage(TViewPoint client) const;
  // Image pixel -> client point at the centre of the shown pixel: (x*z + z div 2 - sx, ...) or
  // (x div k - sx, ...).
  TViewPoint ImageToScreen(TViewPoint image) const;

  // Zooms one step in or out and scrolls so that the image point that was under Client is at
  // the centre of the client area (as far as the scroll ranges allow).
  void ZoomAt(bool zoomIn, TViewPoint client);

private:
  void ClampScroll();

  int32_t imageWidth_ = 0;
  int32_t imageHeight_ = 0;
  int32_t clientWidth_ = 1;
  int32_t clientHeight_ = 1;
  int32_t zoom_ = 1;
  int32_t scrollX_ = 0;
  int32_t scrollY_ = 0;
};

}  // namespace pixtrel
