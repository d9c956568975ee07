// pixtrel-cli split MODEL IN OUT_PREFIX: the three 8-bit planes of a 24-bit image in one colour
// model, each written as OUT_PREFIX-NAME.png with the plane's palette (NAME is the plane's short
// name, "R", "Cb", ...; for the principal components, whose names are their variance shares,
// 1, 2 and 3). Each written file is printed with its plane's name.
#include <iostream>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/color/SplitColorModels.h"

namespace pixtrel::cli {

namespace {

std::string ModelList() {
  std::string list;
  for (int32_t i = 0; i < kSplitModelCount; ++i)
    list += std::string(i ? ", " : "") + HyphenatedName(SplitModelName(static_cast<TSplitModel>(i)));
  return list;
}

}  // namespace

int SplitCommand(std::span<const std::string> args) {
  if (args.size() != 3) throw UsageError{"expected a colour model, an input file and an output prefix"};
  TSplitModel model;
  if (!FindSplitModel(args[0], model))
    throw UsageError{"unknown colour model \"" + args[0] + "\" (" + ModelList() + ")"};
  BitmapLoaders();
  TLinearBitmap image;
  LoadImageFile(args[1], image);
  if (image.PixelFormat() != TPixelFormat::Bgr24) throw Exception(args[1] + ": not a 24-bit colour image");
  const TSplitPlanes split = SplitColorPlanes(image, model, false);
  for (size_t k = 0; k < 3; ++k) {
    const std::string suffix = model == TSplitModel::PCA ? std::to_string(k + 1) : split.names[k];
    const std::string path = args[2] + "-" + suffix + ".png";
    SaveImageFile(path, split.planes[k]);
    std::cout << path << ": " << split.names[k] << "\n";
  }
  return 0;
}

}  // namespace pixtrel::cli
