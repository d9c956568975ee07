/*
 * Resolves command-line steps to catalogue rows and runs them on one image through the
 * application's dispatcher, with a command-line UI that answers its questions from the step and
 * the chain options. FindOperations checks every step before any image is loaded. Its rows then
 * go, index for index with the steps, to RunImageSteps or ApplyStepsToFile. Each step gets a fresh
 * document that takes over the image and hands it back, and a 32-bit result is narrowed to 24-bit
 * before the next step.
 */
#include "cli/OperationChain.h"

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "base/Exceptions.h"
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "formats/SaveAfterLoad.h"
#include "formats/jpeg/JPEGLoader.h"

namespace pixtrel::cli {

namespace {

// Answers the dispatcher's questions from the command line.
class TCommandLineUi : public TOperationUi {
public:
  // Holds references only, so it must live no longer than the RunImageStep call that makes it.
  TCommandLineUi(const TApplyStep& step, const TChainOptions& options) : step_(step), options_(options) {}
  bool EditParameters(const TCommandRow&, TLinearBitmap&, TParameterValues& values) override {
    // Every NAME=VALUE of the step is set by name, already checked by FindOperation; the row and
    // the image are not consulted, and the answer is always yes.
    for (const auto& [name, text] : step_.parameters) values.Set(name, text);
    return true;
  }
  bool AskFeather(int32_t& feather) override {
    feather = options_.feather;
    return true;
  }

private:
  const TApplyStep& step_;
  const TChainOptions& options_;
};

const TCommandRow& FindOperation(const TApplyStep& step) {
  const TCommandRow* row = FindCommandByCliName(step.operation);
  if (row == nullptr) throw UsageError{"unknown operation \"" + step.operation + "\" (see pixtrel-cli ops)"};
  // A scratch set of values built from the row's specs checks names and ranges up front, so a bad
  // parameter fails before any file is read and is reported as a usage error.
  TParameterValues check(row->parameters);
  try {
    for (const auto& [name, text] : step.parameters) check.Set(name, text);
  } catch (const Exception& e) {
    throw UsageError{e.Message()};
  }
  return *row;
}

void RunImageStep(const TApplyStep& step, const TCommandRow& row, const TChainOptions& options, TLinearBitmap& image) {
  // Nobody can undo in a one-shot process: no undo step is recorded (a copy of the whole image
  // each time). Limiting to the selection keeps a copy of its own where it needs one.
  TBitmapDocument document(std::move(image), 0);
  if (options.selection) {
    // A selection partly outside is clipped by the operation; one wholly outside selects nothing.
    const TSelectionRect& selection = *options.selection;
    // Only the near edges are tested: in a 100-pixel-wide image left=99 passes and is clipped,
    // while left=100 throws.
    if (selection.left >= document.Image().Width() || selection.top >= document.Image().Height())
      throw UsageError{"The selection lies outside the image"};
    document.SetSelection(selection);
  }
  TCommandLineUi ui(step, options);
  TImageDispatcher dispatcher(document, ui);
  dispatcher.Run(row.id);
  image = std::move(document.Image());
}

}  // namespace

std::vector<const TCommandRow*> FindOperations(const std::vector<TApplyStep>& steps) {
  std::vector<const TCommandRow*> rows;
  for (const TApplyStep& step : steps) {
    rows.push_back(&FindOperation(step));
    // A map transform is accepted only as the sole step; with two or more steps it throws wherever
    // it stands in the chain.
    if (rows.back()->route == TCommandRoute::MapTransform && steps.size() > 1)
      throw UsageError{"\"" + step.operation + "\" makes a map: it cannot be part of a chain"};
  }
  return rows;
}

TLinearBitmap LoadWindowImage(const std::string& fileName, TLoadFindings* found) {
  TLinearBitmap image;
  TLoadFindings loaded = LoadImageFile(fileName, image);
  if (found != nullptr) *found = std::move(loaded);
  if (image.PixelFormat() == TPixelFormat::Bgrx32) image.ConvertTo(TPixelFormat::Bgr24);
  if (image.PixelFormat() != TPixelFormat::Indexed8 && image.PixelFormat() != TPixelFormat::Bgr24)
    RaiseUnsupportedPixelFormat();
  return image;
}

void RunImageSteps(const std::vector<TApplyStep>& steps, const std::vector<const TCommandRow*>& rows,
                   const TChainOptions& options, TLinearBitmap& image) {
  for (size_t i = 0; i < steps.size(); ++i) {
    // What a save and a new load would make of a 32-bit result before the next step.
    if (i > 0 && image.PixelFormat() == TPixelFormat::Bgrx32) image.ConvertTo(TPixelFormat::Bgr24);
    RunImageStep(steps[i], *rows[i], options, image);
  }
}

void ApplyStepsToFile(const std::vector<TApplyStep>& steps, const std::vector<const TCommandRow*>& rows,
                      const TChainOptions& options, const std::string& input, const std::string& output) {
  TLoadFindings found;
  TLinearBitmap image = LoadWindowImage(input, &found);
  RunImageSteps(steps, rows, options, image);
  TSaveOptions saveOptions = SaveOptionsAfterLoad(found, image);
  // A positive jpegQuality overrides the quality found on load, or adds JPEG options carrying it;
  // 0 keeps what the load found.
  if (options.jpegQuality > 0) {
    if (auto* jpeg = saveOptions.Find<TJPEGSaveOptions>())
      jpeg->Quality = options.jpegQuality;
    else
      saveOptions.Put(TJPEGSaveOptions{.Quality = options.jpegQuality});
  }
  SaveImageFile(output, image, saveOptions);
}

}  // namespace pixtrel::cli
