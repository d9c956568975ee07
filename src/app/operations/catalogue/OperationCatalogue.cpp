#include "app/operations/catalogue/OperationCatalogue.h"

#include "app/operations/handlers/AdaptiveHandlers.h"
#include "app/operations/handlers/BasicHandlers.h"
#include "app/operations/handlers/EnhancementHandlers.h"
#include "app/operations/handlers/FilterHandlers.h"
#include "app/operations/handlers/GeometryHandlers.h"
#include "app/operations/handlers/ManipulationHandlers.h"
#include "app/operations/handlers/MapHandlers.h"
#include "app/operations/handlers/MorphologyHandlers.h"
#include "app/operations/handlers/ReductionHandlers.h"
#include "app/operations/handlers/ResizeHandlers.h"
#include "app/operations/handlers/ToneHandlers.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

using enum TCommandId;
using R = TCommandRoute;
using E = TEnableRule;

constexpr uint8_t G = kKindGray, P = kKindPalette, C = kKindColor, M = kKindMap;
constexpr uint8_t kAll = kKindAny, GC = G | C, GPC = G | P | C, GCM = G | C | M, GP = G | P;

constexpr char kFile[] = "File";
constexpr char kEdit[] = "Edit";
constexpr char kView[] = "View";
constexpr char kWindow[] = "Window";
constexpr char kOps[] = "Operations";
constexpr char kTransform[] = "Operations/Transform";
constexpr char kColor[] = "Operations/Color";
constexpr char kQuantize[] = "Operations/Quantize";
constexpr char kFilters[] = "Operations/Filters";
constexpr char kEdges[] = "Operations/Filters/Edge detection";
constexpr char kNoise[] = "Operations/Noise";
constexpr char kMorphology[] = "Operations/Morphological operations";
constexpr char kMaps[] = "Operations/Transforms to maps";

using Spec = TParameterSpec;
using enum TParameterType;

constexpr Spec kInvertParams[] = {{"gamma", Float, 1, 0.1, 10, {}, TParameterSource::GammaSetting}};
// Angle in degrees, counter-clockwise; background -1 takes the image's dominant colour.
constexpr Spec kRotateParams[] = {{"angle", Float, 90, -1e100, 1e100},
                                  {"background", Integer, -1, -1, 0xFFFFFF},
                                  {"gamma", Float, 2.2, 0.1, 10, {}, TParameterSource::GammaSetting}};
// Background -1 takes the image's dominant colour.
constexpr Spec kDeskewParams[] = {{"background", Integer, -1, -1, 0xFFFFFF},
                                  {"gamma", Float, 2.2, 0.1, 10, {}, TParameterSource::GammaSetting}};
// Width and height 0 keep the present size; position 0..8 is the old image's anchor, row-major
// from the top-left.
constexpr Spec kResizeCanvasParams[] = {{"width", Integer, 0, 0, 32767},
                                        {"height", Integer, 0, 0, 32767},
                                        {"position", Integer, 0, 0, 8},
                                        {"background", Integer, 0, 0, 0xFFFFFF}};
// Width and height 0 keep the present size; the method is a name of ResizeMethodName.
constexpr Spec kResizeParams[] = {{"width", Integer, 0, 0, 32767},
                                  {"height", Integer, 0, 0, 32767},
                                  {"method", Text, 0, 0, 0, "wiener-filter-m-4"},
                                  {"gamma", Float, 2.2, 0.1, 10, {}, TParameterSource::GammaSetting}};
constexpr Spec kRepeatParams[] = {{"repeat-horizontally", Integer, 1, 1, 1000},
                                  {"repeat-vertically", Integer, 1, 1, 1000}};
constexpr Spec kLappParams[] = {{"number-of-iterations", Integer, 16, 1, 1000000}};
constexpr Spec kIgsParams[] = {{"quantization-levels", Integer, 16, 2, 256}};
// The largest channel difference d (the fill takes squared colour distances up to 3 d²) and the
// fill colour (0xBBGGRR, the left-button colour, magenta at start).
constexpr Spec kRegionFillParams[] = {{"max-channel-difference", Float, 10, 0, 255},
                                      {"color", Integer, 0xFF00FF, 0, 0xFFFFFF, {}, TParameterSource::LeftButtonColor}};
