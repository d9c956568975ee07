// pixtrel-cli convert IN OUT: loads IN through the loader registry and saves it as OUT, in the
// format that OUT's extension selects. A failed save leaves an existing OUT as it was.
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"

namespace pixtrel::cli {

int ConvertCommand(std::span<const std::string> args) {
  if (args.size() != 2) throw UsageError{"expected an input and an output file name"};
  BitmapLoaders();
  TLinearBitmap bitmap;
  LoadImageFile(args[0], bitmap);
  SaveImageFile(args[1], bitmap);
  return 0;
}

}  // namespace pixtrel::cli
