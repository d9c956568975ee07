#include "app/document/LoadFollowUp.h"

#include <filesystem>
#include <span>

#include "app/document/ImageDocument.h"
#include "app/operations/handlers/ImageKind.h"
#include "expr/SymbolTable.h"
#include "expr/Symbols.h"
#include "image/Histogram.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/ToneMaps.h"

namespace pixtrel {

namespace {

// The alpha channel opened on its own is named after the file without its extension.
std::string NameWithoutExtension(const std::string& fileName) {
  return std::filesystem::path(fileName).replace_extension().string();
}

}  // namespace

void FinishDocumentLoad(TImageDocument& document, double displayGamma, TPNGLoadQuestions* questions) {
  TPNGLoadFindings found;
  found.Gamma = document.LoadFacts().gamma;
  // Expressions may refer to the gamma the file stated as "g".
  if (found.Gamma != 0) GlobalSymbolTable().SetSymbol("g", std::make_shared<TSymbolValue>(found.Gamma));
  found.AlphaBitmap = std::move(document.LoadFacts().alpha);
  FinishPNGLoad(found, document.Image(), NameWithoutExtension(document.FileName()), displayGamma, questions);
  document.SetKind(ImageKindOf(document.Image()));
}

void CorrectDisplayGamma(TLinearBitmap& image, double exponent) {
  TLut lut;
  GammaMap(lut, exponent);
  if (ImageKindOf(image) == kKindPaletteImage)
    ApplyMapToPalette(lut, std::span(image.Palette(), kPaletteEntryCount), kChannelAllBytes);
  else
    ApplyMapToBitmap(lut, image, kChannelAllBytes);
}

}  // namespace pixtrel
