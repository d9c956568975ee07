// The production image opener: files are read through the loader registry into a linear
// bitmap; a 32-bit image becomes 24-bit, as a document window shows it.
#include "app/ui/ImageOpener.h"
#include "app/ui/QtText.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

namespace {
class RegistryImageOpener : public TImageOpener {
public:
  TLinearBitmap Open(const QString& path) override {
    BitmapLoaders();  // connects the bitmap's file functions to the registry
    TLinearBitmap bitmap;
    bitmap.LoadFromFile(FromQt(path));
    if (bitmap.PixelFormat() == TPixelFormat::Bgrx32) bitmap.ConvertTo(TPixelFormat::Bgr24);
    return bitmap;
  }
  QString LoadFilter() override { return ToQt(BitmapLoaders().GetLoadFilter()); }
};
}  // namespace

std::unique_ptr<TImageOpener> MakeRegistryImageOpener() { return std::make_unique<RegistryImageOpener>(); }

}  // namespace pixtrel
