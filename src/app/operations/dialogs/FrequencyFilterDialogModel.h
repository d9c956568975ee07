#pragma once
// What the frequency-domain filter's dialog does besides widgets: it shows the lower half of the
// centred spectrum of the image's luminance and turns the round pen's strokes over that display
// into erased circles of the spectrum (each mirrored through the centre by the filter). The
// circles, as the command's "regions" text, are all the command needs: the dialog's preview, its
// OK and pixtrel-cli run the same handler on them.
#include <cstdint>
#include <string>
#include <vector>

#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"
#include "processing/restoration/FrequencyFilter.h"

namespace pixtrel {

class TFrequencyFilterDialogModel {
public:
  static constexpr int32_t kDefaultPenSize = 4;
  static constexpr int32_t kDefaultViewScale = 10;

  // Raises "Invalid bitmap size" for an image below 2 x 2.
  explicit TFrequencyFilterDialogModel(const TLinearBitmap& image);

  // The display (Indexed8 grey): the spectrum's rows H/2 ... H - 1, with the erased discs black.
  const TLinearBitmap& Display() const { return display_; }
  int32_t SpectrumWidth() const { return spectrum_.Width(); }
  int32_t SpectrumHeight() const { return spectrum_.Height(); }
  // "View scale:" (1 ... 20): renders the display again.
  void SetViewScale(int32_t scale);

  // The left button pressed, and the mouse moved with it down, at panel point (X, Y) of a panel
  // of PanelWidth x PanelHeight, with pen radius Radius. A move stamps discs at unit steps back to
  // the previous point, so a fast stroke leaves no gaps.
  void PenDown(double x, double y, int32_t panelWidth, int32_t panelHeight, int32_t radius);
  void PenMove(double x, double y, int32_t panelWidth, int32_t panelHeight, int32_t radius);

  const std::vector<TSpectrumCircle>& Circles() const { return circles_; }
  std::string RegionsText() const { return FormatSpectrumCircles(circles_); }
  // A stroke since the last preview.
  bool Modified() const { return modified_; }
  void MarkPreviewed() { modified_ = false; }

private:
  void Stamp(double x, double y, int32_t radius);

  TComplexMap spectrum_;
  TLinearBitmap display_;
  std::vector<TSpectrumCircle> circles_;
  bool modified_ = false;
  bool hasLastPoint_ = false;
  double lastX_ = 0;
  double lastY_ = 0;
};

}  // namespace pixtrel
