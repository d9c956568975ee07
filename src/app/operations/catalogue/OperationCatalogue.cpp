/*
 * Declares every command as one constexpr table of rows, built at compile time. Each row points
 * through spans to its parameter specs and choice lists, so nothing here is allocated or changed
 * at run time. OperationCatalogue hands the table out. CommandRow and CommandParameter look up a
 * row or one of its parameters by id and name, and throw Exception when either is missing. CliName
 * takes a row's cliName, or else cleans its caption with UndoName and hyphenates it.
 * FindCommandByCliName matches against that name for every row not routed to the shell and returns
 * null on no match. Every lookup is a linear scan, and the first match wins.
 */
#include "app/operations/catalogue/OperationCatalogue.h"

#include "app/operations/handlers/AdaptiveHandlers.h"
#include "app/operations/handlers/BasicHandlers.h"
#include "app/operations/handlers/EnhancementHandlers.h"
#include "app/operations/handlers/ExpressionHandlers.h"
#include "app/operations/handlers/FilterHandlers.h"
#include "app/operations/handlers/GeometryHandlers.h"
#include "app/operations/handlers/LensHandlers.h"
#include "app/operations/handlers/ManipulationHandlers.h"
#include "app/operations/handlers/MapHandlers.h"
#include "app/operations/handlers/MorphologyHandlers.h"
#include "app/operations/handlers/PaletteHandlers.h"
#include "app/operations/handlers/ReductionHandlers.h"
#include "app/operations/handlers/ResizeHandlers.h"
#include "app/operations/handlers/RestorationHandlers.h"
#include "app/operations/handlers/TextureHandlers.h"
#include "app/operations/handlers/ToneHandlers.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

using enum TCommandId;
using R = TCommandRoute;
using E = TEnableRule;

// The kinds in the rows' own short notation (G, P, C, M as the menus' enabling table writes them);
// every row and every helper's new row uses these names, so they stay as they are.
// NOLINTBEGIN(readability-identifier-naming)
constexpr uint8_t G = kKindGray, P = kKindPalette, C = kKindColor, M = kKindMap;
// Shorthand kind sets for the rows. kAll is all four kinds and includes maps, so a row with kAll
// under the Kinds rule is enabled on map windows too. GC, 8-bit grey and 24-bit colour, leaves
// palette images and maps out. GPC covers the three image kinds, GCM adds maps to GC, and GP is
// the two 8-bit kinds.
constexpr uint8_t kAll = kKindAny, GC = G | C, GPC = G | P | C, GCM = G | C | M, GP = G | P;
// NOLINTEND(readability-identifier-naming)

constexpr char kFile[] = "File";
// Menu paths, with '/' between levels. These char arrays convert to the rows' string_view menu
// field, so renaming one here moves every row that uses it.
constexpr char kEdit[] = "Edit";
// The View menu's rows are all Shell-routed and keep the default Kinds rule.
constexpr char kView[] = "View";
// The Window menu holds tiling, sizing and closing, all Shell-routed; aligning zoom needs the
// SeveralWindows rule.
constexpr char kWindow[] = "Window";
// Top-level Operations entries such as Invert and the grey and 24-bit conversions; every submenu
// below extends this prefix.
constexpr char kOps[] = "Operations";
// Geometric changes such as flip, rotate, resize and warp. These are not the rows of kMaps, which
// go through the MapTransform route.
constexpr char kTransform[] = "Operations/Transform";
// Colour and palette adjustments, from the colour mapper to palette editing and optimising.
constexpr char kColor[] = "Operations/Color";
// Rows that cut the number of colours: the 256-colour conversion, a colour maximum, IGS and the
// rasters.
constexpr char kQuantize[] = "Operations/Quantize";
// The general filters, restoration and texture synthesis; kEdges extends this path by one level.
constexpr char kFilters[] = "Operations/Filters";
// The only three-level path. The Square difference and Difference rows sit in an Edge detection
// submenu under Filters.
constexpr char kEdges[] = "Operations/Filters/Edge detection";
// White noise and salt-and-pepper noise.
constexpr char kNoise[] = "Operations/Noise";
// Erosion, Dilation, Open, Close and Skeletonize. This Close row is separate from File's Close,
// which is Shell-routed.
constexpr char kMorphology[] = "Operations/Morphological operations";
// Rows under this path use route MapTransform and set mapHandler rather than handler.
constexpr char kMaps[] = "Operations/Transforms to maps";

using Spec = TParameterSpec;
using Choice = TParameterChoice;
using enum TParameterType;
using enum TParameterSource;

// The program's gamma setting: the shell fills it in; pixtrel-cli takes it from its command line.
constexpr Spec Gamma(double defaultValue) {
  // Builds the shared 'gamma' Float, accepted from 0.1 to 10 and sourced from the gamma setting,
  // so the shell never prompts for it. Invert, grey conversion, Smooth and the two edge filters
  // pass 1 (the edge filters through kGrayParams); Rotate, Deskew and Resize pass 2.2. The colour
  // mapper and colour balance declare their own 'gamma' with the Prompt source and other ranges
  // instead.
  return {.name = "gamma",
          .label = "Gamma:",
          .defaultValue = defaultValue,
          .minimum = 0.1,
          .maximum = 10,
          .source = GammaSetting};
}

// A colour 0xBBGGRR; Minimum -1 lets -1 stand for "the image's dominant colour" or "measured".
constexpr Spec ColorParameter(std::string_view name, std::string_view label, double defaultValue, double minimum = 0) {
  // Every colour parameter is an Integer up to 0xFFFFFF. Passing minimum -1 is what lets a default
  // of -1 be accepted, as with Rotate's background and colour matching's source colour. The
  // default minimum of 0 rejects -1.
  return {.name = name,
          .label = label,
          .type = Integer,
          .defaultValue = defaultValue,
          .minimum = minimum,
          .maximum = 0xFFFFFF};
}

// Shared by Smooth and Highpass. With the direction's minimum at 0, choice i is value i, so the
// default 0 means Both and 2 means Vertical.
constexpr Choice kDirections[] = {{"Both"}, {"Horizontal"}, {"Vertical"}};
// Used for the user-defined filter's colour plane, with values 0..3; 3, the default there, means
// All.
constexpr Choice kColorPlanes[] = {{"Blue"}, {"Green"}, {"Red"}, {"All"}};

// Invert reads the gamma setting, with 1 as its default.
constexpr Spec kInvertParams[] = {Gamma(1)};
// Angle in degrees, counter-clockwise; background -1 takes the image's dominant colour.
constexpr Spec kRotateParams[] = {
    {.name = "angle", .label = "Angle:", .defaultValue = 90, .minimum = -1e100, .maximum = 1e100},
    ColorParameter("background", "Background color:", -1, -1),
    Gamma(2.2)};
// Deskewing asks nothing: the background is the image's dominant colour unless the CLI gives one.
constexpr Spec kDeskewParams[] = {{.name = "background",
                                   .label = "Background color:",
                                   .type = Integer,
                                   .defaultValue = -1,
                                   .minimum = -1,
                                   .maximum = 0xFFFFFF,
                                   .source = CommandLineOnly},
                                  Gamma(2.2)};
