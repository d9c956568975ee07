/*
 * Implements the palette editor's model. A working copy of the palette is edited in place, while
 * the given palette stays as it was so the two can be compared. Every index that enters through
 * the constructor, Select or Click is clamped to 0 ... 255 before use. Click applies the pending
 * mode between the selected entry and the target, then moves the selection and resets the mode, so
 * a mode set with BeginMode acts on one click only. Components are reached through ComponentOf,
 * which maps the scroll-bar order red, green, blue onto the entry's fields.
 */
#include "app/operations/dialogs/PaletteEditorModel.h"

#include <algorithm>
#include <utility>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

// Any value other than Red or Green falls to Blue, so the switch always yields a reference.
uint8_t& ComponentOf(TPaletteEntry& entry, TColorComponent component) {
  switch (component) {
    case TColorComponent::Red: return entry.Red;
    case TColorComponent::Green: return entry.Green;
    default: return entry.Blue;
  }
}

// Adds the rounded share of the gap to From. For example, from 0 to 200 at step 1 of 4 gives 0 +
// round(50) = 50. The uint8_t operands are promoted to int, so a falling gap (to < from) comes out
// negative and works the same way.
uint8_t Interpolate(uint8_t from, uint8_t to, int32_t step, int32_t steps) {
  return static_cast<uint8_t>(from + RoundToInt(double(to - from) * step / steps));
}

// Weights 2, 3 and 1, so the key runs from 0 to 6 * 255 = 1530.
int32_t LuminanceKey(const TPaletteEntry& entry) { return 2 * entry.Red + 3 * entry.Green + entry.Blue; }

}  // namespace

TPaletteEditorModel::TPaletteEditorModel(const TPalette& given, int32_t selected)
    : palette_(given), given_(given), selected_(std::clamp(selected, 0, kPaletteEntryCount - 1)) {}

void TPaletteEditorModel::Select(int32_t index) { selected_ = std::clamp(index, 0, kPaletteEntryCount - 1); }

void TPaletteEditorModel::SetSelectedColor(TColor color) {
  // The entry's fields are in blue, green, red order, the reverse of the colour's usual reading.
  palette_[static_cast<size_t>(selected_)] = {BlueOf(color), GreenOf(color), RedOf(color)};
}

uint8_t TPaletteEditorModel::Component(TColorComponent component) const {
  // Takes a copy because ComponentOf needs a non-const reference.
  TPaletteEntry entry = palette_[static_cast<size_t>(selected_)];
  return ComponentOf(entry, component);
}

void TPaletteEditorModel::SetComponent(TColorComponent component, uint8_t value) {
  ComponentOf(palette_[static_cast<size_t>(selected_)], component) = value;
}

void TPaletteEditorModel::Click(int32_t index) {
  const int32_t target = std::clamp(index, 0, kPaletteEntryCount - 1);
  const auto s = static_cast<size_t>(selected_), t = static_cast<size_t>(target);
  switch (mode_) {
    case TClickMode::Normal: break;
    case TClickMode::Swap: std::swap(palette_[s], palette_[t]); break;
    case TClickMode::Copy: palette_[t] = palette_[s]; break;
    case TClickMode::Spread: {
      // Spread works on the ordered pair, so it does not matter which end was selected. Both ends
      // keep their colours, and equal or adjacent indices leave nothing to fill. For example, a =
      // 10 and b = 14 fill entries 11, 12 and 13 at 1/4, 2/4 and 3/4 of the way.
      const int32_t a = std::min(selected_, target), b = std::max(selected_, target);
      const TPaletteEntry from = palette_[static_cast<size_t>(a)], to = palette_[static_cast<size_t>(b)];
      for (int32_t k = a + 1; k < b; ++k)
        palette_[static_cast<size_t>(k)] = {Interpolate(from.Blue, to.Blue, k - a, b - a),
                                            Interpolate(from.Green, to.Green, k - a, b - a),
                                            Interpolate(from.Red, to.Red, k - a, b - a)};
      break;
    }
  }
  selected_ = target;
  mode_ = TClickMode::Normal;
}

void TPaletteEditorModel::Randomize(std::mt19937& generator) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (TPaletteEntry& entry : palette_)
    entry = {static_cast<uint8_t>(byte(generator)), static_cast<uint8_t>(byte(generator)),
             static_cast<uint8_t>(byte(generator))};
}

void TPaletteEditorModel::SortByLuminance() {
  std::stable_sort(palette_.begin(), palette_.end(),
                   [](const TPaletteEntry& a, const TPaletteEntry& b) { return LuminanceKey(a) < LuminanceKey(b); });
  // The sort moves entries, so the old index would no longer point at the same colour.
  selected_ = 0;
}

std::string_view TPaletteEditorModel::ModeHint() const {
  return mode_ == TClickMode::Normal ? "Double-click in palette to open color picker."
                                     : "Left-click to set target, right-click to cancel.";
}

void ComponentRamp(TColor color, TColorComponent component, TColor* ramp, int32_t steps) {
  TPaletteEntry entry{BlueOf(color), GreenOf(color), RedOf(color)};
  for (int32_t i = 0; i < steps; ++i) {
    // Integer steps from 0 to 255 that end exactly at 255. With 149 steps, i = 148 gives 148 * 255
    // / 148 = 255. A single step gives 0, and steps <= 0 write nothing.
    ComponentOf(entry, component) = static_cast<uint8_t>(steps > 1 ? i * 255 / (steps - 1) : 0);
    ramp[i] = PaletteEntryColor(entry);
  }
}

}  // namespace pixtrel
