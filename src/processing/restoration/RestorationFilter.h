#pragma once
// The point-spread functions (filters H) the restoration by deconvolution undoes: seven models,
// each turned into one kernel, or into a vertical and a horizontal kernel for the separable
// models (which filter with both one after the other instead of with their product).
#include <cstdint>
#include <optional>
#include <string>

#include "maps/Matrix.h"

namespace pixtrel {

// In the order of the dialog's model box.
enum class TRestorationModel : int32_t {
  Blind = 0,
  MotionBlur = 1,
  CircularBlur = 2,
  GaussBlur = 3,
  SeparableFilter = 4,
  MatrixFilter = 5,
  MatrixFile = 6,
};

// What a model reads; every field has the dialog's default.
struct TRestorationSettings {
  TRestorationModel model = TRestorationModel::MotionBlur;
  double verticalLength = 5;  // motion blur and separable filter, in pixels (<= 1: none)
  double horizontalLength = 1;
  std::string verticalFilter = "1";  // separable filter: Fv(r,d) and Fh(c,d)
  std::string horizontalFilter = "1";
  int32_t rows = 5;  // matrix filter: F(r,c,d) over Rows x Columns
  int32_t columns = 5;
  std::string matrixFilter = "1";
  double radius = 2;    // circular blur
  double spread = 1;    // Gauss blur
  double details = 8;   // blind: detail level of the kernel cut from the spectrum estimate
  double scaling = 60;  // blind: percent of the distance weighting
  bool quadMirror = false;
  std::string fileName = {};  // matrix file
  bool normalize = true;
  bool operator==(const TRestorationSettings&) const = default;
};

// The filter: First alone, or First (vertical) then Second (horizontal).
struct TRestorationFilter {
  TMatrix first;
  std::optional<TMatrix> second;
  // The combined filter as one kernel, for display: First alone, or an impulse filtered with both.
  TMatrix Combined() const;
};

// Kernel size of a length L > 1: round(L) when L is within 1e-6 of an integer, else the odd
// number (floor(L) with its lowest bit cleared) + 3.
int32_t KernelSizeForLength(double length);
// "1/5" for a whole length, "interp(0.5+2.25-d)" for 4.5, empty for L <= 1.
std::string MotionBlurExpression(double length);
// "r range: [-2 ; 2]" style text for a kernel size (Axis "r" or "c"), empty below 1.
std::string KernelRangeText(const char* axis, int32_t size);
// The generated matrix filters: size and formula of a radius (circular) or a spread (Gauss).
int32_t CircularModelSize(double radius);
std::string CircularModelExpression(double radius);
int32_t GaussModelSize(double spread);
std::string GaussModelExpression(double spread);

// Builds the filter of every model but Blind (which needs the image: BlindRestorationFilter).
// Errors: "No filter specified" (no usable length, or a 1 x 1 matrix), expression and file errors.
TRestorationFilter BuildRestorationFilter(const TRestorationSettings& settings);

// Refuses a filter that cannot restore an image of Width x Height: "The filter is larger than the
// image", "The filter contains invalid values (not a number or infinite)", "The filter is empty
// (all its elements are zero)".
void CheckRestorationFilter(const TRestorationFilter& filter, int32_t width, int32_t height);

}  // namespace pixtrel