// The lens model's centre as fractions of the size and its strength per colour plane.
constexpr Spec kLensParams[] = {
    {.name = "center-x", .label = "Horizontal center:", .defaultValue = 0.5, .maximum = 1, .decimals = 3},
    {.name = "center-y", .label = "Vertical center:", .defaultValue = 0.5, .maximum = 1, .decimals = 3},
    {.name = "k-red",
     .label = "Red:",
     .minimum = -1000,
     .maximum = 1000,
     .sliderMinimum = -1,
     .sliderMaximum = 1,
     .decimals = 4},
    {.name = "k-green",
     .label = "Green:",
     .minimum = -1000,
     .maximum = 1000,
     .sliderMinimum = -1,
     .sliderMaximum = 1,
     .decimals = 4},
    {.name = "k-blue",
     .label = "Blue:",
     .minimum = -1000,
     .maximum = 1000,
     .sliderMinimum = -1,
     .sliderMaximum = 1,
     .decimals = 4}};
// The four corners "x,y;x,y;x,y;x,y" (empty: the image's corners), or with targets "x,y>u,v;...".
constexpr Spec kWarpParams[] = {{.name = "points", .label = "Corners:", .type = Text},
                                {.name = "auto-crop", .label = "Auto crop", .type = Flag, .maximum = 1}};
// Width and height 0 keep the present size; position 0..8 is the old image's anchor, row-major
// from the top-left.
constexpr Choice kCanvasPositions[] = {{"Top left"}, {"Top"},         {"Top right"}, {"Left"},        {"Center"},
                                       {"Right"},    {"Bottom left"}, {"Bottom"},    {"Bottom right"}};
// Width and height default to 0 (keep the size) and top out at 32767. Position's default 0 picks
// Top left, and 4 picks Center. The background defaults to 0 and cannot be -1, because its minimum
// is 0.
constexpr Spec kResizeCanvasParams[] = {
    {.name = "width", .label = "Width:", .type = Integer, .maximum = 32767},
    {.name = "height", .label = "Height:", .type = Integer, .maximum = 32767},
    {.name = "position", .label = "Position", .type = Integer, .maximum = 8, .choices = kCanvasPositions},
    ColorParameter("background", "Background color:", 0)};
// Width and height 0 keep the present size; the method is a name of ResizeMethodName.
constexpr Spec kResizeParams[] = {
    {.name = "width", .label = "Width:", .type = Integer, .maximum = 32767},
    {.name = "height", .label = "Height:", .type = Integer, .maximum = 32767},
    {.name = "method", .label = "Resampling method:", .type = Text, .defaultText = "wiener-filter-m-4"},
    Gamma(2.2)};
// Both counts start at 1, so the defaults leave one copy each way. Each count goes up to 1000.
constexpr Spec kRepeatParams[] = {{.name = "repeat-horizontally",
                                   .label = "Repeat horizontally:",
                                   .type = Integer,
                                   .defaultValue = 1,
                                   .minimum = 1,
                                   .maximum = 1000},
                                  {.name = "repeat-vertically",
                                   .label = "Repeat vertically:",
                                   .type = Integer,
                                   .defaultValue = 1,
                                   .minimum = 1,
                                   .maximum = 1000}};
// Iteration count, at least 1, with a default of 16.
constexpr Spec kLappParams[] = {{.name = "number-of-iterations",
                                 .label = "Number of iterations:",
                                 .type = Integer,
                                 .defaultValue = 16,
                                 .minimum = 1,
                                 .maximum = 1000000}};
// Level count from 2 to 256, the same range the label states, with a default of 16.
constexpr Spec kIgsParams[] = {{.name = "quantization-levels",
                                .label = "Quantization levels (2-256):",
                                .type = Integer,
                                .defaultValue = 16,
                                .minimum = 2,
                                .maximum = 256}};
// The largest channel difference d (the fill takes squared colour distances up to 3 d²) and the
// fill colour (the left-button colour, magenta at start).
constexpr Spec kRegionFillParams[] = {
    {.name = "max-channel-difference", .label = "Max channel difference:", .defaultValue = 10, .maximum = 255},
    {.name = "color",
     .label = "Left button color",
     .type = Integer,
     .defaultValue = 0xFF00FF,
     .maximum = 0xFFFFFF,
     .source = LeftButtonColor}};
// The red-eye threshold setting: red must exceed threshold / 16 times green and blue.
constexpr Spec kRedEyeParams[] = {{.name = "threshold",
                                   .label = "Red eye threshold:",
                                   .type = Integer,
                                   .defaultValue = 24,
                                   .maximum = 1000,
                                   .source = RedEyeThresholdSetting}};
// Circles "x,y,r;..." erased in the centred spectrum of the luminance (each also mirrored).
constexpr Spec kFrequencyFilterParams[] = {
    {.name = "regions", .label = "Erased regions:", .type = Text, .defaultText = ""}};
// Seven models, values 0..6 for the restoration's model parameter; its default 1 selects Motion
// blur.
constexpr Choice kRestorationModels[] = {{"Blind"},      {"Motion blur"},      {"Circular blur"},
                                         {"Gauss blur"}, {"Separable filter"}, {"Matrix filter"},
                                         {"Matrix file"}};
// Each model reads only its own parameters (lengths for the separable models, rows, columns and
// formula for the matrix filter, radius, spread, details and scaling for the round ones).
constexpr Spec kRestorationParams[] = {
    {.name = "model",
     .label = "Filter model",
     .type = Integer,
     .defaultValue = 1,
     .maximum = 6,
     .choices = kRestorationModels},
    {.name = "vertical-length", .label = "Vertical length:", .defaultValue = 5, .maximum = 255, .decimals = 3},
    {.name = "horizontal-length", .label = "Horizontal length:", .defaultValue = 1, .maximum = 255, .decimals = 3},
    {.name = "vertical-filter", .label = "Fv(r,d) =", .type = Text, .defaultText = "1"},
    {.name = "horizontal-filter", .label = "Fh(c,d) =", .type = Text, .defaultText = "1"},
    {.name = "rows", .label = "Rows:", .type = Integer, .defaultValue = 5, .minimum = 1, .maximum = 255},
    {.name = "columns", .label = "Columns:", .type = Integer, .defaultValue = 5, .minimum = 1, .maximum = 255},
    {.name = "matrix-filter", .label = "F(r,c,d) =", .type = Text, .defaultText = "1"},
    {.name = "radius", .label = "Radius:", .defaultValue = 2, .minimum = 1.1, .maximum = 127, .decimals = 4},
    {.name = "spread", .label = "Spread:", .defaultValue = 1, .minimum = 0.4, .maximum = 127, .decimals = 4},
    {.name = "details", .label = "Details:", .defaultValue = 8, .minimum = 2, .maximum = 127, .decimals = 4},
    {.name = "scaling", .label = "Scaling:", .defaultValue = 60, .maximum = 500},
    {.name = "quad-mirror", .label = "Quad-mirror", .type = Flag, .maximum = 1},
    {.name = "file", .label = "File name:", .type = Text, .defaultText = ""},
    {.name = "normalize", .label = "Normalize filter", .type = Flag, .defaultValue = 1, .maximum = 1},
    {.name = "iterations",
     .label = "Iterations:",
     .type = Integer,
     .defaultValue = 10,
     .minimum = 1,
     .maximum = 10000}};
// Filter size; focus position and depth of field in percent of the image height.
constexpr Spec kFocusBlurParams[] = {
    {.name = "filter-size",
     .label = "Filter size:",
     .defaultValue = 4,
     .minimum = 1,
     .maximum = 1000,
     .sliderMaximum = 200,
     .decimals = 1},
    {.name = "focus-position", .label = "Focus position", .defaultValue = 70, .maximum = 100, .decimals = 1},
    {.name = "depth-of-field", .label = "Depth of field", .defaultValue = 30, .maximum = 200, .decimals = 1}};
