#pragma once
// Identity of every command the shell knows. The dispatcher, the enabling rules, the menus and
// pixtrel-cli all refer to commands by this number, never by a menu item.
#include <cstdint>

namespace pixtrel {

enum class TCommandId : uint16_t {
  // File, edit, view and window commands (run by the shell itself).
  Close, Save, SaveAs, Print, Reload, Tile, AutoSizeWindow, CloseAll, AlignZoomAndPositions,
  Copy, PasteToSelection, InvertSelection, SelectFromImage, SelectFromColours,
  AutoShrinkSelection, CreateImageFromSelection, ClearSelection, ClearOutsideSelection, Crop,
  ShowImageInformation, SplitColorPlanes, Characterize, ComplexRepresentation,
  VisualizationPalette,
  // Image operations dispatched by identity.
  Flip, Mirror, ColorMapper, ApplyThreshold, Rotate, RotateLeft, RotateRight, Rotate180, Resize,
  ResizeCanvas, EditPalette, ImportPalette, ConvertToGrayscale, TreatAsGrayscale,
  ConvertTo256Colors, ConvertTo24Bit, Pattern2x2, OutOfFocusBlur, WhiteNoise, SaltAndPepperNoise,
  RandomRaster, PatternRaster, LappFilter, OptimizePalette, IGSQuantize, DeskewImage,
  AutoColorCorrection, RegionFill, RedEyeRemoval, AdjustWhiteBalance, ColorMatching,
  LensDistortionCorrection, Warp, TextureSynthesis, SpecifyMaximumNumberOfColors, Repeat,
  // Image operations dispatched by tag.
  SquareDifference, Difference, Invert, Erosion, Dilation, Open, CloseMorphology, Smooth,
  MedianFilter, Sharpen, DeInterlace, LocalHistogramEqualization, StatisticalImageEnhancement,
  JPEGFilter, AdaptiveNoiseReduction, Skeletonize, RestorationByDeconvolution, HighpassFilter,
  UserDefinedFilter, AdaptiveSmoothSharpen, FrequencyDomainFilter, Saturation,
  ColorBalanceAndCurves, IncreaseLocalContrast, UpdateWithExpression, HistogramAndColorCurves,
  // Transforms to maps and map-window commands.
  FourierTransform, InverseFourierTransform, DiscreteCosineTransform,
  InverseDiscreteCosineTransform, DistanceTransform, StatisticsMap, ConvertToFloatingPointMap,
};

}  // namespace pixtrel