// The red-eye threshold setting: red must exceed threshold / 16 times green and blue.
constexpr Spec kRedEyeParams[] = {{"threshold", Integer, 24, 0, 1000, {}, TParameterSource::RedEyeThresholdSetting}};
// Filter size; focus position and depth of field in percent of the image height.
constexpr Spec kFocusBlurParams[] = {
    {"filter-size", Float, 4, 1, 1000}, {"focus-position", Float, 70, 0, 100}, {"depth-of-field", Float, 30, 0, 200}};
constexpr Spec kMaxColorsParams[] = {{"specify-maximum-number-of-colors", Integer, 256, 8, 16777216}};
// Grey conversion at the gamma setting.
constexpr Spec kGrayParams[] = {{"gamma", Float, 1, 0.1, 10, {}, TParameterSource::GammaSetting}};
// 0 nearest colour, 1 Burkes, 2 Floyd-Steinberg, 3..5 IGS high, medium, low dithering; the
// system colours kept in the palette (methods 0..2).
constexpr Spec kConvertTo256Params[] = {{"dithering", Integer, 0, 0, 5},
                                        {"include-windows-system-colors", Integer, 0, 0, 1}};
// The target colour (0xBBGGRR, the mean of the other image's selection), the colour model (0 RGB,
// 1 YCbCr, 2 HSI), the two check boxes, and the source colour (-1: the mean of the selection).
constexpr Spec kColorMatchingParams[] = {{"target-color", Integer, 0, 0, 0xFFFFFF},
                                         {"color-model", Integer, 0, 0, 2},
                                         {"gamma-mapping", Integer, 0, 0, 1},
                                         {"maintain-light", Integer, 1, 0, 1},
                                         {"source-color", Integer, -1, -1, 0xFFFFFF}};
constexpr Spec kMedianParams[] = {{"size", Integer, 3, 2, 1000}};
constexpr Spec kSharpenParams[] = {{"strength", Float, 10, 0, 10000},
                                   {"edge-detection", Float, 1, 0, 10000},
                                   {"treat-color-planes-separately", Integer, 0, 0, 1}};
constexpr Spec kAdaptiveNoiseParams[] = {{"window-size", Integer, 5, 3, 55},
                                         {"strength", Float, 10, 0, 10000},
                                         {"chroma-strength", Float, 0, 0, 10000},
                                         {"method", Integer, 1, 0, 1},
                                         {"double-size", Integer, 0, 0, 1}};
constexpr Spec kAdaptiveSmoothSharpenParams[] = {
    {"smooth", Float, 2, 0, 10000}, {"sharpen", Float, 5, 0, 10000}, {"edge-detection", Float, 1, 0, 10000}};
// Direction 0 both, 1 horizontal, 2 vertical; filter type 0 IIR, 1 circular blur, 2 Gauss blur.
constexpr Spec kSmoothParams[] = {{"filter-size", Float, 1, 0, 100000},
                                  {"direction", Integer, 0, 0, 2},
                                  {"filter-type", Integer, 0, 0, 2},
                                  {"gamma", Float, 1, 0.1, 10, {}, TParameterSource::GammaSetting}};
constexpr Spec kHighpassParams[] = {
    {"filter-size", Float, 1, 0, 100000}, {"direction", Integer, 0, 0, 2}, {"absolute-value", Integer, 0, 0, 1}};
// A filter file, or (file empty) predefined filter "preset" 0..9 with its size or factor; colour
// plane 0 blue, 1 green, 2 red, 3 all.
constexpr Spec kUserFilterParams[] = {{"file", Text, 0, 0, 0, ""},
                                      {"preset", Integer, -1, -1, 9},
                                      {"preset-parameter", Float, 3, 1, 10},
                                      {"color-plane", Integer, 3, 0, 3}};
