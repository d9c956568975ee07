#pragma once
// What a document window does right after its file is in: the questions the load's findings
// lead to (a PNG file's gamma and alpha channel), asked through the shell's question handler.
// Without one (batch use, tests of the bare document) nothing is asked and nothing changes, and
// the alpha channel is dropped.
#include <cstdint>

#include "formats/png/PNGLoadQuestions.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

class TImageDocument;

// Sets the expression variable "g" to a gamma the file stated, then asks about the gamma and
// alpha channel the document's load found (see FinishPNGLoad); the
// alpha channel leaves the document's load facts in every case. An image changed here (gamma
// corrected or merged with its alpha) keeps the document unchanged: it is what opening the
// file shows. The kind follows the image.
void FinishDocumentLoad(TImageDocument& document, double displayGamma, TPNGLoadQuestions* questions);

// The monitor gamma correction of a loaded image: the gamma curve for exponent (above 1
// brightens) applied to the palette of a palette-colour image, else to every pixel byte.
void CorrectDisplayGamma(TLinearBitmap& image, double exponent);

}  // namespace pixtrel
