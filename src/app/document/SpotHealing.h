#pragma once
// Spot healing: the area a spot-healing stroke painted into the selection mask is filled from
// its surroundings, as one undoable step "Spot healing": ring by ring from the edge inwards,
// each pixel takes the centre of the window elsewhere in the image that best matches its known
// surroundings (texture synthesis by best match), so a texture continues through the spot.
#include <functional>

#include "processing/texture/TextureSynthesis.h"

namespace pixtrel {

class TImageDocument;

struct THealingRun {
  // Called as the fill goes on, on the thread that fills; false stops it (EAbort).
  TTextureProgressCallback Progress;
  // Runs the fill, which touches only a copy of the image (the shell runs it on a worker thread
  // and keeps its windows painted meanwhile); empty: the fill runs on the calling thread.
  std::function<void(const std::function<void()>& fill)> RunFill;
};

// Fills the pixels of the document's mask selection and removes the selection. The fill works
// on a copy: only a finished fill reaches the image (with its undo step and one change more), so
// an error or a stop leaves the image as it was. Returns false, doing nothing, without a mask
// selection.
bool HealMaskSelection(TImageDocument& document, const THealingRun& run = {});

}  // namespace pixtrel
