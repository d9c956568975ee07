/*
 * Keeps one installed gateway in a file-local pointer. Installing swaps it and returns the old
 * one; requiring it raises the unsupported-format error for ext while none is set.
 */
#include "image/BitmapFileGateway.h"

#include "base/Exceptions.h"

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
  if (installed_gateway == nullptr) RaiseUnsupportedFileFormat(ext);
  return *installed_gateway;
}

}  // namespace pixtrel