// Texture synthesis: the method, the window size, the error a random source match accepts, which
// side of the selection (or of the mask file's non-zero pixels) is filled, and a source image.
constexpr Choice kTextureMethods[] = {{"Median"}, {"Average"}, {"Stocastic"}, {"Source match"}, {"Neighborhood"}};
// Values 0 and 1 for the texture target; the default 0 fills inside.
constexpr Choice kTextureTargets[] = {{"Inside"}, {"Outside"}};
// Only method, texel size, match error and target reach the prompt. Mask, source, candidate budget
// and seed are CommandLineOnly, so the shell keeps their defaults (20000 candidates, seed 0).
// Method defaults to 3, Source match. The seed tops out at 4294967295, the largest 32-bit unsigned
// value.
constexpr Spec kTextureParams[] = {
    {.name = "method",
     .label = "Method:",
     .type = Integer,
     .defaultValue = 3,
     .maximum = 4,
     .choices = kTextureMethods},
    {.name = "texel-size",
     .label = "Texel size:",
     .type = Integer,
     .defaultValue = 15,
     .minimum = 3,
     .maximum = 99,
     .sliderMaximum = 33},
    {.name = "random-match-error", .label = "Random match error:", .maximum = 255, .step = 0.5, .decimals = 1},
    {.name = "target", .label = "Target:", .type = Integer, .maximum = 1, .choices = kTextureTargets},
    {.name = "mask", .label = "Mask file:", .type = Text, .source = CommandLineOnly},
    {.name = "source", .label = "Texture source file:", .type = Text, .source = CommandLineOnly},
    {.name = "candidate-budget",
     .label = "Candidates per pixel:",
     .type = Integer,
     .defaultValue = 20000,
     .minimum = 1,
     .maximum = 100000000,
     .source = CommandLineOnly},
    {.name = "seed", .label = "Random seed:", .type = Integer, .maximum = 4294967295.0, .source = CommandLineOnly}};
// Bounds run from 8 to 16777216, which is 256³, the number of 24-bit colours. The row's
// promptCaption titles this prompt Color reduction.
constexpr Spec kMaxColorsParams[] = {{.name = "specify-maximum-number-of-colors",
                                      .label = "Specify maximum number of colors:",
                                      .type = Integer,
                                      .defaultValue = 256,
                                      .minimum = 8,
                                      .maximum = 16777216}};
// Grey conversion at the gamma setting.
constexpr Spec kGrayParams[] = {Gamma(1)};
// The palette the editor confirmed, as the text of a JASC palette file; the file to import.
constexpr Spec kEditPaletteParams[] = {{.name = "palette", .label = "Palette:", .type = Text}};
// The palette file's name as text, with no default.
constexpr Spec kImportPaletteParams[] = {{.name = "palette-file", .label = "Palette file:", .type = Text}};
// The system colours are kept in the palette by the first three methods only.
constexpr Choice kDitherings[] = {{"None, use nearest color"}, {"Burkes"},
                                  {"Floyd Steinberg"},         {"IGS high dithering"},
                                  {"IGS medium dithering"},    {"IGS low dithering"}};
// Dithering values 0..5 follow kDitherings' order, and the default 0 uses the nearest colour. The
// system-colours flag starts off, and per the note above only methods 0..2 keep those colours.
constexpr Spec kConvertTo256Params[] = {
    {.name = "dithering", .label = "Dithering:", .type = Integer, .maximum = 5, .choices = kDitherings},
    {.name = "include-windows-system-colors", .label = "Include Windows system colors", .type = Flag, .maximum = 1}};
// The target colour (the mean of the other image's selection), the colour model, the two check
// boxes, and the source colour (-1: the mean of the selection).
constexpr Choice kMatchModels[] = {{"RGB"}, {"YCbCr"}, {"HSI"}};
// Target defaults to 0 and cannot be -1, while the source colour allows -1 for the selection's
// mean. The model runs 0..2 and defaults to RGB, and maintain-light starts checked. The
// ColorMatching row also requires a selection on a colour image (KindsWithSelection, kinds C).
constexpr Spec kColorMatchingParams[] = {
    ColorParameter("target-color", "Target color:", 0),
    {.name = "color-model", .label = "Color model:", .type = Integer, .maximum = 2, .choices = kMatchModels},
    {.name = "gamma-mapping", .label = "Gamma mapping", .type = Flag, .maximum = 1},
    {.name = "maintain-light", .label = "Maintain light", .type = Flag, .defaultValue = 1, .maximum = 1},
    ColorParameter("source-color", "Source color:", -1, -1)};
// Window side from 2 to 1000, default 3 (a 3 x 3 window). The track bar spans only 2..17, so
// larger sizes lie beyond it.
constexpr Spec kMedianParams[] = {{.name = "size",
                                   .label = "Window size, X x X:",
                                   .type = Integer,
                                   .defaultValue = 3,
                                   .minimum = 2,
                                   .maximum = 1000,
                                   .sliderMinimum = 2,
                                   .sliderMaximum = 17}};
// Strength and edge detection accept up to 10000, but their track bars stop at 100 and 20. The
// per-plane flag starts off.
constexpr Spec kSharpenParams[] = {
    {.name = "strength", .label = "Strength:", .defaultValue = 10, .maximum = 10000, .sliderMaximum = 100},
    {.name = "edge-detection", .label = "Edge detection:", .defaultValue = 1, .maximum = 10000, .sliderMaximum = 20},
    {.name = "treat-color-planes-separately", .label = "Treat color planes separately", .type = Flag, .maximum = 1}};
// The window edit accepts 3 ... 15 for the pyramid and 3 ... 55 for the Gauss kernel.
constexpr Choice kAdaptiveMethods[] = {{"Pyramid"}, {"Gauss"}};
// Window size is accepted from 3 to 55, but the track bar spans 3..15, the pyramid's limit per the
// note above. Method defaults to 1, Gauss. Both strengths show no decimals, and double size starts
// unchecked.
constexpr Spec kAdaptiveNoiseParams[] = {
    {.name = "window-size",
     .label = "Filter size",
     .type = Integer,
     .defaultValue = 5,
     .minimum = 3,
     .maximum = 55,
     .sliderMinimum = 3,
     .sliderMaximum = 15},
    {.name = "strength",
     .label = "Smoothing strength",
     .defaultValue = 10,
     .maximum = 10000,
     .sliderMaximum = 100,
     .decimals = 0},
    {.name = "chroma-strength", .label = "Color noise", .maximum = 10000, .sliderMaximum = 100, .decimals = 0},
    {.name = "method",
     .label = "Filter type",
     .type = Integer,
     .defaultValue = 1,
     .maximum = 1,
     .choices = kAdaptiveMethods},
    {.name = "double-size", .label = "Filter at double size", .type = Flag, .maximum = 1}};
// Three Float amounts, each accepted up to 10000, with track bars stopping at 8, 100 and 10.
constexpr Spec kAdaptiveSmoothSharpenParams[] = {
    {.name = "smooth", .label = "Smooth:", .defaultValue = 2, .maximum = 10000, .sliderMaximum = 8},
    {.name = "sharpen", .label = "Sharpen:", .defaultValue = 5, .maximum = 10000, .sliderMaximum = 100},
    {.name = "edge-detection", .label = "Edge detection:", .defaultValue = 1, .maximum = 10000, .sliderMaximum = 10}};
