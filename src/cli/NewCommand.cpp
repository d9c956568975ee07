// pixtrel-cli new WIDTH HEIGHT [gray=V|color=#RRGGBB|expression=TEXT] OUT: writes a new image,
// as "New..." makes it: 8-bit grey filled with V (clamped to 0..255) or with an expression in x
// and y, or 24-bit filled with a colour. Without content: grey 0.
#include <charconv>
#include <iostream>

#include "base/Exceptions.h"
#include "cli/ApplyArguments.h"
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "expr/ExpressionEval.h"
#include "image/LoaderRegistry.h"
#include "processing/create/NewImage.h"

namespace pixtrel::cli {

namespace {

TColor ParseHexColor(std::string_view text) {
  uint32_t rgb = 0;
  const char* end = text.data() + text.size();
  const bool valid = text.size() == 7 && text[0] == '#' && std::from_chars(text.data() + 1, end, rgb, 16).ptr == end;
  if (!valid) throw UsageError{"invalid colour (expected #RRGGBB): " + std::string(text)};
  return MakeColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

TLinearBitmap MakeImage(int32_t width, int32_t height, std::string_view content) {
  CheckNewImageSize(width, height);
  const size_t equals = content.find('=');
  const std::string_view name = content.substr(0, equals), value = content.substr(equals + 1);
  if (equals == std::string_view::npos) throw UsageError{"expected gray=V, color=#RRGGBB or expression=TEXT"};
  if (name == "color") return NewColorImage(width, height, ParseHexColor(value));
  if (name == "gray") return NewGrayImage(width, height, std::to_string(ParseInteger(value, "grey value")));
  if (name == "expression") return NewGrayImage(width, height, value);
  throw UsageError{"unknown content: " + std::string(name)};
}

}  // namespace

int NewCommand(std::span<const std::string> args) {
  if (args.size() != 3 && args.size() != 4) throw UsageError{"expected WIDTH HEIGHT [CONTENT] OUT"};
  const int32_t width = ParseInteger(args[0], "width"), height = ParseInteger(args[1], "height");
  TLinearBitmap image;
  try {
    image = MakeImage(width, height, args.size() == 4 ? std::string_view(args[2]) : "gray=0");
  } catch (const EExpressionError& e) {
    std::cerr << e.Message() << " (position " << e.Position() << ")\n";
    return 1;
  }
  BitmapLoaders();
  SaveImageFile(args.back(), image);
  return 0;
}

}  // namespace pixtrel::cli
