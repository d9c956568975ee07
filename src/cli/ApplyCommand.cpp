// pixtrel-cli apply NAME [PARAM=VALUE ...] [--select X,Y,W,H] [--feather N] IN OUT: loads IN,
// runs the operation through the same dispatcher the shell uses (rectangle selection and
// feather as the shell would limit it), and saves OUT. A transform to a map takes an image (or a
// map file, for the inverse transforms) and saves the map in the format OUT's extension selects.
// A failure leaves OUT as it was.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "base/Exceptions.h"
#include "cli/ApplyArguments.h"
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "formats/SaveAfterLoad.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"

namespace pixtrel::cli {

namespace {

// Answers the dispatcher's questions from the command line.
class TCommandLineUi : public TOperationUi {
public:
  explicit TCommandLineUi(const TApplyArguments& arguments) : arguments_(arguments) {}
  bool EditParameters(const TCommandRow&, TLinearBitmap&, TParameterValues& values) override {
    for (const auto& [name, text] : arguments_.parameters) values.Set(name, text);
    return true;
  }
  bool AskFeather(int32_t& feather) override {
    feather = arguments_.feather;
    return true;
  }

private:
  const TApplyArguments& arguments_;
};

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

const TCommandRow& FindOperation(const TApplyArguments& arguments) {
  const TCommandRow* row = FindCommandByCliName(arguments.operation);
  if (row == nullptr) throw UsageError{"unknown operation \"" + arguments.operation + "\" (see pixtrel-cli ops)"};
  TParameterValues check(row->parameters);
  try {
    for (const auto& [name, text] : arguments.parameters) check.Set(name, text);
  } catch (const Exception& e) {
    throw UsageError{e.Message()};
  }
  return *row;
}

// Image windows hold Indexed8 or Bgr24 images; a 32-bit image is shown as 24-bit. Found (when
// not null) receives what the load found.
TLinearBitmap LoadImage(const std::string& fileName, TLoadFindings* found = nullptr) {
  TLinearBitmap image;
  TLoadFindings loaded = LoadImageFile(fileName, image);
  if (found != nullptr) *found = std::move(loaded);
  if (image.PixelFormat() == TPixelFormat::Bgrx32) image.ConvertTo(TPixelFormat::Bgr24);
  if (image.PixelFormat() != TPixelFormat::Indexed8 && image.PixelFormat() != TPixelFormat::Bgr24)
    RaiseUnsupportedPixelFormat();
  return image;
}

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
  for (const auto& [name, text] : arguments.parameters) values.Set(name, text);
  TMapTransformInput input;
  std::unique_ptr<TBaseFloatMap> map;
  TLinearBitmap image;
  if (IsMapFileName(arguments.input)) {
    map = LoadMap(row, arguments.input);
    input.map = map.get();
  } else {
    image = LoadImage(arguments.input);
    input.image = &image;
  }
  SaveMapFile(arguments.output, *row.mapHandler(input, values));
}

// Runs an image operation through the shell's dispatcher and saves the image.
void ApplyImageOperation(const TCommandRow& row, const TApplyArguments& arguments) {
  // Nobody can undo in a one-shot process: no undo step is recorded (a copy of the whole image
  // each time). Limiting to the selection keeps a copy of its own where it needs one.
  TLoadFindings found;
  TBitmapDocument document(LoadImage(arguments.input, &found), 0);
  if (arguments.selection) {
    // A selection partly outside is clipped by the operation; one wholly outside selects nothing.
    const TSelectionRect& selection = *arguments.selection;
    if (selection.left >= document.Image().Width() || selection.top >= document.Image().Height())
      throw UsageError{"The selection lies outside the image"};
    document.SetSelection(selection);
  }
  TCommandLineUi ui(arguments);
  TImageDispatcher dispatcher(document, ui);
  dispatcher.Run(row.id);
  SaveImageFile(arguments.output, document.Image(), SaveOptionsAfterLoad(found, document.Image()));
}

}  // namespace

int ApplyCommand(std::span<const std::string> args) {
  const TApplyArguments arguments = ParseApplyArguments(args);
  const TCommandRow& row = FindOperation(arguments);
  TTerminalProgress bar;
  const bool showProgress = isatty(STDERR_FILENO);
  TProgressReceiver* previous = showProgress ? SetProgressReceiver(&bar) : nullptr;
  try {
    if (row.route == TCommandRoute::MapTransform)
      ApplyMapTransform(row, arguments);
    else
      ApplyImageOperation(row, arguments);
  } catch (...) {
    if (showProgress) SetProgressReceiver(previous);
    throw;
  }
  if (showProgress) SetProgressReceiver(previous);
  return 0;
}

}  // namespace pixtrel::cli