// Filter types 0..2 for Smooth; the default 0 is IIR.
constexpr Choice kSmoothFilterTypes[] = {{"IIR"}, {"Circular blur"}, {"Gauss blur"}};
// Filter size defaults to 1, with a track bar to 30 out of an accepted 100000. Direction and
// filter type default to Both and IIR. The last parameter is the gamma setting at 1.
constexpr Spec kSmoothParams[] = {
    {.name = "filter-size", .label = "Filter size:", .defaultValue = 1, .maximum = 100000, .sliderMaximum = 30},
    {.name = "direction", .label = "Direction", .type = Integer, .maximum = 2, .choices = kDirections},
    {.name = "filter-type", .label = "Filter type", .type = Integer, .maximum = 2, .choices = kSmoothFilterTypes},
    Gamma(1)};
// Same size and direction as Smooth, but with a track bar to 10, plus an absolute-value flag and
// no gamma.
constexpr Spec kHighpassParams[] = {
    {.name = "filter-size", .label = "Filter size:", .defaultValue = 1, .maximum = 100000, .sliderMaximum = 10},
    {.name = "direction", .label = "Direction", .type = Integer, .maximum = 2, .choices = kDirections},
    {.name = "absolute-value", .label = "Absolute value", .type = Flag, .maximum = 1}};
// A filter file, or (file empty) a predefined filter with its size or factor.
constexpr Choice kFilterPresets[] = {{"None"},       {"User"},           {"Smooth"},      {"Sharpen"},
                                     {"High boost"}, {"Highpass"},       {"Roberts"},     {"Prewitt"},
                                     {"Sobel"},      {"Gauss highpass"}, {"Gauss smooth"}};
// Preset runs -1..9 over eleven choices, so choice i stands for i - 1. None is -1 (the default),
// User is 0, Smooth is 1, and so on up to Gauss smooth at 9. The preset parameter, 1..10 with
// default 3, is the size or factor of a predefined filter. The colour plane defaults to 3, All.
constexpr Spec kUserFilterParams[] = {
    {.name = "file", .label = "Filter file:", .type = Text},
    {.name = "preset",
     .label = "Predefined filters",
     .type = Integer,
     .defaultValue = -1,
     .minimum = -1,
     .maximum = 9,
     .choices = kFilterPresets},
    {.name = "preset-parameter", .label = "Filter size or A:", .defaultValue = 3, .minimum = 1, .maximum = 10},
    {.name = "color-plane",
     .label = "Color plane:",
     .type = Integer,
     .defaultValue = 3,
     .maximum = 3,
     .choices = kColorPlanes}};
// Saturation factor defaults to 1. It is accepted up to 100, but the track bar spans only 0..3.
constexpr Spec kSaturationParams[] = {
    {.name = "saturation", .label = "Saturation:", .defaultValue = 1, .maximum = 100, .sliderMaximum = 3}};
// Integer threshold from 0 to 254, default 127.
constexpr Spec kThresholdParams[] = {
    {.name = "threshold-value", .label = "Threshold value:", .type = Integer, .defaultValue = 127, .maximum = 254}};
// The rows rebuilt: the odd ones (the default) or the even ones.
constexpr Choice kInterlaceFields[] = {{"Odd"}, {"Even"}};
// Threshold defaults to 10, with a track bar to 100 out of 255. 'even' is 0 (Odd, the default) or
// 1 (Even).
constexpr Spec kDeInterlaceParams[] = {
    {.name = "threshold-value",
     .label = "Threshold value:",
     .type = Integer,
     .defaultValue = 10,
     .maximum = 255,
     .sliderMaximum = 100},
    {.name = "even", .label = "Rows to rebuild", .type = Integer, .maximum = 1, .choices = kInterlaceFields}};
// Integer strength from 0 to 20000, default 11, with a track bar to 200.
constexpr Spec kWhiteNoiseParams[] = {{.name = "noise-strength",
                                       .label = "Noise strength:",
                                       .type = Integer,
                                       .defaultValue = 11,
                                       .maximum = 20000,
                                       .sliderMaximum = 200}};
// Unlike white noise, this strength is a Float: 0..1000, default 10, with a track bar to 100.
constexpr Spec kSaltAndPepperParams[] = {
    {.name = "noise-strength", .label = "Noise strength:", .defaultValue = 10, .maximum = 1000, .sliderMaximum = 100}};
// The edge strength acts on "Histogram (Y)" only, the saturation on it with colour.
constexpr Choice kLocalContrastMethods[] = {
    {"Histogram (RGB)"}, {"Histogram (Y)"}, {"Reduce shadows"}, {"Auto gradient"}};
// Method defaults to 0, Histogram (RGB). Contrast and filter size both start at 1, with defaults
// 100 and 50 and track bars to 400 and 100. The two tone adjustments are Integers 0..100 that the
// prompt steps by 10. Edge detection is a Float 0..1000 that defaults to 0.
constexpr Spec kLocalContrastParams[] = {
    {.name = "method", .label = "Method", .type = Integer, .maximum = 3, .choices = kLocalContrastMethods},
    {.name = "contrast",
     .label = "Contrast:",
     .defaultValue = 100,
     .minimum = 1,
     .maximum = 10000,
     .sliderMaximum = 400,
     .decimals = 0},
    {.name = "filter-size",
     .label = "Brightness estimation filter size:",
     .defaultValue = 50,
     .minimum = 1,
     .maximum = 1000,
     .sliderMaximum = 100,
     .decimals = 0},
    {.name = "saturation", .label = "Saturation:", .defaultValue = 100, .maximum = 100, .decimals = 0},
    {.name = "low-gamma", .label = "Low tone gamma adjustment:", .type = Integer, .maximum = 100, .step = 10},
    {.name = "high-gamma", .label = "High tone gamma adjustment:", .type = Integer, .maximum = 100, .step = 10},
    {.name = "edge-detection", .label = "Edge detection:", .maximum = 1000}};
// Window side from 2 to 1000, default 11.
constexpr Spec kLocalHistogramParams[] = {{.name = "window-size",
                                           .label = "Window size, X x X:",
                                           .type = Integer,
                                           .defaultValue = 11,
                                           .minimum = 2,
                                           .maximum = 1000}};
// k defaults to 0.5. The label carries the formula, and a blank line separates it from 'Enter k:'.
constexpr Spec kStatisticalParams[] = {{.name = "k",
                                        .label = "g(x,y) = k · M/s · ( f(x,y) - m ) + m, k=[0;1]\n\nEnter k:",
                                        .defaultValue = 0.5,
                                        .maximum = 1e10}};
// Window side for the Statistics map transform, 2..1000, default 9. The row titles its prompt
// Statistics.
constexpr Spec kStatisticsMapParams[] = {{.name = "window-size",
                                          .label = "Window size, X x X:",
                                          .type = Integer,
                                          .defaultValue = 9,
                                          .minimum = 2,
                                          .maximum = 1000}};
// A single Text parameter. The label lists the variables an expression may use, laid out with tabs
// and newlines. The default text is a complete sample expression.
constexpr Spec kExpressionParams[] = {
    {.name = "expression",
     .label = "Expression parameters:\nWidth, Height\tImage size\nx, y\t\tCurrent pixel position\np\t\tCurrent pixel "
              "value\nP(x,y)\t\tPixel value at x,y\n\nEnter expression:",
     .type = Text,
     .defaultText = ":a=-0.2; :s=2/(Width+Height); :X=x-Width/2; :Y=y-Height/2; :D=((X*s)^2+(Y*s)^2)*a; "
                    "P(X*(1+D)+Width/2,Y*(1+D)+Height/2)"}};

