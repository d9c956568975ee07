#pragma once
// What loading a document's file found besides the pixels: kept with the document (never in a
// process-wide object) for the questions the window asks after a load and for saving.
#include <memory>
#include <string>

#include "image/LinearBitmap.h"

namespace pixtrel {

struct TLoadFacts {
  // File gamma (0 = the file stated none).
  double gamma = 0;
  // Alpha channel of the file (Indexed8, the image's size), or null.
  std::unique_ptr<TLinearBitmap> alpha;
  // "Source file information: ..." for the image information command; empty when unknown.
  std::string sourceInfo;
};

}  // namespace pixtrel
