// pixtrel-cli characterize [font=NAME] [size=PIXELS] [columns=N] [charset=TEXT] IN OUT.txt: the
// image as lines of text whose characters, drawn in the font, reproduce its brightness. A
// colour image is first converted to grey; with columns=N it is scaled so that the text is about
// N characters wide.
#include <vector>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/characterize/Characterize.h"
#include "streams/TextFile.h"

namespace pixtrel::cli {

namespace {

// Upper bound for columns=N.
constexpr int64_t kMaxColumns = 10000;

struct TCharacterizeArguments {
  TTextFont font{.family = "monospace", .pixelSize = 12};
  int32_t columns = 0;
  std::u32string set = DefaultCharacterSet();
  std::string input, output;
};

// Parses the text as a whole number. A failed parse or a value out of range raises UsageError
// naming the limits; for example, size=300 reports "between 4 and 200".
int64_t WholeNumber(const std::string& name, std::string_view text, int64_t minimum, int64_t maximum) {
  int64_t value = 0;
  if (!TryStrToInt(text, value) || value < minimum || value > maximum)
    throw UsageError{name + " must be a whole number between " + IntToStr(minimum) + " and " + IntToStr(maximum)};
  return value;
}

TCharacterizeArguments ParseArguments(std::span<const std::string> args) {
  TCharacterizeArguments parsed;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    // The word is split at its first "=". A word without "=", or with a name not listed below,
    // counts as a file name. A repeated option keeps its last value.
    const size_t equals = arg.find('=');
    const std::string name = equals == std::string::npos ? std::string() : arg.substr(0, equals);
    const std::string_view value =
        equals == std::string::npos ? std::string_view() : std::string_view(arg).substr(equals + 1);
    if (name == "font")
      parsed.font.family = std::string(value);
    else if (name == "size")
      parsed.font.pixelSize = static_cast<double>(WholeNumber(name, value, 4, 200));
    else if (name == "columns")
      parsed.columns = static_cast<int32_t>(WholeNumber(name, value, 1, kMaxColumns));
    else if (name == "charset")
      parsed.set = CharacterSetFromText(value);
    else if (name == "bold")
      parsed.font.weight = WholeNumber(name, value, 0, 1) ? 700 : 400;
    else
      files.push_back(arg);
  }
  // Exactly two file words are required: the input, then the output.
  if (files.size() != 2) throw UsageError{"expected an input image and an output text file"};
  parsed.input = files[0];
  parsed.output = files[1];
  return parsed;
}

}  // namespace

int CharacterizeCommand(std::span<const std::string> args) {
  const TCharacterizeArguments parsed = ParseArguments(args);
  BitmapLoaders();
  TLinearBitmap image;
  LoadImageFile(parsed.input, image);
  // The image is converted unless it is already 8-bit indexed grey.
  if (image.PixelFormat() != TPixelFormat::Indexed8 || !image.IsGrayScale()) ConvertToGray(image, 1);
  const TCharacterMeasures measures = MeasureCharacters(parsed.font, parsed.set);
  // The characters are measured before scaling, because ScaleForColumns uses those measures to set
  // the width for the column count.
  ScaleForColumns(image, measures, parsed.columns);
  SaveTextFile(parsed.output, CharacterizedText(CharacterizeImage(image, measures)));
  return 0;
}

}  // namespace pixtrel::cli