// Colour mapper: the preset and the plane, each preset's own parameters, "file", a colour-map
// file whose table is used instead of the preset's, and "table", the 256 levels of a table
// edited by hand (smoothed or drawn in the dialog), which wins over both.
constexpr Choice kMapperPresets[] = {
    {"Exposure"},   {"Brightness & contrast"}, {"Threshold"}, {"Histogram equalization"}, {"Quantizer"},
    {"Zero point"}, {"Define curve"},          {"Expression"}};
// Planes 0..4 for the colour mapper. The default 3 means All, and 4 is Luminance, a choice that
// kColorPlanes lacks.
constexpr Choice kMapperPlanes[] = {{"Blue"}, {"Green"}, {"Red"}, {"All"}, {"Luminance"}};
// Preset runs 0..7 and defaults to Exposure. Black runs -127..255 and white 0..382, so both can
// lie outside 0..255. This 'gamma' is the mapper's own, 0.1..5 from the prompt, not the gamma
// setting. Points, map function, file and table are Text; per the note above, table wins over file
// and preset.
constexpr Spec kColorMapperParams[] = {
    {.name = "preset", .label = "Presets", .type = Integer, .maximum = 7, .choices = kMapperPresets},
    {.name = "plane",
     .label = "Color plane:",
     .type = Integer,
     .defaultValue = 3,
     .maximum = 4,
     .choices = kMapperPlanes},
    {.name = "black", .label = "Black:", .type = Integer, .minimum = -127, .maximum = 255},
    {.name = "white", .label = "White:", .type = Integer, .defaultValue = 255, .maximum = 382},
    {.name = "gamma", .label = "Gamma:", .defaultValue = 1, .minimum = 0.1, .maximum = 5},
    {.name = "brightness", .label = "Brightness:", .type = Integer, .minimum = -127, .maximum = 127},
    {.name = "contrast", .label = "Contrast:", .type = Integer, .minimum = -127, .maximum = 127},
    {.name = "threshold", .label = "Threshold:", .type = Integer, .defaultValue = 127, .minimum = -255, .maximum = 255},
    {.name = "quantization-levels",
     .label = "Quantization levels:",
     .type = Integer,
     .defaultValue = 256,
     .minimum = 2,
     .maximum = 256},
    {.name = "zero-point", .label = "Zero point:", .type = Integer, .defaultValue = 127, .maximum = 255},
    {.name = "points", .label = "Curve points:", .type = Text, .defaultText = "0,0 63,63 127,127 192,192 255,255"},
    {.name = "map-function", .label = "Map function:", .type = Text, .defaultText = ":s=s*(x>0)+hx; s/count"},
    {.name = "color-range-0-1", .label = "Color range [0;1]", .type = Flag, .defaultValue = 1, .maximum = 1},
    {.name = "file", .label = "Color map file:", .type = Text},
    {.name = "table", .label = "Color map:", .type = Text}};
// Colour balance: the model and the preset (in the dialog's order); "Exposure" and "Brightness &
// contrast" take their named rows, the per-channel presets "row-1" ... "row-3" (planes in the
// model's order); "channels" (bits 0..2) are the checked channels of presets 0, 1, 14 and 15;
// "color" is the colour that "Keep" and "Replace" select by.
constexpr Choice kBalanceModels[] = {{"RGB"}, {"CMY"}, {"YCbCr"}, {"YIQ"}, {"Lab"}, {"HSI"}};
// Sixteen presets, values 0..15 in this order. Presets 0, 1, 14 and 15 (Exposure, Brightness &
// contrast, User defined, Expression) are the ones 'channels' applies to. Presets 10 and 11 (Keep,
// Replace) select by 'color'.
constexpr Choice kBalancePresets[] = {{"Exposure"},
                                      {"Brightness & contrast"},
                                      {"Shadow"},
                                      {"Midtone"},
                                      {"Highlight"},
                                      {"Scale"},
                                      {"WB min"},
                                      {"Add"},
                                      {"Threshold"},
                                      {"Gamma"},
                                      {"Keep"},
                                      {"Replace"},
                                      {"Histogram equalization"},
                                      {"Quantizer"},
                                      {"User defined"},
                                      {"Expression"}};
// Model 0..5 and preset 0..15 both default to 0 (RGB, Exposure). Brightness and contrast accept
// -255..255 but their sliders cover only -64..64. The three rows accept -255..340. Channels
// defaults to 7, so bits 0, 1 and 2 are set and every channel is checked. The colour defaults to
// 0.
constexpr Spec kColorBalanceParams[] = {
    {.name = "model", .label = "Color model:", .type = Integer, .maximum = 5, .choices = kBalanceModels},
    {.name = "preset", .label = "Preset curves:", .type = Integer, .maximum = 15, .choices = kBalancePresets},
    {.name = "black-point", .label = "Black point:", .type = Integer, .minimum = -85, .maximum = 255},
    {.name = "white-point", .label = "White point:", .type = Integer, .defaultValue = 255, .maximum = 340},
    {.name = "gamma", .label = "Gamma:", .defaultValue = 1, .maximum = 10, .sliderMaximum = 4},
    {.name = "brightness",
     .label = "Brightness:",
     .type = Integer,
     .minimum = -255,
     .maximum = 255,
     .sliderMinimum = -64,
     .sliderMaximum = 64},
    {.name = "contrast",
     .label = "Contrast:",
     .type = Integer,
     .minimum = -255,
     .maximum = 255,
     .sliderMinimum = -64,
     .sliderMaximum = 64},
    {.name = "row-1", .label = "First channel:", .minimum = -255, .maximum = 340},
    {.name = "row-2", .label = "Second channel:", .minimum = -255, .maximum = 340},
    {.name = "row-3", .label = "Third channel:", .minimum = -255, .maximum = 340},
    {.name = "channels", .label = "Channels", .type = Integer, .defaultValue = 7, .maximum = 7},
    {.name = "points", .label = "Curve points:", .type = Text, .defaultText = "0,0 255,255"},
    {.name = "map-function", .label = "Map function:", .type = Text, .defaultText = "abs(x-0.499)*2"},
    {.name = "color-range-0-1", .label = "Color range [0;1]", .type = Flag, .defaultValue = 1, .maximum = 1},
    ColorParameter("color", "Color:", 0)};
// 8-bit images have one mode and ignore it.
constexpr Choice kAutoColorModes[] = {{"Saturation"}, {"RGB split planes"}, {"Luminance plane"}};
// Mode 0..2, default 0 (Saturation).
constexpr Spec kAutoColorCorrectionParams[] = {{.name = "mode",
                                                .label = "Select color correction mode",
                                                .type = Integer,
                                                .maximum = 2,
                                                .choices = kAutoColorModes}};
// The red, green and blue rows of the Scale preset ("r,g,b", gain (row + 255) / 255); empty
// measures them over the selection's bounding rectangle or the whole image.
constexpr Spec kWhiteBalanceParams[] = {{.name = "rows", .label = "Red, green and blue rows:", .type = Text}};

