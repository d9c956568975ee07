#pragma once
// Which commands are enabled for the active window (the main window's UpdateActions).
#include <cstdint>
#include <vector>

#include "app/operations/catalogue/CommandRow.h"

namespace pixtrel {

// What a map window holds, for the transform commands.
enum class TMapDomain : uint8_t { Spatial, Fourier, Cosine };

// The state of the workspace the rules look at.
struct TWindowState {
  int32_t windowCount = 0;    // open document windows
  uint8_t kind = 0;           // kind of the active window: 1-3 image, 4 map, 0 none
  bool hasSelection = false;  // a selection of any shape
  bool hasRectangle = false;  // a selection rectangle
  bool fromFile = false;      // the active window's image came from a file
  TMapDomain domain = TMapDomain::Spatial;
};

bool IsCommandEnabled(const TCommandRow& row, const TWindowState& state);

// The commands of the catalogue enabled in State, in catalogue order.
std::vector<TCommandId> EnabledCommands(const TWindowState& state);

}  // namespace pixtrel
