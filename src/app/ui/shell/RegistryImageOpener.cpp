// The production image opener: the document loads its file through the loader registry.
#include "app/ui/shell/ImageOpener.h"
#include "app/ui/shell/QtText.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

namespace {
class RegistryImageOpener : public TImageOpener {
public:
  TLoadOutcome Load(TImageDocument& document) override {
    BitmapLoaders();  // connects the bitmap's file functions to the registry
    return document.Load();
  }
  QString LoadFilter() override { return ToQt(BitmapLoaders().GetLoadFilter()); }
};
}  // namespace

std::unique_ptr<TImageOpener> MakeRegistryImageOpener() { return std::make_unique<RegistryImageOpener>(); }

}  // namespace pixtrel
