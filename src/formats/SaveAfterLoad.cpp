/*
 * Builds save options from the findings of a load. PNG findings and icon findings each add their
 * own options, independently of one another. Findings of neither kind give empty options.
 */
#include "formats/SaveAfterLoad.h"

#include "formats/ico/ICOLoader.h"
#include "formats/png/PNGLoader.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

TPNGSaveOptions PNGExtras(const TPNGLoadFindings& png, const TLinearBitmap& image) {
  TPNGSaveOptions options;
  options.Gamma = png.Gamma;
  options.TransparentColor = png.TransparentColor;
  // The palette and the alpha bitmap are copied into new shared objects rather than shared with
  // the findings.
  if (png.SuggestedPalette) options.SuggestedPalette = std::make_shared<const TPalette>(*png.SuggestedPalette);
  // An alpha channel of another size no longer belongs to the image.
  const TLinearBitmap* alpha = png.AlphaBitmap.get();
  // An image changed from 100x80 to 50x40 loses its 100x80 alpha channel here.
  if (alpha && alpha->Width() == image.Width() && alpha->Height() == image.Height())
    options.AlphaBitmap = std::make_shared<const TLinearBitmap>(*alpha);
  return options;
}

}  // namespace

TSaveOptions SaveOptionsAfterLoad(const TLoadFindings& found, const TLinearBitmap& image) {
  TSaveOptions options;
  if (const TPNGLoadFindings* png = found.Find<TPNGLoadFindings>()) options.Put(PNGExtras(*png, image));
  if (const TICOLoadFindings* icon = found.Find<TICOLoadFindings>()) {
    TICOSaveOptions saved;
    KeepIconFindings(*icon, saved);
    options.Put(saved);
  }
  return options;
}

}  // namespace pixtrel
