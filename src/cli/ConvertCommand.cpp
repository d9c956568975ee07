// pixtrel-cli convert IN OUT: converts between image files and map files (MAP, MAT, TXT, CSV),
// in the formats the extensions select. Images become maps by the maps' grey rule; maps become
// 8-bit grey images over their own range. A failed save leaves an existing OUT as it was.
// "--options TEXT" hands TEXT to a plug-in format's library ("compression=deflate",
// "quality=90", "lossless").
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "formats/SaveAfterLoad.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "maps/MapOperations.h"
#include "plugins/ImageDLLLoader.h"

namespace pixtrel::cli {

int ConvertCommand(std::span<const std::string> args) {
  std::string pluginOptions;
  if (!args.empty() && args[0] == "--options") {
    if (args.size() < 2) throw UsageError{"--options needs a text"};
    pluginOptions = args[1];
    args = args.subspan(2);
  }
  if (args.size() != 2) throw UsageError{"expected an input and an output file name"};
  BitmapLoaders();
  const std::string& in = args[0];
  const std::string& out = args[1];
  if (IsMapFileName(in)) {
    TComplexMap map;
    LoadMapFile(in, map);
    if (IsMapFileName(out)) {
      SaveMapFile(out, map);
      return 0;
    }
    TLinearBitmap bitmap;
    MapToImage(map, bitmap);
    SaveImageFile(out, bitmap);
    return 0;
  }
  TLinearBitmap bitmap;
  const TLoadFindings found = LoadImageFile(in, bitmap);
  if (IsMapFileName(out)) {
    TFloatMap map;
    ImageToMap(bitmap, map);
    SaveMapFile(out, map);
    return 0;
  }
  TSaveOptions saveOptions = SaveOptionsAfterLoad(found, bitmap);
  saveOptions.Put(TPluginFormatOptions{pluginOptions});
  SaveImageFile(out, bitmap, saveOptions);
  return 0;
}

}  // namespace pixtrel::cli
