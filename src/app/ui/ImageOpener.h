#pragma once
// How the shell reads an image file and learns which files it can read. The main window gets
// one at construction; production uses the loader registry, tests may pass their own.
#include <QString>
#include <memory>

#include "image/LinearBitmap.h"

namespace pixtrel {

class TImageOpener {
public:
  virtual ~TImageOpener() = default;
  // Reads the file into an image a document window can hold (Indexed8 or Bgr24); raises the
  // loader's exception on failure.
  virtual TLinearBitmap Open(const QString& path) = 0;
  // The registry's combined load filter (see TBitmapLoaders::GetLoadFilter).
  virtual QString LoadFilter() = 0;
};

// The opener backed by the loader registry.
std::unique_ptr<TImageOpener> MakeRegistryImageOpener();

}  // namespace pixtrel
