#pragma once
// What the "Edit palette" dialog does to the palette, without widgets: the selected entry and
// its colour, the click modes that swap, copy or spread entries towards a target, random
// colours and the sort by luminance.
#include <cstdint>
#include <random>
#include <string_view>

#include "image/Color.h"

namespace pixtrel {

// Red, green and blue, the order of the dialog's scroll bars.
enum class TColorComponent : uint8_t { Red, Green, Blue };

class TPaletteEditorModel {
public:
  // What a click on the grid does: select (Normal) or act on the selected entry and the target.
  enum class TClickMode : uint8_t { Normal, Swap, Copy, Spread };

  TPaletteEditorModel(const TPalette& given, int32_t selected);

  const TPalette& Palette() const { return palette_; }
  const TPalette& Given() const { return given_; }
  // True when the working palette differs from the one given.
  bool Changed() const { return palette_ != given_; }
  void ReplacePalette(const TPalette& palette) { palette_ = palette; }

  int32_t Selected() const { return selected_; }
  // Clamped to 0 ... 255.
  void Select(int32_t index);
  TColor SelectedColor() const { return PaletteEntryColor(palette_[static_cast<size_t>(selected_)]); }
  void SetSelectedColor(TColor color);
  uint8_t Component(TColorComponent component) const;
  void SetComponent(TColorComponent component, uint8_t value);

  TClickMode Mode() const { return mode_; }
  void BeginMode(TClickMode mode) { mode_ = mode; }
  void CancelMode() { mode_ = TClickMode::Normal; }
  // A left click on entry Index: in normal mode it selects; otherwise the mode acts on the
  // selected entry s and t = Index (swap; copy s to t; spread: the entries strictly between
  // them interpolated per component), t becomes the selected entry and the mode ends.
  void Click(int32_t index);

  // Every component of every entry a random byte.
  void Randomize(std::mt19937& generator);
  // Entries in increasing order of 2 red + 3 green + blue (equal keys keep their order); the
  // selection moves to entry 0.
  void SortByLuminance();

  // The label under the grid for the mode.
  std::string_view ModeHint() const;

private:
  TPalette palette_;
  TPalette given_;
  int32_t selected_ = 0;
  TClickMode mode_ = TClickMode::Normal;
};

// Steps of the ramp a component's scroll bar shows: Component running from 0 to 255 over Steps
// colours, the other two as in Color.
void ComponentRamp(TColor color, TColorComponent component, TColor* ramp, int32_t steps);
inline constexpr int32_t kComponentRampSteps = 149;

}  // namespace pixtrel
