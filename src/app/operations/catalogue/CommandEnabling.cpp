/*
 * Decides enabling from the workspace state. With no window, or kind 0, every command is off;
 * otherwise the row's rule selects one test.
 */
#include "app/operations/catalogue/CommandEnabling.h"

#include "app/operations/catalogue/OperationCatalogue.h"

namespace pixtrel {

namespace {

// Kinds is a bit mask with bit kind-1 per kind: kind 3 needs bit 0b100. Kinds outside 1 to 4 never
// match.
bool KindMatches(uint8_t kinds, uint8_t kind) { return kind >= 1 && kind <= 4 && (kinds & (1u << (kind - 1))) != 0; }

}  // namespace

bool IsCommandEnabled(const TCommandRow& row, const TWindowState& state) {
  const bool active = state.windowCount > 0 && state.kind != 0;
  if (!active) return false;
  const bool isMap = state.kind == 4;
  switch (row.rule) {
    case TEnableRule::Kinds: return KindMatches(row.kinds, state.kind);
    case TEnableRule::KindsWithSelection: return KindMatches(row.kinds, state.kind) && state.hasSelection;
    case TEnableRule::AnyDocument: return true;
    case TEnableRule::FromFile: return state.fromFile;
    // Any kind but 4, the map.
    case TEnableRule::ImageWindow: return !isMap;
    case TEnableRule::SelectionRectangle: return state.hasRectangle;
    case TEnableRule::AnySelection: return state.hasSelection;
    case TEnableRule::SeveralWindows: return state.windowCount > 1;
    case TEnableRule::SpatialTransform:
      // Kind 2 is excluded; a map qualifies only while it holds spatial data.
      return state.kind == 1 || state.kind == 3 || (isMap && state.domain == TMapDomain::Spatial);
    case TEnableRule::MapHoldingFourier: return isMap && state.domain == TMapDomain::Fourier;
    case TEnableRule::MapHoldingCosine: return isMap && state.domain == TMapDomain::Cosine;
  }
  // Reached only for a rule value outside the cases above.
  return false;
}

std::vector<TCommandId> EnabledCommands(const TWindowState& state) {
  std::vector<TCommandId> enabled;
  for (const TCommandRow& row : OperationCatalogue())
    if (IsCommandEnabled(row, state)) enabled.push_back(row.id);
  return enabled;
}

}  // namespace pixtrel
