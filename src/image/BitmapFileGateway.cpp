#include "image/BitmapFileGateway.h"

#include "base/Exceptions.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

namespace {
TBitmapFileGateway* installed_gateway = nullptr;
}

TBitmapFileGateway* SetBitmapFileGateway(TBitmapFileGateway* gateway) noexcept {
  TBitmapFileGateway* previous = installed_gateway;
  installed_gateway = gateway;
  return previous;
}

TBitmapFileGateway& RequireBitmapFileGateway(const std::string& ext) {
  // The registry installs its gateway when first used, so a file or stream operation before any
  // other use of the registry still finds the loaders; a gateway removed later stays removed.
  if (installed_gateway == nullptr) BitmapLoaders();
  if (installed_gateway == nullptr) throw EUnsupportedFileFormat("Unsupported file format: " + ext);
  return *installed_gateway;
}

}  // namespace pixtrel
