#pragma once
// The drawing state an enhanced metafile changes as it plays: how logical coordinates map to
// device pixels, the selected pen and brush, the fill rule and the current position.
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/metafile/ClipRegion.h"
#include "formats/metafile/EMFCurves.h"
#include "formats/metafile/EMFRecordPoints.h"
#include "formats/metafile/EMFTextState.h"
#include "formats/metafile/EMFWorldTransform.h"
#include "formats/metafile/ScanlineFill.h"
#include "image/Color.h"

namespace pixtrel {

struct TEMFPen {
  bool visible = true;
  int32_t width = 0;  // logical units; 0 and 1 both draw one device pixel wide
  TColor color = 0;
  // How the line breaks into dashes: the style of the pen record (solid, dashes, dots, every
  // other pixel or the user's lengths), and whether the dashes grow with the width.
  uint32_t style = 0;
  bool geometric = false;
  std::vector<uint32_t> userStyle{};  // drawn and skipped lengths, drawn first
};

struct TEMFBrush {
  bool visible = true;
  TColor color = MakeColor(255, 255, 255);
  // Hatched brushes draw lines of their colour on the background (THatchStyle); solid ones have none.
  int32_t hatch = kSolidBrush;
  static constexpr int32_t kSolidBrush = -1;
};

// Millimetres of the reference device, from the header: fixed map modes scale by them.
struct TDeviceMetrics {
  int32_t widthPixels = 0, heightPixels = 0;
  int32_t widthMillimetres = 0, heightMillimetres = 0;
};

// Logical to device coordinates: the window (origin, extent) onto the viewport.
class TLogicalMapping {
public:
  explicit TLogicalMapping(const TDeviceMetrics& metrics) : metrics_(metrics) {}

  // Unknown modes are ignored, as the drawing library does.
  void SetMapMode(uint32_t mode);
  void SetWindowOrigin(int32_t x, int32_t y) { windowX_ = x, windowY_ = y; }
  void SetViewportOrigin(int32_t x, int32_t y) { viewportX_ = x, viewportY_ = y; }
  // Extents count only in the scalable modes; an extent of zero is refused and changes nothing.
  void SetWindowExtent(int32_t width, int32_t height);
  void SetViewportExtent(int32_t width, int32_t height);

  double DeviceX(double logicalX) const { return (logicalX - windowX_) * ScaleX() + viewportX_; }
  double DeviceY(double logicalY) const { return (logicalY - windowY_) * ScaleY() + viewportY_; }
  double ScaleX() const;
  double ScaleY() const;

private:
  double FixedScale(int32_t pixels, int32_t millimetres) const;
  bool Scalable() const;

  TDeviceMetrics metrics_;
  uint32_t mode_ = 1;
  int32_t windowX_ = 0, windowY_ = 0, viewportX_ = 0, viewportY_ = 0;
  int32_t windowWidth_ = 1, windowHeight_ = 1, viewportWidth_ = 1, viewportHeight_ = 1;
};

struct TEMFDeviceContext {
  explicit TEMFDeviceContext(const TDeviceMetrics& metrics) : mapping(metrics) {}

  TLogicalMapping mapping;
  TEMFPen pen;
  TEMFBrush brush;
  TFillRule fillRule = TFillRule::EvenOdd;
  TLogicalPointF position;  // logical
  TWorldTransform world;
  // Null while nothing is clipped; shared, as saved states keep the clip they were saved with.
  // Clip is what the clipping records set, MetaClip what a meta-region record fixed beneath it,
  // and PaintClip the two together, which every paint keeps inside.
  std::shared_ptr<const TClipRegion> clip;
  std::shared_ptr<const TClipRegion> metaClip;
  std::shared_ptr<const TClipRegion> paintClip;
  uint32_t rasterOperation = 13;                                 // how pens and brushes mix with the picture; 13 copies
  TArcDirection arcDirection = TArcDirection::CounterClockwise;  // on the device
  TEMFTextState text;
};

}  // namespace pixtrel
