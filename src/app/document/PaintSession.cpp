/*
 * Routes mouse events to the painting and selection tools. Press checks the point, handles Ctrl
 * picks and the clone source, and starts a stroke with its first dab, usually after recording the
 * stroke's undo step. Move continues the stroke from anchor_ to the new point. Release ends it
 * and, for spot healing, fills the painted mask. anchor_ is the shared state: a press inside the
 * image sets it, each move advances it, and a release clears it; without it Move does nothing.
 * pen_ is shared with other windows, so picked colours and clone state carry across documents.
 */
#include "app/document/PaintSession.h"

#include <algorithm>

#include "app/document/ImageDocument.h"
#include "app/document/UndoCommands.h"
#include "app/operations/handlers/ToneHandlers.h"
#include "base/Exceptions.h"
#include "processing/painting/BrushDab.h"
#include "processing/painting/RegionGrow.h"

namespace pixtrel {

namespace {

bool Inside(const TLinearBitmap& image, TPaintPoint p) {
  return p.x >= 0 && p.y >= 0 && p.x < image.Width() && p.y < image.Height();
}

TPaintPoint ClampInto(const TLinearBitmap& image, TPaintPoint p) {
  return {std::clamp(p.x, 0, image.Width() - 1), std::clamp(p.y, 0, image.Height() - 1)};
}

bool PaintsMask(TPaintTool tool) { return tool == TPaintTool::PaintSelection || tool == TPaintTool::SpotHealing; }

bool IsMaskTool(TPaintTool tool) { return PaintsMask(tool) || tool == TPaintTool::SelectionWand; }

}  // namespace

TPaintReaction TPaintSession::Press(TImageDocument& document, TPaintPoint point, TPaintButton button, bool ctrl) {
  // Cleared first so that a press outside the image, a Ctrl pick or a clone error leaves no stroke
  // for Move to continue.
  anchor_.reset();
  if (!Inside(document.Image(), point)) return {};
  if (ctrl) return PickWithCtrl(document, point, button);
  if (pen_.tool == TPaintTool::Clone) {
    if (pen_.cloneState == 0) throw Exception("Hold Ctrl to set clone source");
    if (pen_.cloneState == 1) {
      // In state 1 cloneOffset holds the source point; the first stroke turns it into the offset
      // from here to the source, e.g. source (10, 20) pressed at (50, 60) gives (-40, -40), which
      // later strokes keep.
      pen_.cloneOffset = {pen_.cloneOffset.x - point.x, pen_.cloneOffset.y - point.y};
      pen_.cloneState = 2;
    }
  }
  // Set only after the clone checks, so the exception above starts no stroke.
  anchor_ = point;
  if (pen_.tool == TPaintTool::SpotHealing) return PressForHealing(document, point);
  // The wand and paint-selection tools work on the mask; every other tool paints the image.
  return IsMaskTool(pen_.tool) ? PressOnMask(document, point, button) : PressOnImage(document, point, button);
}

TPaintReaction TPaintSession::PickWithCtrl(TImageDocument& document, TPaintPoint point, TPaintButton button) {
  switch (pen_.tool) {
    case TPaintTool::Pen:
    case TPaintTool::Fill:
      // The picked colour is stored for the pressed button, indexing buttonColors by the button's
      // enum value.
      pen_.buttonColors[static_cast<size_t>(button)] = document.Image().GetPixelColor(point.x, point.y);
      return {.colorPicked = true};
    case TPaintTool::Clone:
      // Stores the source point itself; the next plain press turns it into an offset.
      pen_.cloneOffset = point;
      pen_.cloneState = 1;
      pen_.TakeSnapshot(document.Image());
      return {};
    default: return {};
  }
}

TPaintReaction TPaintSession::PressOnImage(TImageDocument& document, TPaintPoint point, TPaintButton button) {
  TLinearBitmap& image = document.Image();
  if (pen_.tool == TPaintTool::Push) PickSamples(pen_, image, point);
  if (pen_.tool == TPaintTool::ColorCurve) {
    // The curves are copied when the stroke starts and handed to Dab and Stroke, so changes in the
    // tone dialogs mid-stroke do not alter it.
    pen_.TakeSnapshot(image);
    const TColorCurves& curves = LastColorCurves();
    curves_ = {curves.Red, curves.Green, curves.Blue};
  }
  // A click that changes nothing leaves no undo step and no change behind.
  if (pen_.tool == TPaintTool::Fill && FillChangesNothing(pen_, image, point, button)) return {};
  // Recorded before the first dab so the step holds the image as it was before the stroke.
  RecordUndoStep(document, "paint", false);
  document.MarkChanged();
  Dab(pen_, image, point, button, &curves_);
  return {.repaint = true};
}

// The stroke paints the area to heal as a fresh mask selection; the undo step comes with the
// healing, when the stroke ends.
TPaintReaction TPaintSession::PressForHealing(TImageDocument& document, TPaintPoint point) {
  document.RemoveSelection();
  TLinearBitmap& mask = document.GetSelectionMask();
  // The healing mask is always painted as with the left button, whatever was pressed.
  Dab(pen_, mask, point, TPaintButton::Left);
  document.SelectMask();
  return {.repaint = true, .selectionChanged = true};
}

TPaintReaction TPaintSession::PressOnMask(TImageDocument& document, TPaintPoint point, TPaintButton button) {
  // Recorded before the middle-button case, so removing the selection can be undone too.
  RecordUndoStep(document, "select", true);
  if (button == TPaintButton::Middle) {
    document.RemoveSelection();
    return {.repaint = true, .selectionChanged = true};
  }
  TLinearBitmap& mask = document.GetSelectionMask();
  if (pen_.tool == TPaintTool::SelectionWand)
    WandSelect(pen_, document.Image(), mask, button, point);
  else
    Dab(pen_, mask, point, button);
  document.SelectMask();
  return {.repaint = true, .selectionChanged = true};
}

TPaintReaction TPaintSession::Move(TImageDocument& document, TPaintPoint point, TPaintButton button) {
  if (!anchor_) return {};
  TLinearBitmap& image = document.Image();
  // A drag beyond the image goes on along its edge: (-5, 300) in a 200 x 200 image becomes (0,
  // 199).
  point = ClampInto(image, point);
  TPaintReaction reaction{.repaint = true};
  if (pen_.tool == TPaintTool::SelectionWand) {
    // The wand selects again at every point it passes; the middle button changes nothing here but
    // still reports a selection change.
    if (button != TPaintButton::Middle) WandSelect(pen_, image, document.GetSelectionMask(), button, point);
    reaction.selectionChanged = true;
  } else if (PaintsMask(pen_.tool)) {
    Stroke(pen_, document.GetSelectionMask(), *anchor_, point, button, false);
    reaction.selectionChanged = true;
  } else {
    Stroke(pen_, image, *anchor_, point, button, document.Kind() == 1, &curves_);
  }
  // The next move's segment starts where this one ended.
  anchor_ = point;
  return reaction;
}

TPaintReaction TPaintSession::Release(TImageDocument& document, const THealingRun& run) {
  // Only a stroke of this tool heals: a mask selection made otherwise is not the user's spot.
  const bool heals = Heals();
  // Heals was read first because it depends on anchor_, which this reset clears.
  anchor_.reset();
  if (!heals) return {};
  HealMaskSelection(document, run);
  return {.repaint = true, .selectionChanged = true};
}

}  // namespace pixtrel
