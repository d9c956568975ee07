// pixtrel-cli apply NAME [PARAM=VALUE ...] [+ NAME ...] [--steps FILE] [--select X,Y,W,H]
// [--feather N] IN OUT: loads IN, runs the operations in order on the one image through the same
// dispatcher the shell uses (rectangle selection and feather as the shell would limit it), and
// saves OUT. A transform to a map (alone, not in a chain) takes an image (or a map file, for the
// inverse transforms) and saves the map in the format OUT's extension selects. A failure leaves
// OUT as it was.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "base/Exceptions.h"
#include "cli/ApplyArguments.h"
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "cli/OperationChain.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"

namespace pixtrel::cli {

namespace {

// A bar on stderr while the operation reports progress; installed only for a terminal.
class TTerminalProgress : public TProgressReceiver {
public:
  void ProgressUpdate(int32_t progress) override {
    if (progress < 0) {
      std::fprintf(stderr, "\rstep %d   ", -progress);
    } else {
      const int32_t filled = progress >= 100 ? 40 : progress * 40 / 100;
      std::fprintf(stderr, "\r[%-40.*s] %3d%%", filled, "########################################", progress);
    }
    if (progress >= 100) std::fputc('\n', stderr);
    std::fflush(stderr);
  }
};

// The inverse cosine transform works on real maps; every other map is read as complex.
std::unique_ptr<TBaseFloatMap> LoadMap(const TCommandRow& row, const std::string& fileName) {
  std::unique_ptr<TBaseFloatMap> map;
  if (row.rule == TEnableRule::MapHoldingCosine)
    map = std::make_unique<TFloatMap>();
  else
    map = std::make_unique<TComplexMap>();
  LoadMapFile(fileName, *map);
  return map;
}

// Runs a transform to a map with the parameters of the command line and saves the new map.
void ApplyMapTransform(const TCommandRow& row, const TApplyArguments& arguments) {
  if (row.mapHandler == nullptr) throw Exception(std::string(kNotAvailableYet));
  TParameterValues values(row.parameters);
  for (const auto& [name, text] : arguments.steps.front().parameters) values.Set(name, text);
  TMapTransformInput input;
  std::unique_ptr<TBaseFloatMap> map;
  TLinearBitmap image;
  if (IsMapFileName(arguments.input)) {
    map = LoadMap(row, arguments.input);
    input.map = map.get();
  } else {
    image = LoadWindowImage(arguments.input);
    input.image = &image;
  }
  SaveMapFile(arguments.output, *row.mapHandler(input, values));
}

}  // namespace

int ApplyCommand(std::span<const std::string> args) {
  const TApplyArguments arguments = ParseApplyArguments(args);
  const std::vector<const TCommandRow*> rows = FindOperations(arguments.steps);
  TTerminalProgress bar;
  const bool showProgress = isatty(STDERR_FILENO);
  TProgressReceiver* previous = showProgress ? SetProgressReceiver(&bar) : nullptr;
  try {
    if (rows.front()->route == TCommandRoute::MapTransform)
      ApplyMapTransform(*rows.front(), arguments);
    else
      ApplyStepsToFile(arguments.steps, rows, arguments.options, arguments.input, arguments.output);
  } catch (...) {
    if (showProgress) SetProgressReceiver(previous);
    throw;
  }
  if (showProgress) SetProgressReceiver(previous);
  return 0;
}

}  // namespace pixtrel::cli
