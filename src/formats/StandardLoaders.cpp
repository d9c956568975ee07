// The built-in loaders, registered in their fixed order: when two loaders claim the same
// extension, the one registered first wins. Each format module adds its one call at its
// numbered place below (keep the blank lines: they let modules be added independently).
#include "formats/PluginFormatLoader.h"
#include "formats/bmp/BMPLoader.h"
#include "formats/cr2/CR2Loader.h"
#include "formats/gif/GIFLoader.h"
#include "formats/hips/HIPSLoader.h"
#include "formats/ico/ICOLoader.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/metafile/WMFLoader.h"
#include "formats/pcx/PCXLoader.h"
#include "formats/png/PNGLoader.h"
#include "formats/raw/RAWLoader.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

void RegisterStandardLoaders(TBitmapLoaders& registry) {
  // 1. plug-in libraries (TImageDLLLoader)
  registry.Add(PluginFormatLoader());

  // 2. JPEG
  registry.Add(JPEGLoader());

  // 3. CR2
  registry.Add(CR2Loader());

  // 4. raw pixel data
  registry.Add(RawLoader());

  // 5. PNG and MNG
  registry.Add(PNGLoader());

  // 6. ICO and CUR
  registry.Add(ICOLoader());

  // 7. HIPS
  registry.Add(HIPSLoader());

  // 8. WMF and EMF
  registry.Add(WMFLoader());

  // 9. GIF
  registry.Add(GIFLoader());

  // 10. BMP
  registry.Add(BMPLoader());

  // 11. PCX
  registry.Add(PCXLoader());
}

}  // namespace pixtrel