constexpr Spec kSaturationParams[] = {{"saturation", Float, 1, 0, 100}};
constexpr Spec kThresholdParams[] = {{"threshold-value", Integer, 127, 0, 254}};
// "even" is the dialog's radio choice: 1 rebuilds the even rows, 0 (the default) the odd ones.
constexpr Spec kDeInterlaceParams[] = {{"threshold-value", Integer, 10, 0, 255}, {"even", Integer, 0, 0, 1}};
constexpr Spec kWhiteNoiseParams[] = {{"noise-strength", Integer, 11, 0, 20000}};
constexpr Spec kSaltAndPepperParams[] = {{"noise-strength", Float, 10, 0, 1000}};
// Local contrast: method 0 "Histogram (RGB)", 1 "Histogram (Y)", 2 "Reduce shadows", 3 "Auto
// gradient"; the edge strength acts on method 1 only, the saturation on method 1 with colour.
constexpr Spec kLocalContrastParams[] = {{"method", Integer, 0, 0, 3},         {"contrast", Float, 100, 1, 10000},
                                         {"filter-size", Float, 50, 1, 1000},  {"saturation", Float, 100, 0, 100},
                                         {"low-gamma", Integer, 0, 0, 100},    {"high-gamma", Integer, 0, 0, 100},
                                         {"edge-detection", Float, 0, 0, 1000}};
constexpr Spec kLocalHistogramParams[] = {{"window-size", Integer, 11, 2, 1000}};
constexpr Spec kStatisticalParams[] = {{"k", Float, 0.5, 0, 1e10}};
constexpr Spec kStatisticsMapParams[] = {{"window-size", Integer, 9, 2, 1000}};
constexpr Spec kExpressionParams[] = {
    {"expression", Text, 0, 0, 0,
     ":a=-0.2; :s=2/(Width+Height); :X=x-Width/2; :Y=y-Height/2; :D=((X*s)^2+(Y*s)^2)*a; "
     "P(X*(1+D)+Width/2,Y*(1+D)+Height/2)"}};

// Colour mapper: the preset (0 "Exposure" ... 7 "Expression") and the plane (0 blue, 1 green,
// 2 red, 3 all, 4 luminance), each preset's own parameters, "file", a colour-map file whose
// table is used instead of the preset's, and "table", the 256 levels of a table edited by hand
// (smoothed or drawn in the dialog), which wins over both.
constexpr Spec kColorMapperParams[] = {{"preset", Integer, 0, 0, 7},
                                       {"plane", Integer, 3, 0, 4},
                                       {"black", Integer, 0, -127, 255},
                                       {"white", Integer, 255, 0, 382},
                                       {"gamma", Float, 1, 0.1, 5},
                                       {"brightness", Integer, 0, -127, 127},
                                       {"contrast", Integer, 0, -127, 127},
                                       {"threshold", Integer, 127, -255, 255},
                                       {"quantization-levels", Integer, 256, 2, 256},
                                       {"zero-point", Integer, 127, 0, 255},
                                       {"points", Text, 0, 0, 0, "0,0 63,63 127,127 192,192 255,255"},
                                       {"map-function", Text, 0, 0, 0, ":s=s*(x>0)+hx; s/count"},
                                       {"color-range-0-1", Integer, 1, 0, 1},
                                       {"file", Text, 0, 0, 0, ""},
                                       {"table", Text, 0, 0, 0, ""}};
// Colour balance: the model (0 RGB, 1 CMY, 2 YCbCr, 3 YIQ, 4 Lab, 5 HSI) and the preset (0 ... 15
// in the dialog's order); "Exposure" and "Brightness & contrast" take their named rows, the
// per-channel presets "row-1" ... "row-3" (planes in the model's order); "channels" (bits 0..2)
// are the checked channels of presets 0, 1, 14 and 15; "color" (0xBBGGRR) is the colour that
// "Keep" and "Replace" select by.
constexpr Spec kColorBalanceParams[] = {{"model", Integer, 0, 0, 5},
                                        {"preset", Integer, 0, 0, 15},
                                        {"black-point", Integer, 0, -85, 255},
                                        {"white-point", Integer, 255, 0, 340},
                                        {"gamma", Float, 1, 0, 10},
                                        {"brightness", Integer, 0, -255, 255},
                                        {"contrast", Integer, 0, -255, 255},
                                        {"row-1", Float, 0, -255, 340},
                                        {"row-2", Float, 0, -255, 340},
                                        {"row-3", Float, 0, -255, 340},
                                        {"channels", Integer, 7, 0, 7},
                                        {"points", Text, 0, 0, 0, "0,0 255,255"},
                                        {"map-function", Text, 0, 0, 0, "abs(x-0.499)*2"},
                                        {"color-range-0-1", Integer, 1, 0, 1},
                                        {"color", Integer, 0, 0, 0xFFFFFF}};