// Rows in menu order within each menu.
constexpr TCommandRow kRows[] = {
    {.id = Close, .caption = "&Close", .menu = kFile, .route = R::Shell, .rule = E::AnyDocument, .kinds = kAll},
    {.id = Reload, .caption = "Reload", .menu = kFile, .route = R::Shell, .rule = E::FromFile, .kinds = kAll},
    {.id = Save, .caption = "&Save", .menu = kFile, .route = R::Shell, .rule = E::AnyDocument, .kinds = kAll},
    {.id = SaveAs, .caption = "Save &as...", .menu = kFile, .route = R::Shell, .rule = E::AnyDocument, .kinds = kAll},
    {.id = Print, .caption = "&Print...", .menu = kFile, .route = R::Shell, .rule = E::AnyDocument, .kinds = kAll},

    {.id = Copy, .caption = "&Copy", .menu = kEdit, .route = R::Shell, .rule = E::AnyDocument, .kinds = kAll},
    {.id = PasteToSelection,
     .caption = "Paste to selection",
     .menu = kEdit,
     .route = R::Shell,
     .rule = E::ImageWindow,
     .kinds = GPC},
    {.id = Crop, .caption = "Crop", .menu = kEdit, .route = R::Shell, .rule = E::KindsWithSelection, .kinds = GPC},
    {.id = CreateImageFromSelection,
     .caption = "Create image from selection",
     .menu = kEdit,
     .route = R::Shell,
     .rule = E::SelectionRectangle,
     .kinds = kAll},
    {.id = ClearSelection,
     .caption = "Clear selection",
     .menu = kEdit,
     .route = R::Shell,
     .rule = E::AnySelection,
     .kinds = kAll},
    {.id = ClearOutsideSelection,
     .caption = "Clear outside selection",
     .menu = kEdit,
     .route = R::Shell,
     .rule = E::KindsWithSelection,
     .kinds = M},
    {.id = InvertSelection,
     .caption = "Invert selection",
     .menu = kEdit,
     .route = R::Shell,
     .rule = E::ImageWindow,
     .kinds = GPC},
    {.id = AutoShrinkSelection,
     .caption = "Auto shrink selection",
     .menu = kEdit,
     .route = R::Shell,
     .rule = E::AnyDocument,
     .kinds = kAll},
    {.id = SelectFromImage,
     .caption = "Select from image",
     .menu = kEdit,
     .route = R::Shell,
     .rule = E::ImageWindow,
     .kinds = GPC},
    {.id = SelectFromColors, .caption = "Select from colours...", .menu = kEdit, .route = R::Shell, .kinds = C},

    {.id = ShowImageInformation, .caption = "Show image information", .menu = kView, .route = R::Shell, .kinds = GPC},
    {.id = ComplexRepresentation, .caption = "Complex representation", .menu = kView, .route = R::Shell, .kinds = M},
    {.id = VisualizationPalette, .caption = "Visualization palette", .menu = kView, .route = R::Shell, .kinds = G | M},

    {.id = Tile, .caption = "&Tile", .menu = kWindow, .route = R::Shell, .rule = E::AnyDocument, .kinds = kAll},
    {.id = AutoSizeWindow,
     .caption = "Auto size window",
     .menu = kWindow,
     .route = R::Shell,
     .rule = E::AnyDocument,
     .kinds = kAll},
    {.id = AlignZoomAndPositions,
     .caption = "Align zoom and positions",
     .menu = kWindow,
     .route = R::Shell,
     .rule = E::SeveralWindows,
     .kinds = kAll},
    {.id = CloseAll, .caption = "Close all", .menu = kWindow, .route = R::Shell, .rule = E::AnyDocument, .kinds = kAll},

    {.id = Invert,
     .caption = "Invert",
     .menu = kOps,
     .kinds = GPC,
     .limitable = true,
     .parameters = kInvertParams,
     .handler = InvertHandler},
    {.id = ConvertToGrayscale,
     .caption = "Convert to grayscale",
     .menu = kOps,
     .kinds = P | C | M,
     .limitable = true,
     .parameters = kGrayParams,
     .handler = ConvertToGrayscaleHandler},
    {.id = TreatAsGrayscale,
     .caption = "Treat as grayscale",
     .menu = kOps,
     .kinds = P,
     .limitable = true,
     .handler = TreatAsGrayscaleHandler},
    {.id = ConvertTo24Bit, .caption = "Convert to 24 bit", .menu = kOps, .kinds = GP, .handler = ConvertTo24BitHandler},
    {.id = UpdateWithExpression,
     .caption = "Update with expression...",
     .menu = kOps,
     .kinds = GCM,
     .limitable = true,
     .parameters = kExpressionParams,
     .handler = UpdateWithExpressionHandler},
    {.id = Characterize, .caption = "Characterize...", .menu = kOps, .route = R::Shell, .kinds = G | M},
    {.id = SplitColorPlanes, .caption = "Split color planes", .menu = kOps, .route = R::Shell, .kinds = C},
    {.id = CombineImages,
     .caption = "Combine images...",
     .menu = kOps,
     .route = R::Shell,
     .rule = E::ImageWindow,
     .kinds = GPC},

    {.id = Flip, .caption = "Flip", .menu = kTransform, .kinds = kAll, .limitable = true, .handler = FlipHandler},
    {.id = Mirror, .caption = "Mirror", .menu = kTransform, .kinds = kAll, .limitable = true, .handler = MirrorHandler},
    {.id = Rotate,
     .caption = "Rotate...",
     .menu = kTransform,
     .kinds = kAll,
     .limitable = true,
     .parameters = kRotateParams,
     .handler = RotateHandler},
    {.id = RotateLeft,
     .caption = "Rotate left",
     .menu = kTransform,
     .kinds = kAll,
     .limitable = true,
     .handler = RotateLeftHandler},
    {.id = RotateRight,
     .caption = "Rotate right",
     .menu = kTransform,
     .kinds = kAll,
     .limitable = true,
     .handler = RotateRightHandler},
    {.id = Rotate180,
     .caption = "Rotate 180°",
     .menu = kTransform,
     .kinds = kAll,
     .limitable = true,
     .handler = Rotate180Handler},
    {.id = Resize,
     .caption = "Resize...",
     .menu = kTransform,
     .kinds = kAll,
     .limitable = true,
     .parameters = kResizeParams,
     .handler = ResizeHandler},
    {.id = ResizeCanvas,
     .caption = "Resize canvas...",
     .menu = kTransform,
     .kinds = GPC,
     .limitable = true,
     .parameters = kResizeCanvasParams,
     .handler = ResizeCanvasHandler},
    {.id = Repeat,
     .caption = "Repeat...",
     .menu = kTransform,
     .kinds = kAll,
     .limitable = true,
     .parameters = kRepeatParams,
     .handler = RepeatHandler},
    {.id = DeskewImage,
     .caption = "Deskew image",
     .menu = kTransform,
     .kinds = GC,
     .limitable = true,
     .parameters = kDeskewParams,
     .handler = DeskewHandler},
    {.id = LensDistortionCorrection,
     .caption = "Lens distortion correction...",
     .menu = kTransform,
     .kinds = GC,
     .parameters = kLensParams,
     .handler = LensDistortionCorrectionHandler},
    {.id = Warp,
     .caption = "Warp...",
     .menu = kTransform,
     .kinds = GC,
     .limitable = true,
     .parameters = kWarpParams,
     .handler = WarpHandler},

    {.id = HistogramAndColorCurves,
     .caption = "Histogram and color curves",
     .menu = kColor,
     .kinds = GC,
     .limitable = true},
    {.id = ColorMapper,
     .caption = "Color mapper...",
     .menu = kColor,
     .kinds = GC,
     .limitable = true,
     .parameters = kColorMapperParams,
     .handler = ColorMapperHandler},
    {.id = ColorBalanceAndCurves,
     .caption = "Color balance and curves...",
     .menu = kColor,
     .kinds = C,
     .limitable = true,
     .parameters = kColorBalanceParams,
     .handler = ColorBalanceAndCurvesHandler},
    {.id = Saturation,
     .caption = "Saturation...",
     .menu = kColor,
     .kinds = C,
     .limitable = true,
     .parameters = kSaturationParams,
     .handler = SaturationHandler},
    {.id = IncreaseLocalContrast,
     .caption = "Increases local contrast...",
     .menu = kColor,
     .kinds = GC,
     .limitable = true,
     .parameters = kLocalContrastParams,
     .handler = IncreaseLocalContrastHandler,
     .cliName = "increase-local-contrast"},
    {.id = AutoColorCorrection,
     .caption = "Auto color correction...",
     .menu = kColor,
     .kinds = GC,
     .limitable = true,
     .parameters = kAutoColorCorrectionParams,
     .handler = AutoColorCorrectionHandler},
    {.id = AdjustWhiteBalance,
     .caption = "Adjust white balance...",
     .menu = kColor,
     .kinds = C,
     .parameters = kWhiteBalanceParams,
     .handler = AdjustWhiteBalanceHandler},
    {.id = ColorMatching,
     .caption = "Color matching...",
     .menu = kColor,
     .rule = E::KindsWithSelection,
     .kinds = C,
     .parameters = kColorMatchingParams,
     .handler = ColorMatchingHandler},
    {.id = RedEyeRemoval,
     .caption = "Red eye removal",
     .menu = kColor,
     .kinds = C,
     .parameters = kRedEyeParams,
     .handler = RedEyeRemovalHandler},
    {.id = ApplyThreshold,
     .caption = "Apply threshold...",
     .menu = kColor,
     .kinds = GC,
     .limitable = true,
     .parameters = kThresholdParams,
     .handler = ApplyThresholdHandler},
    {.id = RegionFill,
     .caption = "Region fill...",
     .menu = kColor,
     .kinds = GC,
     .limitable = true,
     .parameters = kRegionFillParams,
     .handler = RegionFillHandler},
    {.id = EditPalette,
     .caption = "Edit palette...",
     .menu = kColor,
     .kinds = GP,
     .limitable = true,
     .parameters = kEditPaletteParams,
     .handler = EditPaletteHandler},
    {.id = ImportPalette,
     .caption = "Import palette...",
     .menu = kColor,
     .kinds = GPC,
     .limitable = true,
     .parameters = kImportPaletteParams,
     .handler = ImportPaletteHandler},
    {.id = OptimizePalette,
     .caption = "Optimize palette",
     .menu = kColor,
     .kinds = GP,
     .limitable = true,
     .handler = OptimizePaletteHandler},

    {.id = ConvertTo256Colors,
     .caption = "Convert to 256 colors...",
     .menu = kQuantize,
     .kinds = GC,
     .limitable = true,
     .parameters = kConvertTo256Params,
     .handler = ConvertTo256ColorsHandler},
    {.id = SpecifyMaximumNumberOfColors,
     .caption = "Specify maximum number of colors...",
     .menu = kQuantize,
     .kinds = GC,
     .limitable = true,
     .parameters = kMaxColorsParams,
     .handler = SpecifyMaximumNumberOfColorsHandler,
     .promptCaption = "Color reduction"},
    {.id = IGSQuantize,
     .caption = "IGS quantize...",
     .menu = kQuantize,
     .kinds = GC,
     .limitable = true,
     .parameters = kIgsParams,
     .handler = IGSQuantizeHandler},
    {.id = RandomRaster,
     .caption = "1 bit per plane, random raster",
     .menu = kQuantize,
     .kinds = GC,
     .limitable = true,
     .handler = RandomRasterHandler},
    {.id = PatternRaster,
     .caption = "1 bit per plane, pattern raster",
     .menu = kQuantize,
     .kinds = GC,
     .limitable = true,
     .handler = PatternRasterHandler},
    {.id = Pattern2x2,
     .caption = "2x2 pattern",
     .menu = kQuantize,
     .kinds = GPC,
     .limitable = true,
     .handler = Pattern2x2Handler},

    {.id = Smooth,
     .caption = "Smooth...",
     .menu = kFilters,
     .kinds = GCM,
     .limitable = true,
     .parameters = kSmoothParams,
     .handler = SmoothHandler},
    {.id = Sharpen,
     .caption = "Sharpen...",
     .menu = kFilters,
     .kinds = GCM,
     .limitable = true,
     .parameters = kSharpenParams,
     .handler = SharpenHandler},
    {.id = MedianFilter,
     .caption = "Median filter...",
     .menu = kFilters,
     .rule = E::AnyDocument,
     .kinds = kAll,
     .limitable = true,
     .parameters = kMedianParams,
     .handler = MedianFilterHandler},
    {.id = HighpassFilter,
     .caption = "Highpass filter...",
     .menu = kFilters,
     .rule = E::AnyDocument,
     .kinds = kAll,
     .limitable = true,
     .parameters = kHighpassParams,
     .handler = HighpassFilterHandler},
    {.id = UserDefinedFilter,
     .caption = "User defined filter...",
     .menu = kFilters,
     .kinds = GCM,
     .limitable = true,
     .parameters = kUserFilterParams,
     .handler = UserDefinedFilterHandler},
    {.id = AdaptiveNoiseReduction,
     .caption = "Adaptive noise reduction...",
     .menu = kFilters,
     .kinds = GC,
     .limitable = true,
     .parameters = kAdaptiveNoiseParams,
     .handler = AdaptiveNoiseReductionHandler},
    {.id = AdaptiveSmoothSharpen,
     .caption = "Adaptive smooth/sharpen filter...",
     .menu = kFilters,
     .kinds = GC,
     .limitable = true,
     .parameters = kAdaptiveSmoothSharpenParams,
     .handler = AdaptiveSmoothSharpenHandler},
    {.id = LocalHistogramEqualization,
     .caption = "Local histogram equalization...",
     .menu = kFilters,
     .kinds = GC,
     .limitable = true,
     .parameters = kLocalHistogramParams,
     .handler = LocalHistogramEqualizationHandler},
    {.id = StatisticalImageEnhancement,
     .caption = "Statistical image enhancement...",
     .menu = kFilters,
     .kinds = GC,
     .limitable = true,
     .parameters = kStatisticalParams,
     .handler = StatisticalImageEnhancementHandler},
    {.id = JPEGFilter,
     .caption = "JPEG filter",
     .menu = kFilters,
     .kinds = GC,
     .limitable = true,
     .handler = JPEGFilterHandler},
    {.id = DeInterlace,
     .caption = "De-interlace...",
     .menu = kFilters,
     .kinds = GC,
     .limitable = true,
     .parameters = kDeInterlaceParams,
     .handler = DeInterlaceHandler},
    {.id = LappFilter,
     .caption = "Lapp filter...",
     .menu = kFilters,
     .kinds = GPC,
     .limitable = true,
     .parameters = kLappParams,
     .handler = LappFilterHandler},
    {.id = OutOfFocusBlur,
     .caption = "Out of focus blur...",
     .menu = kFilters,
     .kinds = GC,
     .limitable = true,
     .parameters = kFocusBlurParams,
     .handler = OutOfFocusBlurHandler},
    {.id = FrequencyDomainFilter,
     .caption = "Frequency domain filter...",
     .menu = kFilters,
     .kinds = GC,
     .limitable = true,
     .parameters = kFrequencyFilterParams,
     .handler = FrequencyDomainFilterHandler},
    {.id = RestorationByDeconvolution,
     .caption = "Restoration by deconvolution...",
     .menu = kFilters,
     .rule = E::AnyDocument,
     .kinds = kAll,
     .limitable = true,
     .parameters = kRestorationParams,
     .handler = RestorationByDeconvolutionHandler},
    {.id = TextureSynthesis,
     .caption = "Texture synthesis...",
     .menu = kFilters,
     .kinds = GPC,
     .parameters = kTextureParams,
     .handler = TextureSynthesisHandler},
    {.id = SquareDifference,
     .caption = "Square difference",
     .menu = kEdges,
     .kinds = GC,
     .limitable = true,
     .parameters = kGrayParams,
     .handler = SquareDifferenceHandler},
    {.id = Difference,
     .caption = "Difference",
     .menu = kEdges,
     .kinds = GC,
     .limitable = true,
     .parameters = kGrayParams,
     .handler = DifferenceHandler},

    {.id = WhiteNoise,
     .caption = "White noise...",
     .menu = kNoise,
     .kinds = GC,
     .limitable = true,
     .parameters = kWhiteNoiseParams,
     .handler = WhiteNoiseHandler},
    {.id = SaltAndPepperNoise,
     .caption = "Salt && pepper noise...",
     .menu = kNoise,
     .kinds = GC,
     .limitable = true,
     .parameters = kSaltAndPepperParams,
     .handler = SaltAndPepperNoiseHandler},

    {.id = Erosion,
     .caption = "Erosion",
     .menu = kMorphology,
     .kinds = GC,
     .limitable = true,
     .handler = ErosionHandler},
    {.id = Dilation,
     .caption = "Dilation",
     .menu = kMorphology,
     .kinds = GC,
     .limitable = true,
     .handler = DilationHandler},
    {.id = Open, .caption = "Open", .menu = kMorphology, .kinds = GC, .limitable = true, .handler = OpenHandler},
    {.id = CloseMorphology,
     .caption = "Close",
     .menu = kMorphology,
     .kinds = GC,
     .limitable = true,
     .handler = CloseHandler},
    {.id = Skeletonize,
     .caption = "Skeletonize",
     .menu = kMorphology,
     .kinds = GC,
     .limitable = true,
     .handler = SkeletonizeHandler},

    {.id = FourierTransform,
     .caption = "Fourier transform",
     .menu = kMaps,
     .route = R::MapTransform,
     .rule = E::SpatialTransform,
     .kinds = kAll,
     .mapHandler = FourierTransformHandler},
    {.id = InverseFourierTransform,
     .caption = "Inverse Fourier transform",
     .menu = kMaps,
     .route = R::MapTransform,
     .rule = E::MapHoldingFourier,
     .kinds = M,
     .mapHandler = InverseFourierTransformHandler},
    {.id = DiscreteCosineTransform,
     .caption = "Discrete cosine transform",
     .menu = kMaps,
     .route = R::MapTransform,
     .rule = E::SpatialTransform,
     .kinds = kAll,
     .mapHandler = DiscreteCosineTransformHandler},
    {.id = InverseDiscreteCosineTransform,
     .caption = "Inverse discrete cosine transform",
     .menu = kMaps,
     .route = R::MapTransform,
     .rule = E::MapHoldingCosine,
     .kinds = M,
     .mapHandler = InverseDiscreteCosineTransformHandler},
    {.id = DistanceTransform,
     .caption = "Distance transform",
     .menu = kMaps,
     .route = R::MapTransform,
     .kinds = GPC,
     .mapHandler = DistanceTransformHandler},
    {.id = StatisticsMap,
     .caption = "Statistics map...",
     .menu = kMaps,
     .route = R::MapTransform,
     .kinds = GPC,
     .parameters = kStatisticsMapParams,
     .mapHandler = StatisticsMapHandler,
     .promptCaption = "Statistics"},
    {.id = ConvertToFloatingPointMap,
     .caption = "Convert to floating point map",
     .menu = kMaps,
     .route = R::MapTransform,
     .kinds = GC,
     .mapHandler = ConvertToFloatingPointMapHandler},
};

}  // namespace

