// pixtrel-cli info FILE: prints "WIDTHxHEIGHT FORMAT" of an image file, e.g. "640x480 Bgr24".
#include <iostream>

#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"

namespace pixtrel::cli {

namespace {

const char* PixelFormatName(TPixelFormat format) {
  switch (format) {
    case TPixelFormat::Indexed8: return "Indexed8";
    case TPixelFormat::Gray16: return "Gray16";
    case TPixelFormat::Bgr24: return "Bgr24";
    case TPixelFormat::Bgrx32: return "Bgrx32";
    default: return "NoFormat";
  }
}

}  // namespace

int InfoCommand(std::span<const std::string> args) {
  if (args.size() != 1) throw UsageError{"expected one file name"};
  BitmapLoaders();
  TLinearBitmap bitmap;
  LoadImageFile(args[0], bitmap);
  std::cout << bitmap.Width() << "x" << bitmap.Height() << " " << PixelFormatName(bitmap.PixelFormat()) << "\n";
  return 0;
}

}  // namespace pixtrel::cli