// 0 saturation ("Насыщеность"), 1 "RGB split planes", 2 "Luminance plane"; 8-bit images ignore it.
constexpr Spec kAutoColorCorrectionParams[] = {{"mode", Integer, 0, 0, 2}};
// The red, green and blue rows of the Scale preset ("r,g,b", gain (row + 255) / 255); empty
// measures them over the selection's bounding rectangle or the whole image.
constexpr Spec kWhiteBalanceParams[] = {{"rows", Text, 0, 0, 0, ""}};

constexpr std::span<const Spec> kNone;

// Rows in menu order within each menu.
constexpr TCommandRow kRows[] = {
    // id, caption, English meaning, menu, route, tag, rule, kinds, limitable, parameters, handler
    {Close, "&Close", "", kFile, R::Shell, 0, E::AnyDocument, kAll, false, kNone, nullptr},
    {Reload, "Reload", "", kFile, R::Shell, 0, E::FromFile, kAll, false, kNone, nullptr},
    {Save, "&Save", "", kFile, R::Shell, 0, E::AnyDocument, kAll, false, kNone, nullptr},
    {SaveAs, "Save &as...", "", kFile, R::Shell, 0, E::AnyDocument, kAll, false, kNone, nullptr},
    {Print, "&Print...", "", kFile, R::Shell, 0, E::AnyDocument, kAll, false, kNone, nullptr},
    {Copy, "&Copy", "", kEdit, R::Shell, 0, E::AnyDocument, kAll, false, kNone, nullptr},
    {PasteToSelection, "Paste to selection", "", kEdit, R::Shell, 0, E::ImageWindow, GPC, false, kNone, nullptr},
    {Crop, "Crop", "", kEdit, R::Shell, 0, E::KindsWithSelection, GPC, false, kNone, nullptr},
    {CreateImageFromSelection, "Create image from selection", "", kEdit, R::Shell, 0, E::SelectionRectangle, kAll,
     false, kNone, nullptr},
    {ClearSelection, "Clear selection", "", kEdit, R::Shell, 0, E::AnySelection, kAll, false, kNone, nullptr},
    {ClearOutsideSelection, "Clear outside selection", "", kEdit, R::Shell, 0, E::KindsWithSelection, M, false, kNone,
     nullptr},
    {InvertSelection, "Invert selection", "", kEdit, R::Shell, 0, E::ImageWindow, GPC, false, kNone, nullptr},
    {AutoShrinkSelection, "Auto shrink selection", "", kEdit, R::Shell, 0, E::AnyDocument, kAll, false, kNone, nullptr},
    {SelectFromImage, "Выбрать из картинок", "Select from image", kEdit, R::Shell, 0, E::ImageWindow, GPC, false, kNone,
     nullptr},
    {SelectFromColors, "Select from colours...", "", kEdit, R::Shell, 0, E::Kinds, C, false, kNone, nullptr},
    {ShowImageInformation, "Show image information", "", kView, R::Shell, 0, E::Kinds, GPC, false, kNone, nullptr},
    {ComplexRepresentation, "Complex representation", "", kView, R::Shell, 0, E::Kinds, M, false, kNone, nullptr},
    {VisualizationPalette, "Visualization palette", "", kView, R::Shell, 0, E::Kinds, G | M, false, kNone, nullptr},
    {Tile, "&Tile", "", kWindow, R::Shell, 0, E::AnyDocument, kAll, false, kNone, nullptr},
    {AutoSizeWindow, "Auto size window", "", kWindow, R::Shell, 0, E::AnyDocument, kAll, false, kNone, nullptr},
    {AlignZoomAndPositions, "Align zoom and positions", "", kWindow, R::Shell, 0, E::SeveralWindows, kAll, false, kNone,
     nullptr},
    {CloseAll, "Close all", "", kWindow, R::Shell, 0, E::AnyDocument, kAll, false, kNone, nullptr},

    {Invert, "Инвертировать", "Invert", kOps, R::Tag, 3, E::Kinds, GPC, true, kInvertParams, InvertHandler},
    {ConvertToGrayscale, "Convert to grayscale", "", kOps, R::Identity, 0, E::Kinds, P | C | M, true, kGrayParams,
     ConvertToGrayscaleHandler},
    {TreatAsGrayscale, "Treat as grayscale", "", kOps, R::Identity, 0, E::Kinds, P, true, kNone,
     TreatAsGrayscaleHandler},
    {ConvertTo24Bit, "Convert to 24 bit", "", kOps, R::Identity, 0, E::Kinds, GP, false, kNone, ConvertTo24BitHandler},
    {UpdateWithExpression, "Update with expression...", "", kOps, R::Tag, 26, E::Kinds, GCM, true, kExpressionParams,
     nullptr},
    {Characterize, "Characterize...", "", kOps, R::Shell, 0, E::Kinds, G | M, false, kNone, nullptr},
    {SplitColorPlanes, "Split color planes", "", kOps, R::Shell, 0, E::Kinds, C, false, kNone, nullptr},

    {Flip, "Flip", "", kTransform, R::Identity, 0, E::Kinds, kAll, true, kNone, FlipHandler},
    {Mirror, "Mirror", "", kTransform, R::Identity, 0, E::Kinds, kAll, true, kNone, MirrorHandler},
    {Rotate, "Rotate...", "", kTransform, R::Identity, 0, E::Kinds, kAll, true, kRotateParams, RotateHandler},
    {RotateLeft, "Rotate left", "", kTransform, R::Identity, 0, E::Kinds, kAll, true, kNone, RotateLeftHandler},
    {RotateRight, "Rotate right", "", kTransform, R::Identity, 0, E::Kinds, kAll, true, kNone, RotateRightHandler},
    {Rotate180, "Rotate 180°", "", kTransform, R::Identity, 0, E::Kinds, kAll, true, kNone, Rotate180Handler},
    {Resize, "Resize...", "", kTransform, R::Identity, 0, E::Kinds, kAll, true, kResizeParams, ResizeHandler},
    {ResizeCanvas, "Изменение размера холста ...", "Resize canvas", kTransform, R::Identity, 0, E::Kinds, GPC, true,
     kResizeCanvasParams, ResizeCanvasHandler},
    {Repeat, "Repeat...", "", kTransform, R::Identity, 0, E::Kinds, kAll, true, kRepeatParams, RepeatHandler},
    {DeskewImage, "Deskew image", "", kTransform, R::Identity, 0, E::Kinds, GC, true, kDeskewParams, DeskewHandler},
    {LensDistortionCorrection, "Lens distortion correction...", "", kTransform, R::Identity, 0, E::Kinds, GC, false,
     kNone, nullptr},
    {Warp, "Warp...", "", kTransform, R::Identity, 0, E::Kinds, GC, true, kNone, nullptr},

    {HistogramAndColorCurves, "Histogram and color curves", "", kColor, R::Identity, 0, E::Kinds, GC, true, kNone,
     nullptr},
    {ColorMapper, "Color mapper...", "", kColor, R::Identity, 0, E::Kinds, GC, true, kColorMapperParams,
     ColorMapperHandler},
    {ColorBalanceAndCurves, "Color balance and curves...", "", kColor, R::Tag, 24, E::Kinds, C, true,
     kColorBalanceParams, ColorBalanceAndCurvesHandler},
    {Saturation, "Saturation...", "", kColor, R::Tag, 23, E::Kinds, C, true, kSaturationParams, SaturationHandler},
    {IncreaseLocalContrast, "Increases local contrast...", "Increase local contrast", kColor, R::Tag, 25, E::Kinds, GC,
     true, kLocalContrastParams, IncreaseLocalContrastHandler},
    {AutoColorCorrection, "Auto color correction...", "", kColor, R::Identity, 0, E::Kinds, GC, true,
     kAutoColorCorrectionParams, AutoColorCorrectionHandler},
    {AdjustWhiteBalance, "Adjust white balance...", "", kColor, R::Identity, 0, E::Kinds, C, false, kWhiteBalanceParams,
     AdjustWhiteBalanceHandler},
    {ColorMatching, "Color matching...", "", kColor, R::Identity, 0, E::KindsWithSelection, C, false,
     kColorMatchingParams, ColorMatchingHandler},
    {RedEyeRemoval, "Red eye removal", "", kColor, R::Identity, 0, E::Kinds, C, false, kRedEyeParams,
     RedEyeRemovalHandler},
    {ApplyThreshold, "Apply threshold...", "", kColor, R::Identity, 0, E::Kinds, GC, true, kThresholdParams,
     ApplyThresholdHandler},
    {RegionFill, "Region fill...", "", kColor, R::Identity, 0, E::Kinds, GC, true, kRegionFillParams,
     RegionFillHandler},
    {EditPalette, "Edit palette...", "", kColor, R::Identity, 0, E::Kinds, GP, true, kNone, nullptr},
    {ImportPalette, "Import palette...", "", kColor, R::Identity, 0, E::Kinds, GPC, true, kNone, nullptr},
    {OptimizePalette, "Optimize palette", "", kColor, R::Identity, 0, E::Kinds, GP, true, kNone,
     OptimizePaletteHandler},

    {ConvertTo256Colors, "Convert to 256 colors...", "", kQuantize, R::Identity, 0, E::Kinds, GC, true,
     kConvertTo256Params, ConvertTo256ColorsHandler},
    {SpecifyMaximumNumberOfColors, "Specify maximum number of colors...", "", kQuantize, R::Identity, 0, E::Kinds, GC,
     true, kMaxColorsParams, SpecifyMaximumNumberOfColorsHandler},
    {IGSQuantize, "IGS quantize...", "", kQuantize, R::Identity, 0, E::Kinds, GC, true, kIgsParams, IGSQuantizeHandler},
    {RandomRaster, "1 bit per plane, random raster", "", kQuantize, R::Identity, 0, E::Kinds, GC, true, kNone,
     RandomRasterHandler},
    {PatternRaster, "1 bit per plane, pattern raster", "", kQuantize, R::Identity, 0, E::Kinds, GC, true, kNone,
     PatternRasterHandler},
    {Pattern2x2, "2x2 pattern", "", kQuantize, R::Identity, 0, E::Kinds, GPC, true, kNone, Pattern2x2Handler},

    {Smooth, "Smooth...", "", kFilters, R::Tag, 8, E::Kinds, GCM, true, kSmoothParams, SmoothHandler},
    {Sharpen, "Sharpen...", "", kFilters, R::Tag, 10, E::Kinds, GCM, true, kSharpenParams, SharpenHandler},
    {MedianFilter, "Median filter...", "", kFilters, R::Tag, 9, E::AnyDocument, kAll, true, kMedianParams,
     MedianFilterHandler},
    {HighpassFilter, "Highpass filter...", "", kFilters, R::Tag, 18, E::AnyDocument, kAll, true, kHighpassParams,
     HighpassFilterHandler},
    {UserDefinedFilter, "User defined filter...", "", kFilters, R::Tag, 19, E::Kinds, GCM, true, kUserFilterParams,
     UserDefinedFilterHandler},
    {AdaptiveNoiseReduction, "Adaptive noise reduction...", "", kFilters, R::Tag, 15, E::Kinds, GC, true,
     kAdaptiveNoiseParams, AdaptiveNoiseReductionHandler},
    {AdaptiveSmoothSharpen, "Adaptive smooth/sharpen filter...", "", kFilters, R::Tag, 20, E::Kinds, GC, true,
     kAdaptiveSmoothSharpenParams, AdaptiveSmoothSharpenHandler},
    {LocalHistogramEqualization, "Local histogram equalization...", "", kFilters, R::Tag, 12, E::Kinds, GC, true,
     kLocalHistogramParams, LocalHistogramEqualizationHandler},
    {StatisticalImageEnhancement, "Statistical image enhancement...", "", kFilters, R::Tag, 13, E::Kinds, GC, true,
     kStatisticalParams, StatisticalImageEnhancementHandler},
    {JPEGFilter, "JPEG filter", "", kFilters, R::Tag, 14, E::Kinds, GC, true, kNone, JPEGFilterHandler},
    {DeInterlace, "De-interlace...", "", kFilters, R::Tag, 11, E::Kinds, GC, true, kDeInterlaceParams,
     DeInterlaceHandler},
    {LappFilter, "Lapp filter...", "", kFilters, R::Identity, 0, E::Kinds, GPC, true, kLappParams, LappFilterHandler},
    {OutOfFocusBlur, "Out of focus blur...", "", kFilters, R::Identity, 0, E::Kinds, GC, true, kFocusBlurParams,
     OutOfFocusBlurHandler},
    {FrequencyDomainFilter, "Frequency domain filter...", "", kFilters, R::Tag, 21, E::Kinds, GC, true, kNone, nullptr},
    {RestorationByDeconvolution, "Restoration by deconvolution...", "", kFilters, R::Tag, 17, E::AnyDocument, kAll,
     true, kNone, nullptr},
    {TextureSynthesis, "Texture synthesis...", "", kFilters, R::Identity, 0, E::Kinds, GPC, false, kNone, nullptr},
    {SquareDifference, "Square difference", "", kEdges, R::Tag, 1, E::Kinds, GC, true, kGrayParams,
     SquareDifferenceHandler},
    {Difference, "Difference", "", kEdges, R::Tag, 2, E::Kinds, GC, true, kGrayParams, DifferenceHandler},

    {WhiteNoise, "White noise...", "", kNoise, R::Identity, 0, E::Kinds, GC, true, kWhiteNoiseParams,
     WhiteNoiseHandler},
    {SaltAndPepperNoise, "Salt && pepper noise...", "", kNoise, R::Identity, 0, E::Kinds, GC, true,
     kSaltAndPepperParams, SaltAndPepperNoiseHandler},

    {Erosion, "Erosion", "", kMorphology, R::Tag, 4, E::Kinds, GC, true, kNone, ErosionHandler},
    {Dilation, "Dilation", "", kMorphology, R::Tag, 5, E::Kinds, GC, true, kNone, DilationHandler},
    {Open, "Open", "", kMorphology, R::Tag, 6, E::Kinds, GC, true, kNone, OpenHandler},
    {CloseMorphology, "Close", "", kMorphology, R::Tag, 7, E::Kinds, GC, true, kNone, CloseHandler},
    {Skeletonize, "Skeletonize", "", kMorphology, R::Tag, 16, E::Kinds, GC, true, kNone, SkeletonizeHandler},

    {FourierTransform, "Fourier transform", "", kMaps, R::MapTransform, 0, E::SpatialTransform, kAll, false, kNone,
     nullptr, FourierTransformHandler},
    {InverseFourierTransform, "Inverse Fourier transform", "", kMaps, R::MapTransform, 0, E::MapHoldingFourier, M,
     false, kNone, nullptr, InverseFourierTransformHandler},
    {DiscreteCosineTransform, "Discrete cosine transform", "", kMaps, R::MapTransform, 0, E::SpatialTransform, kAll,
     false, kNone, nullptr, DiscreteCosineTransformHandler},
    {InverseDiscreteCosineTransform, "Inverse discrete cosine transform", "", kMaps, R::MapTransform, 0,
     E::MapHoldingCosine, M, false, kNone, nullptr, InverseDiscreteCosineTransformHandler},
    {DistanceTransform, "Distance transform", "", kMaps, R::MapTransform, 0, E::Kinds, GPC, false, kNone, nullptr,
     DistanceTransformHandler},
    {StatisticsMap, "Statistics map...", "", kMaps, R::MapTransform, 0, E::Kinds, GPC, false, kStatisticsMapParams,
     nullptr, StatisticsMapHandler},
    {ConvertToFloatingPointMap, "Convert to floating point map", "", kMaps, R::MapTransform, 0, E::Kinds, GC, false,
     kNone, nullptr},
};

}  // namespace

std::span<const TCommandRow> OperationCatalogue() { return kRows; }

const TCommandRow& CommandRow(TCommandId id) {
  for (const TCommandRow& row : kRows)
    if (row.id == id) return row;
  throw Exception("Unknown command");
}

const TCommandRow* FindCommandByCliName(std::string_view name) {
  for (const TCommandRow& row : kRows)
    if (row.route != TCommandRoute::Shell && CliName(row) == name) return &row;
  return nullptr;
}

std::string UndoName(std::string_view caption) {
  std::string name;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') name += caption[++i];
      continue;
    }
    name += caption[i];
  }
  if (name.ends_with("...")) name.resize(name.size() - 3);
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

std::string CliName(const TCommandRow& row) {
  std::string_view english = row.english.empty() ? row.caption : row.english;
  std::string words = UndoName(english);
  if (!words.empty() && words.back() == ':') words.pop_back();
  return HyphenatedName(words);
}

}  // namespace pixtrel
