/*
 * Runs the map window's commands on a map document and makes new map documents from images.
 * RunMapCommand records an undo step, sends the command either to the Fourier and cosine
 * transforms or to the real-part commands, and drops the step again when the command fails or the
 * user cancels. The real-part commands copy the real part into a matrix, process it and store it
 * back as a real map. MapDocumentFromImage runs the catalogue's map handler for a command and
 * picks the starting range and content by command.
 */
#include "app/document/MapCommands.h"

#include <algorithm>
#include <memory>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "app/operations/handlers/MapTransform.h"
#include "app/operations/handlers/RestorationHandlers.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "maps/FloatMap.h"
#include "maps/Fourier.h"
#include "maps/MapCorrelation.h"
#include "maps/MapOperations.h"
#include "maps/Matrix.h"
#include "maps/filters/MapLines.h"
#include "maps/filters/MapMedian.h"
#include "maps/filters/MapResize.h"
#include "maps/filters/RecursiveFilters.h"
#include "maps/interpolation/WienerDouble.h"
#include "processing/expression/ImageExpressions.h"
#include "processing/restoration/ImageRestoration.h"

namespace pixtrel {

namespace {

using C = TCommandId;

// Prompts are titled with the command's caption without accelerator and trailing dots.
std::string PromptCaption(TCommandId command) { return UndoName(CommandRow(command).caption); }

// The real part of the map, once the user agreed to lose a non-zero imaginary part.
bool TakeRealPart(const TMapDocument& document, TMapCommandUi& ui, TMatrix& real) {
  // A real map goes straight through; otherwise declining the question cancels the command.
  if (!document.Map().IsReal() && !ui.Confirm(kRemoveImaginaryQuestion)) return false;
  real.FromComplex(document.Map(), kPartReal);
  return true;
}

// Stores a processed real part as the map, shown as its real part with the current scale and
// range.
void StoreRealPart(TMapDocument& document, const TFloatMap& real, TMapContent content) {
  // The processed values become the whole map, shown as real part; content None keeps the
  // document's current content.
  TComplexMap map;
  map.Assign(real);
  TMapRepresentation representation = document.Representation();
  representation.part = kPartReal;
  if (content != TMapContent::None) representation.content = content;
  document.TakeMap(map, representation);
}

TMapRepresentation WithRange(TMapRepresentation representation, double min, double max, TMapContent content) {
  representation.SetRange(min, max);
  representation.content = content;
  return representation;
}

// Works on a local map padded for the FFT and never asks anything, so it always reports a change;
// the forward spectrum is shown over 0..0.4, the inverse result linearly over 0..255.
bool FourierTransformBothWays(TMapDocument& document, bool inverse) {
  TComplexMap map = document.Map();
  PadForFourier(map);
  map.FFT2D(true, inverse ? kFourierInverse : kFourierForward);
  TMapRepresentation representation = document.Representation();
  if (inverse) {
    representation = WithRange(representation, 0, 255, TMapContent::Plain);
    representation.scaleMode = kMapScaleLinear;
  } else {
    representation = WithRange(representation, 0, 0.4, TMapContent::FourierSpectrum);
  }
  document.TakeMap(map, representation);
  return true;
}

// The cosine transform works on the real part; losing an imaginary part is asked first, as
// for the filters.
bool CosineTransformBothWays(TMapDocument& document, TMapCommandUi& ui, bool inverse) {
  // Unlike the Fourier pair, this one can be cancelled at the imaginary-part question, and its
  // result replaces the map as a real part.
  TMatrix real;
  if (!TakeRealPart(document, ui, real)) return false;
  real.DCTRowsColumns(inverse);
  StoreRealPart(document, real, inverse ? TMapContent::Plain : TMapContent::CosineSpectrum);
  return true;
}

bool ResizeMap(TMatrix& real, TMapCommandUi& ui) {
  int32_t scale = 100;
  if (!ui.AskInteger(PromptCaption(C::Resize), "Scale %:", scale, 0, 10000)) return false;
  // E.g. a 300-wide map at 250% aims at 750: doublings take it to 600 and 1200, and the bilinear
  // step brings it to 750; 5 wide at 50% gives 2.5, rounded half to even to 2.
  const double width = RoundHalfEven(real.Width() * double(scale) / 100);
  const double height = RoundHalfEven(real.Height() * double(scale) / 100);
  // Enlargements double edge-directed first and leave the rest to the bilinear step.
  while (real.Width() > 0 && real.Width() < width) WienerDouble(real, 4);
  // At scale 0 the target is 0x0, raised here to 1x1; the Width() > 0 test above keeps an empty
  // matrix from doubling for ever.
  ResizeBilinear(real, std::max(1, int32_t(width)), std::max(1, int32_t(height)));
  return true;
}

bool SmoothMap(TMatrix& real, TMapCommandUi& ui) {
  double range = 0.8;
  if (!ui.AskFloat(PromptCaption(C::Smooth), "Range:", range, 0.00001, 1e10)) return false;
  Smooth(real, kBothDirections, range);
  return true;
}

bool MedianMap(TMatrix& real, TMapCommandUi& ui) {
  int32_t window = 3;
  if (!ui.AskInteger(PromptCaption(C::MedianFilter), "Window size, X x X", window, 2, 1000)) return false;
  MedianFilter(real, window);
  return true;
}

void CorrelateInPlace(TMatrix& real, const TMatrix& kernel) {
  // The correlation writes into a separate map, which then replaces Real.
  TFloatMap result;
  CorrelateMap(real, kernel, result);
  real.MoveFrom(result);
}

// Kernel 2 at the centre and -1/8 around it: sums to 1, so flat areas stay as they are.
void SharpenMap(TMatrix& real) {
  TMatrix kernel(3, 3);
  kernel.Fill(-0.125);
  kernel.Set(2, 2, 2);
  CorrelateInPlace(real, kernel);
}

bool RepeatMap(TMapDocument& document, TMatrix& real, TMapCommandUi& ui) {
  const TCommandRow& row = CommandRow(C::Repeat);
  TParameterValues values(row.parameters);
  // The parameter dialog gets the document's current view as its picture.
  TLinearBitmap shown = document.View();
  if (!ui.EditParameters(row, shown, values)) return false;
  Tile(real, values.Integer("repeat-horizontally"), values.Integer("repeat-vertically"));
  return true;
}

// "Update with expression...": the formula (asked with the image variant's dialog and history)
// over the real part, "P" reading the part as it was before.
bool UpdateMapWithExpression(TMapDocument& document, TMatrix& real, TMapCommandUi& ui) {
  const TCommandRow& row = CommandRow(C::UpdateWithExpression);
  TParameterValues values(row.parameters);
  TLinearBitmap shown = document.View();
  if (!ui.EditParameters(row, shown, values)) return false;
  TransformMapByExpression(real, values.Text("expression"));
  return true;
}

// "Restoration by deconvolution...": the dialog previews on the real part shown over its own
// range; the iterations it settled on then run on the doubles themselves.
bool RestoreMap(TMatrix& real, TMapCommandUi& ui) {
  const TCommandRow& row = CommandRow(C::RestorationByDeconvolution);
  TParameterValues values(row.parameters);
  double low = 0, high = 0;
  real.MinMax(low, high);
  TLinearBitmap shown;
  real.ToBitmap(shown, kRenderLinear, high, low);
  if (!ui.EditParameters(row, shown, values)) return false;
  RestoreMatrix(real, RestorationSettingsFrom(values), values.Integer("iterations"));
  return true;
}

bool UserFilterMap(TMatrix& real, TMapCommandUi& ui) {
  std::string fileName;
  if (!ui.ChooseMatrixFile(fileName)) return false;
  TMatrix kernel;
  kernel.LoadFromFile(fileName);
  // An empty kernel file raises the invalid bitmap size error before any correlation.
  if (kernel.Empty()) RaiseInvalidBitmapSize();
  CorrelateInPlace(real, kernel);
  return true;
}

// Quarter turns and mirror images through the matrix's own transposition and reversals:
// clockwise = transpose + mirror, anticlockwise = transpose + flip, flip = half turn + mirror.
void TurnMap(TMatrix& real, TCommandId command) {
  // Rotate acts as RotateRight, and any command not listed, which through RunOnRealPart can only
  // be Mirror, just mirrors rows.
  switch (command) {
    case C::Rotate:
    case C::RotateRight:
      real.Transpose();
      real.MirrorRows();
      break;
    case C::RotateLeft:
      real.Transpose();
      real.Reverse();
      real.MirrorRows();
      break;
    case C::Rotate180: real.Reverse(); break;
    case C::Flip:
      real.Reverse();
      real.MirrorRows();
      break;
    default: real.MirrorRows(); break;  // Mirror
  }
}

// The commands on the real part: each returns false when the user cancelled.
bool RunOnRealPart(TMapDocument& document, TCommandId command, TMapCommandUi& ui) {
  TMatrix real;
  if (!TakeRealPart(document, ui, real)) return false;
  // Sharpen and the turns ask nothing, so they always count as done; the map is stored only when
  // the command was not cancelled.
  bool done = true;
  switch (command) {
    case C::Resize: done = ResizeMap(real, ui); break;
    case C::Smooth: done = SmoothMap(real, ui); break;
    case C::MedianFilter: done = MedianMap(real, ui); break;
    case C::Sharpen: SharpenMap(real); break;
    case C::Repeat: done = RepeatMap(document, real, ui); break;
    case C::UserDefinedFilter: done = UserFilterMap(real, ui); break;
    case C::UpdateWithExpression: done = UpdateMapWithExpression(document, real, ui); break;
    case C::RestorationByDeconvolution: done = RestoreMap(real, ui); break;
    default: TurnMap(real, command); break;
  }
  if (done) StoreRealPart(document, real, TMapContent::None);
  return done;
}

// Must list exactly the commands RunOnRealPart handles: any command here without a case of its own
// there falls through to TurnMap and is mirrored.
bool IsRealPartCommand(TCommandId command) {
  switch (command) {
    case C::Resize:
    case C::Smooth:
    case C::MedianFilter:
    case C::Sharpen:
    case C::Repeat:
    case C::UserDefinedFilter:
    case C::UpdateWithExpression:
    case C::RestorationByDeconvolution:
    case C::Rotate:
    case C::RotateLeft:
    case C::RotateRight:
    case C::Rotate180:
    case C::Flip:
    case C::Mirror: return true;
    default: return false;
  }
}

// Transforms go to their own functions; every other command reaching here is one of the real-part
// commands, since RunMapCommand checked IsMapCommand and returned early for grey conversion.
bool RunChangingCommand(TMapDocument& document, TCommandId command, TMapCommandUi& ui) {
  switch (command) {
    case C::FourierTransform: return FourierTransformBothWays(document, false);
    case C::InverseFourierTransform: return FourierTransformBothWays(document, true);
    case C::DiscreteCosineTransform: return CosineTransformBothWays(document, ui, false);
    case C::InverseDiscreteCosineTransform: return CosineTransformBothWays(document, ui, true);
    default: return RunOnRealPart(document, command, ui);
  }
}

}  // namespace

// ConvertToGrayscale counts as a map command though it leaves the map as it is.
bool IsMapCommand(TCommandId command) {
  switch (command) {
    case C::FourierTransform:
    case C::InverseFourierTransform:
    case C::DiscreteCosineTransform:
    case C::InverseDiscreteCosineTransform:
    case C::ConvertToGrayscale: return true;
    default: return IsRealPartCommand(command);
  }
}

TMapCommandResult RunMapCommand(TMapDocument& document, TCommandId command, TMapCommandUi& ui) {
  if (!IsMapCommand(command)) throw Exception(kOperationNotForThisImage);
  TMapCommandResult result;
  // Grey conversion hands back the current view as a new image, with no undo step and no change to
  // the map.
  if (command == C::ConvertToGrayscale) {
    result.image = document.View();
    return result;
  }
  // The step is taken before the command so it holds the map as it was; an exception or a cancel
  // drops it, and only a real change raises the counter.
  document.RecordUndo(UndoName(CommandRow(command).caption));
  try {
    result.changed = RunChangingCommand(document, command, ui);
  } catch (...) {
    document.DropUndo();
    throw;
  }
  if (result.changed)
    document.MarkChanged();
  else
    document.DropUndo();
  return result;
}

std::optional<TMapDocument> MapDocumentFromImage(TCommandId command, const TLinearBitmap& image,
                                                 const std::string& name, TMapCommandUi& ui) {
  const TCommandRow& row = CommandRow(command);
  // Commands without a map handler in the catalogue cannot make a map from an image.
  if (row.mapHandler == nullptr) throw Exception(kOperationNotForThisImage);
  TParameterValues values(row.parameters);
  TMapRepresentation representation;  // the initial one: amplitude, linear
  // Only the statistics map asks a question: its window size, starting from the catalogue's
  // default and bounded by its minimum and maximum; cancelling returns no document.
  if (command == C::StatisticsMap) {
    const TParameterSpec& spec = CommandParameter(command, "window-size");
    int32_t window = static_cast<int32_t>(spec.defaultValue);
    if (!ui.AskInteger(row.promptCaption, spec.label, window, int32_t(spec.minimum), int32_t(spec.maximum)))
      return std::nullopt;
    values.SetNumber("window-size", window);
  }
  const TMapTransformInput input{.image = &image};
  const std::unique_ptr<TBaseFloatMap> made = row.mapHandler(input, values);
  TComplexMap map;
  // The handler's float map is copied into a complex map for the document.
  map.Assign(*made);
  // The starting view by command: a Fourier spectrum over 0..0.4, a cosine spectrum or a
  // floating-point copy over 0..255, the statistics map's imaginary part with automatic range, and
  // any other map with automatic range.
  switch (command) {
    case C::FourierTransform: representation = WithRange(representation, 0, 0.4, TMapContent::FourierSpectrum); break;
    case C::DiscreteCosineTransform:
      representation = WithRange(representation, 0, 255, TMapContent::CosineSpectrum);
      break;
    case C::StatisticsMap:
      representation.part = kPartImaginary;
      representation.SetAutomaticRange();
      representation.content = TMapContent::Plain;
      break;
    case C::ConvertToFloatingPointMap: representation = WithRange(representation, 0, 255, TMapContent::Plain); break;
    default:
      representation.SetAutomaticRange();
      representation.content = TMapContent::Plain;
      break;
  }
  return TMapDocument(std::move(map), representation, name);
}

}  // namespace pixtrel