// Returns the whole table in written order, which is menu order within each menu. The span views
// static storage, so it stays valid for the program's life.
std::span<const TCommandRow> OperationCatalogue() { return kRows; }

// Finds a row by id with a linear scan and returns a reference into the static table. If an id
// appeared twice, the earlier row would win.
const TCommandRow& CommandRow(TCommandId id) {
  // Rows are matched on id alone; menu, route and caption play no part.
  for (const TCommandRow& row : kRows)
    if (row.id == id) return row;
  // An id with no row is an error here, not a null result as in FindCommandByCliName.
  throw Exception("Unknown command");
}

// Finds a parameter by its CLI name among one row's specs. A row without parameters has an empty
// span, so any name throws. Rows that share an array, such as the three using kGrayParams, return
// the same spec.
const TParameterSpec& CommandParameter(TCommandId id, std::string_view name) {
  // CommandRow throws first for an unknown id, so this loop only ever walks a real row's
  // parameters.
  for (const TParameterSpec& spec : CommandRow(id).parameters)
    if (spec.name == name) return spec;
  // The message includes the missing name.
  throw Exception("Unknown parameter: " + std::string(name));
}

// Maps a command-line name to its row, or returns null when none matches. Each call rebuilds every
// row's name with CliName, so the cost grows with the table. The first match in table order wins.
const TCommandRow* FindCommandByCliName(std::string_view name) {
  // Shell-routed rows are skipped, so File's Close can never answer for the morphology row
  // captioned Close. Shell commands cannot be found by name here.
  for (const TCommandRow& row : kRows)
    if (row.route != TCommandRoute::Shell && CliName(row) == name) return &row;
  // No match comes back as null, and the caller decides whether that is an error.
  return nullptr;
}

