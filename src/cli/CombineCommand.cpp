// pixtrel-cli combine MODE IN1 IN2 [IN3] OUT [offset=N] [expression=TEXT] [matrix=FILE]
// [inverse=yes|no]: "Combine images" on files. An input named "none" stands for "<none>" (an
// image of the mode's fill byte). "make-map" writes a complex map, so OUT is a map file; every
// other mode writes an image. Images that cannot be combined are refused with the dialog's
// reasons ("Image sizes mismatch."); a formula's error goes to stderr with its position.
#include <iostream>
#include <optional>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "cli/ApplyArguments.h"
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "image/LoaderRegistry.h"
#include "processing/combine/CombineImages.h"
#include "processing/combine/TransformationMatrix.h"

namespace pixtrel::cli {

namespace {

struct TCombineArguments {
  TCombineMode mode = TCombineMode::RGB;
  std::vector<std::string> files;  // the inputs, then OUT
  std::optional<int32_t> offset;
  std::string expression = "(p1+p2)/2";
  std::string matrixFile;
  bool inverse = true;
};

std::string ModeList() {
  std::string list;
  for (int32_t i = 0; i < kCombineModeCount; ++i)
    list += std::string(i ? ", " : "") + HyphenatedName(CombineModeName(static_cast<TCombineMode>(i)));
  return list;
}

bool ParseYesNo(std::string_view value) {
  if (value == "yes" || value == "1" || value == "true") return true;
  if (value == "no" || value == "0" || value == "false") return false;
  throw UsageError{"inverse takes yes or no: " + std::string(value)};
}

// True when Arg is one of the options (a file name may hold "=" too: only these names count).
bool ReadOption(const std::string& arg, TCombineArguments& parsed) {
  const size_t equals = arg.find('=');
  if (equals == std::string::npos) return false;
  const std::string name = arg.substr(0, equals), value = arg.substr(equals + 1);
  if (name == "offset")
    parsed.offset = ParseInteger(value, "offset");
  else if (name == "expression")
    parsed.expression = value;
  else if (name == "matrix")
    parsed.matrixFile = value;
  else if (name == "inverse")
    parsed.inverse = ParseYesNo(value);
  else
    return false;
  return true;
}

TCombineArguments ParseArguments(std::span<const std::string> args) {
  if (args.empty()) throw UsageError{"expected a mode (" + ModeList() + ")"};
  TCombineArguments parsed;
  if (!FindCombineMode(args[0], parsed.mode)) throw UsageError{"unknown mode \"" + args[0] + "\" (" + ModeList() + ")"};
  for (const std::string& arg : args.subspan(1))
    if (!ReadOption(arg, parsed)) parsed.files.push_back(arg);
  if (parsed.files.size() != 3 && parsed.files.size() != 4) throw UsageError{"expected IN1 IN2 [IN3] OUT"};
  if (parsed.offset && (*parsed.offset < -512 || *parsed.offset > 512))
    throw UsageError{"offset must lie in -512..512"};
  if (parsed.mode == TCombineMode::UserTransformation && parsed.matrixFile.empty())
    throw UsageError{"user-transformation needs matrix=FILE (a 4 x 4 matrix file)"};
  return parsed;
}

}  // namespace

int CombineCommand(std::span<const std::string> args) {
  const TCombineArguments parsed = ParseArguments(args);
  BitmapLoaders();
  std::array<TLinearBitmap, 3> loaded;
  TCombineRequest request{.mode = parsed.mode, .expression = parsed.expression};
  request.offset = parsed.offset.value_or(DefaultCombineOffset(parsed.mode));
  for (size_t k = 0; k + 1 < parsed.files.size(); ++k) {
    if (parsed.files[k] == "none") continue;
    LoadImageFile(parsed.files[k], loaded[k]);
    request.images[k] = &loaded[k];
  }
  if (parsed.mode == TCombineMode::UserTransformation) {
    TMatrix matrix;
    LoadMapFile(parsed.matrixFile, matrix);
    request.transformation = TransformationColorMatrix(matrix, parsed.inverse);
  }
  TCombineResult result;
  try {
    result = CombineImages(request);
  } catch (const EExpressionError& e) {
    std::cerr << e.Message() << " (position " << e.Position() << ")\n";
    return 1;
  }
  const std::string& out = parsed.files.back();
  if (result.map)
    SaveMapFile(out, *result.map);
  else
    SaveImageFile(out, result.image);
  return 0;
}

}  // namespace pixtrel::cli
