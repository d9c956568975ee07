// pixtrel-cli apply NAME [PARAM=VALUE ...] [--select X,Y,W,H] [--feather N] IN OUT: loads IN,
// runs the operation through the same dispatcher the shell uses (rectangle selection and
// feather as the shell would limit it), and saves OUT. A failure leaves OUT as it was.
#include <unistd.h>

#include <cstdio>

#include "app/operations/BitmapDocument.h"
#include "app/operations/ImageDispatcher.h"
#include "app/operations/OperationCatalogue.h"
#include "base/Exceptions.h"
#include "cli/ApplyArguments.h"
#include "cli/Commands.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "image/ProgressUpdate.h"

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
      std::fprintf(stderr, "\r[%-40.*s] %3d%%", filled, "########################################",
                   progress);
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

// Image windows hold Indexed8 or Bgr24 images; a 32-bit image is shown as 24-bit.
TLinearBitmap LoadImage(const std::string& fileName) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(fileName);
  if (image.PixelFormat() == TPixelFormat::Bgrx32) image.ConvertTo(TPixelFormat::Bgr24);
  if (image.PixelFormat() != TPixelFormat::Indexed8 && image.PixelFormat() != TPixelFormat::Bgr24)
    throw ELinearBitmap("Unsupported pixel format");
  return image;
}

}  // namespace

int ApplyCommand(std::span<const std::string> args) {
  const TApplyArguments arguments = ParseApplyArguments(args);
  const TCommandRow& row = FindOperation(arguments);
  TBitmapDocument document(LoadImage(arguments.input));
  if (arguments.selection) document.SetSelection(*arguments.selection);
  TCommandLineUi ui(arguments);
  TImageDispatcher dispatcher(document, ui);

  TTerminalProgress bar;
  TProgressReceiver* previous = isatty(STDERR_FILENO) ? SetProgressReceiver(&bar) : nullptr;
  try {
    dispatcher.Run(row.id);
  } catch (...) {
    if (isatty(STDERR_FILENO)) SetProgressReceiver(previous);
    throw;
  }
  if (isatty(STDERR_FILENO)) SetProgressReceiver(previous);
  document.Image().SaveToFile(arguments.output);
  return 0;
}

}  // namespace pixtrel::cli
