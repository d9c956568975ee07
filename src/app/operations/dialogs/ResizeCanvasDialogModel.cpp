/*
 * Keeps each typed text next to its parsed side. The anchor and background carry over between
 * dialogs through two file-scope variables: the constructor reads them, and only Accept writes
 * them.
 */
#include "app/operations/dialogs/ResizeCanvasDialogModel.h"

#include "app/operations/catalogue/OperationCatalogue.h"
#include "base/Arithmetic.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// The largest side the command accepts.
const int32_t kLargestSide = RoundToInt(CommandParameter(TCommandId::ResizeCanvas, "width").maximum);

// Anchor and colour of the last OK, for the life of the program.
int32_t rememberedAnchor = RoundToInt(CommandParameter(TCommandId::ResizeCanvas, "position").defaultValue);
TColor rememberedBackground = 0;

}  // namespace

TResizeCanvasDialogModel::TResizeCanvasDialogModel(int32_t width, int32_t height)
    : widthText_(IntToStr(width)),
      heightText_(IntToStr(height)),
      width_(width),
      height_(height),
      anchor_(rememberedAnchor),
      background_(rememberedBackground) {}

// The text is stored as typed even when invalid, so the edit keeps showing it. A non-integer, or a
// side outside 1 ... kLargestSide, gives 0, which turns OkEnabled off.
int32_t TResizeCanvasDialogModel::Side(std::string_view text, std::string& shown) {
  shown = std::string(text);
  int64_t value = 0;
  return TryStrToInt(text, value) && value >= 1 && value <= kLargestSide ? static_cast<int32_t>(value) : 0;
}

void TResizeCanvasDialogModel::Accept() {
  rememberedAnchor = anchor_;
  rememberedBackground = background_;
}

// Resets both to 0, not to the command's default anchor, so later models start with anchor 0 and
// colour 0.
void TResizeCanvasDialogModel::ForgetForTesting() {
  rememberedAnchor = 0;
  rememberedBackground = 0;
}

}  // namespace pixtrel
