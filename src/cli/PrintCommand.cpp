// pixtrel-cli print IN OUT.pdf [NAME=VALUE ...]: prints IN to a one-page PDF as the "Print" dialog
// would place it on a page of the given size and resolution. The PDF stands in for a printer with
// no unprintable margin, so the printable area is the whole page.
#include <algorithm>

#include "app/print/PdfPage.h"
#include "app/print/PrintLayout.h"
#include "base/Arithmetic.h"
#include "base/TextFormat.h"
#include "cli/ApplyArguments.h"
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "image/LoaderRegistry.h"

namespace pixtrel::cli {

namespace {

// The defaults give an A4 page at 300 dpi, scale 100, centred, one copy; imageResolution stays 0
// unless a positive value is given.
struct TPrintArguments {
  double widthInches = 8.27, heightInches = 11.69;  // A4
  double dpi = 300;
  double imageResolution = 0;
  std::string scale = "100";
  std::string align = "center";
  int32_t copies = 1;
};

double ParsePositive(std::string_view text, const char* what) {
  double value = 0;
  // !(value > 0) also rejects NaN; zero, negatives and anything above 1e6 throw, e.g. "0" or
  // "1e7".
  if (!TryStrToFloat(text, value) || !(value > 0) || value > 1e6)
    throw UsageError{std::string("invalid ") + what + ": " + std::string(text)};
  return value;
}

void ParseOption(const std::string& word, TPrintArguments& args) {
  // Splits at the first '=', so a value may itself hold '='; a later option overrides an earlier
  // one of the same name.
  const size_t equals = word.find('=');
  if (equals == std::string::npos) throw UsageError{"expected NAME=VALUE: " + word};
  const std::string name = word.substr(0, equals), value = word.substr(equals + 1);
  if (name == "scale")
    args.scale = value;
  else if (name == "align")
    args.align = value;
  else if (name == "dpi")
    args.dpi = ParsePositive(value, "dpi");
  else if (name == "resolution")
    args.imageResolution = value == "0" ? 0 : ParsePositive(value, "resolution");
  else if (name == "copies")
    args.copies = ParseInteger(value, "copies");
  else if (name == "paper" && value == "a4")
    args.widthInches = 8.27, args.heightInches = 11.69;
  else if (name == "paper" && value == "letter")
    args.widthInches = 8.5, args.heightInches = 11;
  else
    throw UsageError{"unknown option: " + word};
  // Only copies= changes copies, so this check can fail only on that option, with its own value in
  // the message.
  if (args.copies < kMinCopies || args.copies > kMaxCopies) throw UsageError{"invalid copies: " + value};
}

TPrinterMetrics PdfPrinter(const TPrintArguments& args) {
  TPrinterMetrics printer;
  printer.dpiX = printer.dpiY = args.dpi;
  // Page and printable area are equal, in device pixels: A4 at 300 dpi gives 2481 by 3507.
  printer.pageWidth = printer.printableWidth = RoundToInt64(args.widthInches * args.dpi);
  printer.pageHeight = printer.printableHeight = RoundToInt64(args.heightInches * args.dpi);
  return printer;
}

// "center", or edges joined by commas ("left,top").
void ApplyAlign(const std::string& text, const TPrinterMetrics& printer, TPrintPlacement& placement,
                TPrintedSize printed) {
  // "center" leaves the placement as the scaling left it.
  if (text == "center") return;
  size_t start = 0;
  // The <= lets the segment after the last comma run: for "left,top" the comma at 4 gives "left";
  // then find fails, min turns npos into 8, "top" is read, and start becomes 9, which ends the
  // loop. An empty text or a trailing comma yields an empty edge and throws.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string edge = text.substr(start, comma - start);
    if (edge == "left")
      AlignOnPage(printer, placement, printed, TPrintAlign::Left);
    else if (edge == "right")
      AlignOnPage(printer, placement, printed, TPrintAlign::Right);
    else if (edge == "top")
      AlignOnPage(printer, placement, printed, TPrintAlign::Top);
    else if (edge == "bottom")
      AlignOnPage(printer, placement, printed, TPrintAlign::Bottom);
    else
      throw UsageError{"invalid align (center, left, right, top, bottom): " + text};
    start = comma + 1;
  }
}

}  // namespace

int PrintCommand(std::span<const std::string> args) {
  if (args.size() < 2) throw UsageError{"expected IN OUT.pdf [NAME=VALUE ...]"};
  TPrintArguments options;
  // Options are parsed and the page computed before the image is loaded, so a malformed option
  // fails before any file is read; scale is checked only after the load.
  for (size_t i = 2; i < args.size(); ++i) ParseOption(args[i], options);
  const TPrinterMetrics printer = PdfPrinter(options);
  BitmapLoaders();
  TLinearBitmap image;
  LoadImageFile(args[0], image);

  TPrintPlacement placement;
  placement.imageResolution = options.imageResolution;
  if (options.scale == "fit")
    FitToPage(printer, placement, image.Width(), image.Height());
  else
    SetPrintScale(printer, placement, ParsePositive(options.scale, "scale"), image.Width(), image.Height());
  // Aligning needs the printed size from the finished scale, so it must follow FitToPage or
  // SetPrintScale.
  ApplyAlign(options.align, printer, placement, PrintedSize(printer, placement, image.Width(), image.Height()));
  SavePdfPage(args[1], image, printer, placement, options.copies);
  return 0;
}

}  // namespace pixtrel::cli
