/*
 * Builds the reasons a combine is refused. Three private checks each look at the mode and the
 * three chosen images, where null means none. CombineRefusalReasons appends a fixed sentence for
 * each failed check, and one for a bad offset in the modes that read it. The checks are
 * independent, so several reasons can appear together.
 */
#include "processing/combine/CombineChecks.h"

namespace pixtrel {

namespace {

bool IsColor(const TLinearBitmap* image) { return image != nullptr && image->PixelFormat() == TPixelFormat::Bgr24; }
bool IsGiven(const TLinearBitmap* image) { return image != nullptr; }

bool BaseImageMissing(TCombineMode mode, const TCombineChoices& images) {
  // Erosion needs only the base, and a weighted mix needs all three images. Other modes report
  // nothing here.
  if (mode == TCombineMode::ErosionDilation) return !IsGiven(images[0]);
  if (mode == TCombineMode::Weighted) return !IsGiven(images[0]) || !IsGiven(images[1]) || !IsGiven(images[2]);
  return false;
}

// Erosion/dilation compares nothing: its elements may be of any size. The weighted mix compares
// all three, since it reads them pixel by pixel.
bool SizesMismatch(TCombineMode mode, const TCombineChoices& images) {
  if (mode == TCombineMode::ErosionDilation) return false;
  const TLinearBitmap* first = nullptr;
  // Given images are compared with the first given one, so none or one given never mismatches.
  for (const TLinearBitmap* image : images) {
    if (!IsGiven(image)) continue;
    if (first == nullptr)
      first = image;
    else if (image->Width() != first->Width() || image->Height() != first->Height())
      return true;
  }
  return false;
}

bool FormatsMismatch(TCombineMode mode, const TCombineChoices& images) {
  switch (mode) {
    case TCombineMode::ErosionDilation:
      // The base must not be Bgr24, and any given element must be Indexed8.
      if (IsColor(images[0])) return true;
      for (size_t k = 1; k < 3; ++k)
        if (IsGiven(images[k]) && images[k]->PixelFormat() != TPixelFormat::Indexed8) return true;
      return false;
    case TCombineMode::Weighted:
      if (IsGiven(images[2]) && images[2]->PixelFormat() != TPixelFormat::Indexed8) return true;
      // Only the pair's equality is checked here. WeightedMix itself rejects formats other than 8
      // or 24 bits.
      return IsGiven(images[0]) && IsGiven(images[1]) && images[0]->PixelFormat() != images[1]->PixelFormat();
    default: break;
  }
  const bool needsEightBit =
      IsColorModelMode(mode) || mode == TCombineMode::MakeMap || mode == TCombineMode::UserTransformation;
  const TLinearBitmap* first = nullptr;
  for (const TLinearBitmap* image : images) {
    if (!IsGiven(image)) continue;
    // Colour models, MakeMap and UserTransformation refuse any Bgr24 input. Every fall-through
    // mode also needs one common format, so Indexed8 with Bgr24 in AND is refused.
    if (needsEightBit && IsColor(image)) return true;
    if (first == nullptr)
      first = image;
    else if (image->PixelFormat() != first->PixelFormat())
      return true;
  }
  return false;
}

}  // namespace

std::string CombineRefusalReasons(TCombineMode mode, const TCombineChoices& images, bool offsetValid) {
  std::string reasons;
  if (BaseImageMissing(mode, images)) reasons += "Base image missing. ";
  if (SizesMismatch(mode, images)) reasons += "Image sizes mismatch. ";
  if (FormatsMismatch(mode, images)) reasons += "Pixel format mismatch. ";
  if (UsesOffset(mode) && !offsetValid) reasons += "Invalid offset. ";
  return reasons;
}

}  // namespace pixtrel
