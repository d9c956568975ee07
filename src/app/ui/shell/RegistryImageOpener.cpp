// The production image opener: the document loads its file through the loader registry.
#include "app/ui/shell/ImageOpener.h"
#include "app/ui/shell/QtText.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

namespace {
class RegistryImageOpener : public TImageOpener {
public:
  TLoadOutcome Load(TImageDocument& document, TLoadQuestions* questions) override { return document.Load(questions); }
  QString LoadFilter() override { return ToQt(BitmapLoaders().GetLoadFilter()); }
};
}  // namespace

std::unique_ptr<TImageOpener> MakeRegistryImageOpener() { return std::make_unique<RegistryImageOpener>(); }

}  // namespace pixtrel
