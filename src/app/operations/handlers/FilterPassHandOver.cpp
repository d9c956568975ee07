/*
 * Splits a list of filter passes. Every pass but the last is applied to the image at once. The
 * last is saved to a temporary file, and that file's name and channel go into the values for the
 * user-defined filter command.
 */
#include "app/operations/handlers/FilterPassHandOver.h"

#include <unistd.h>

#include <memory>

#include "app/operations/catalogue/ParameterValues.h"
#include "base/Exceptions.h"
#include "base/TemporaryStorage.h"
#include "processing/filters/FilterSpecFile.h"

namespace pixtrel {

void HandOverFilterPasses(const std::vector<TFilterPass>& passes, TLinearBitmap& image, TParameterValues& values) {
  if (passes.empty()) throw Exception("No filter to apply");
  for (size_t i = 0; i + 1 < passes.size(); ++i) ApplyFilterSpec(passes[i].Spec, image, nullptr, passes[i].Channel);
  // Main thread only, like every dialog.
  static std::unique_ptr<TNamedTemporaryFileGuard> handOverFile;
  // Resetting first drops the previous hand-over file before a new one is made, so at most one is
  // held.
  handOverFile.reset();
  handOverFile = std::make_unique<TNamedTemporaryFileGuard>(CreateNamedTemporaryFile("fir"));
  ::close(handOverFile->TakeHandle());
  SaveFilterSpec(handOverFile->Name(), passes.back().Spec);
  values.SetText("file", handOverFile->Name());
  values.SetNumber("color-plane", passes.back().Channel);
}

}  // namespace pixtrel
