// Every name a handler reads must be one its row declares: TParameterValues raises "Unknown
// parameter" (or "Parameter NAME is text") for any other, so running every handler with its
// defaults, and once more with each value of each enumeration (the branches that read other
// parameters), on a small image of each kind it accepts shows a misspelt name at once.
#include <gtest/gtest.h>

#include <string>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "base/Exceptions.h"
#include "maps/BaseFloatMap.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

TLinearBitmap ImageOfKind(uint8_t kindBit) {
  if (kindBit == kKindColor) return testing::RandomImage(24, 20, TPixelFormat::Bgr24, 5);
  TLinearBitmap image = testing::RandomImage(24, 20, TPixelFormat::Indexed8, 5);
  for (int32_t i = 0; i < 256; ++i) {
    const auto level = static_cast<uint8_t>(i);
    image.Palette()[i] = kindBit == kKindGray ? TPaletteEntry{level, level, level}
                                              : TPaletteEntry{level, uint8_t(255 - level), uint8_t(level / 2)};
  }
  return image;
}

// Only a misnamed or mistyped read is a failure here; other refusals (a preset a colour model
// does not offer, an image too small for a filter) are the operations' own business.
bool IsNameError(const std::string& message) {
  return message.starts_with("Unknown parameter") || message.starts_with("Parameter ");
}

// Runs Row's handler once with Values on an image of the kind KindBit, with a selection.
std::string RunOnce(const TCommandRow& row, const TParameterValues& values, uint8_t kindBit) {
  TBitmapDocument document(ImageOfKind(kindBit), 0);
  document.SetSelection({2, 2, 21, 17});
  try {
    if (row.handler != nullptr) {
      TOperationContext context(document.Image(), document.Kind(), values);
      context.SetDocument(&document);
      row.handler(context);
    } else {
      TMapTransformInput input;
      input.image = &document.Image();
      row.mapHandler(input, values);
    }
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(HandlerParameterNames, EveryNameAHandlerReadsIsDeclaredInItsRow) {
  int32_t runs = 0;
  for (const TCommandRow& row : OperationCatalogue()) {
    if (row.handler == nullptr && row.mapHandler == nullptr) continue;
    for (const uint8_t kindBit : {kKindGray, kKindPalette, kKindColor}) {
      if ((row.kinds & kindBit) == 0) continue;
      SCOPED_TRACE(CliName(row) + " on kind " + std::to_string(kindBit));
      std::vector<TParameterValues> variants{TParameterValues(row.parameters)};
      for (const TParameterSpec& spec : row.parameters) {
        for (size_t choice = 0; choice < spec.choices.size(); ++choice) {
          variants.emplace_back(row.parameters);
          variants.back().SetNumber(spec.name, spec.minimum + double(choice));
        }
        // A size of 0 keeps the image as it is, and the handler stops before its other reads.
        if (spec.name == "width") {
          variants.emplace_back(row.parameters);
          variants.back().SetNumber("width", 12);
        }
      }
      for (const TParameterValues& values : variants) {
        const std::string error = RunOnce(row, values, kindBit);
        EXPECT_FALSE(IsNameError(error)) << error;
        ++runs;
      }
    }
  }
  EXPECT_GT(runs, 100);
}

}  // namespace
}  // namespace pixtrel
