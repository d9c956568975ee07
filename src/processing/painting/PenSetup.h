#pragma once
// The brush every painting and selection tool shares: size, shape, feather, tolerance and the
// three mouse-button colours, and the footprint built from them (pixel offsets from the centre
// with the share of the old pixel each keeps).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// The tools, by the number the tool commands carry.
enum class TPaintTool : uint8_t {
  Pen = 0,
  Clone = 1,
  Push = 2,
  Smooth = 3,
  Sharpen = 4,
  Fill = 5,
  PaintSelection = 6,
  SelectionWand = 7,
  SpotHealing = 8,
  ColorCurve = 9,
};

enum class TBrushShape : uint8_t { Round = 0, Square = 1 };

// The mouse buttons as the tools number them (index into the button colours).
enum class TPaintButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

struct TBrushPoint {
  int32_t dx = 0, dy = 0;
  int32_t weight = 0;  // share of the old pixel in 1/256: 0 replaces it, 256 keeps it
};

struct TPaintPoint {
  int32_t x = 0, y = 0;
  friend bool operator==(const TPaintPoint&, const TPaintPoint&) = default;
};

// Three 256-entry tables for red, green and blue, as the colour-curve tool maps samples.
using TCurveTables = std::array<std::array<uint8_t, 256>, 3>;

struct TPenSetup {
  static constexpr double kMaxSize = 511;
  static constexpr double kMaxFeather = 130816;

  TPenSetup() { BuildBrush(); }

  // Rebuilds Outline and Footprint from Size, Shape and Feather; run after changing any of them.
  void BuildBrush();
  // Choosing a tool; Fill and the wand start with a one-pixel hard brush.
  void SelectTool(TPaintTool newTool);
  // Sets the size, clamped to 1..511, keeping the feather below it, and rebuilds.
  void SetSize(double newSize);
  void SetFeather(double newFeather);

  TColor ButtonColor(TPaintButton button) const { return buttonColors[static_cast<size_t>(button)]; }

  std::array<TColor, 3> buttonColors{0xFF00FF, 0xFFFFFF, 0x000000};  // left, right, middle
  double size = 11;
  TBrushShape shape = TBrushShape::Round;
  TPaintTool tool = TPaintTool::Pen;
  double feather = 3;
  double tolerance = 20;

  // The clone source: first the point Ctrl+click set (state 1), then source - destination of
  // the first stroke (state 2), which later strokes keep.
  TPaintPoint cloneOffset;
  uint8_t cloneState = 0;

  std::vector<TBrushPoint> footprint;
  std::vector<TPaintPoint> outline;  // closed polygon; empty for sizes up to 1
  std::vector<TColor> samples;       // one per footprint point

  // A copy of an image taken when a clone source was set or a colour-curve stroke began, and the
  // document bitmap it came from (only compared, never read through).
  std::optional<TLinearBitmap> snapshot;
  const TLinearBitmap* snapshotOf = nullptr;

  void TakeSnapshot(const TLinearBitmap& bitmap) {
    snapshot.emplace(bitmap);
    snapshotOf = &bitmap;
  }
};

// One channel of a new colour blended into an old one with Weight (the old one's share in 1/256).
constexpr uint8_t BlendChannel(int32_t newValue, int32_t oldValue, int32_t weight) {
  return static_cast<uint8_t>(((256 - weight) * newValue + weight * oldValue + 128) / 256);
}
TColor BlendColor(TColor newColor, TColor oldColor, int32_t weight);

}  // namespace pixtrel
