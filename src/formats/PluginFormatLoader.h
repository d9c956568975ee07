#pragma once
// The loader that stands for every image-format plug-in library (TImageDLLLoader). The plug-in
// host sits above the formats (it converts the colour spaces libraries decode to), so the
// registry reaches its loader through this declaration; it is defined in
// src/plugins/ImageDLLLoader.cpp.
#include "image/BitmapLoader.h"

namespace pixtrel {

TBitmapLoader& PluginFormatLoader();

}  // namespace pixtrel
