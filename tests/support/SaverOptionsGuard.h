#pragma once
// The PNG, JPEG and icon savers keep their options in process-wide loader objects: a test that
// changes them holds this guard, which puts them back as they were.
#include <cstdint>

#include "formats/ico/ICOLoader.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/png/PNGLoader.h"
#include "image/LoaderRegistry.h"

namespace pixtrel::testing {

class TSaverOptionsGuard {
public:
  TSaverOptionsGuard() { BitmapLoaders(); }
  ~TSaverOptionsGuard() {
    PNGLoader().ResetPNGOptions();
    PNGLoader().FilterMode = pngFilter_;
    PNGLoader().LossyTolerance = pngTolerance_;
    JPEGLoader().Quality = jpegQuality_;
    JPEGLoader().TargetSize = jpegTarget_;
    ICOLoader().TransparentColor = icoColor_;
    ICOLoader().HotSpotX = icoX_;
    ICOLoader().HotSpotY = icoY_;
  }
  TSaverOptionsGuard(const TSaverOptionsGuard&) = delete;
  TSaverOptionsGuard& operator=(const TSaverOptionsGuard&) = delete;

private:
  int32_t pngFilter_ = PNGLoader().FilterMode;
  int32_t pngTolerance_ = PNGLoader().LossyTolerance;
  int32_t jpegQuality_ = JPEGLoader().Quality;
  int64_t jpegTarget_ = JPEGLoader().TargetSize;
  TColor icoColor_ = ICOLoader().TransparentColor;
  int32_t icoX_ = ICOLoader().HotSpotX;
  int32_t icoY_ = ICOLoader().HotSpotY;
};

}  // namespace pixtrel::testing