// Turns a menu caption into plain words: accelerator markers go, a doubled '&' becomes one literal
// '&', and trailing dots go. For example, 'Save &as...' gives 'Save as', and 'Salt && pepper
// noise...' gives 'Salt & pepper noise'.
std::string UndoName(std::string_view caption) {
  // The result is built byte by byte, and bytes other than '&' pass through unchanged, so the
  // UTF-8 degree sign in 'Rotate 180°' survives.
  std::string name;
  // An index loop is used because the doubled-'&' case has to advance past the second character.
  for (size_t i = 0; i < caption.size(); ++i) {
    // A single '&' marks the accelerator and is dropped, so '&Close' gives 'Close'.
    if (caption[i] == '&') {
      // The bounds check means a lone '&' at the end is simply dropped. The ++i consumes the
      // second '&' so it is not read again as a marker.
      if (i + 1 < caption.size() && caption[i + 1] == '&') name += caption[++i];
      continue;
    }
    // Any other character is copied as it is.
    name += caption[i];
  }
  // The ellipsis goes first, then the loop after it drops any dots still trailing, so 'A....' ends
  // as 'A'. A caption of only dots becomes empty.
  if (name.ends_with("...")) name.resize(name.size() - 3);
  while (!name.empty() && name.back() == '.') name.pop_back();
  // An empty caption gives an empty name; nothing here throws.
  return name;
}

// Gives a row's command-line name, the one FindCommandByCliName compares against. A changed
// caption therefore renames the command on the command line unless the row sets cliName.
std::string CliName(const TCommandRow& row) {
  // An explicit name is returned untouched, such as 'increase-local-contrast' for the row
  // captioned 'Increases local contrast...'.
  if (!row.cliName.empty()) return std::string(row.cliName);
  // Cleaned caption: 'Resize...' becomes 'Resize', and 'Salt && pepper noise...' becomes 'Salt &
  // pepper noise'.
  std::string words = UndoName(row.caption);
  // A trailing colon left once the dots are gone is dropped before hyphenating.
  if (!words.empty() && words.back() == ':') words.pop_back();
  // HyphenatedName from base/TextFormat.h makes the final form from the cleaned words.
  return HyphenatedName(words);
}

}  // namespace pixtrel
