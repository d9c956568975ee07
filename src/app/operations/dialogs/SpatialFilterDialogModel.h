#pragma once
// The rules of the "Spatial filtering" dialog without its widgets: the 7 x 7 grid and the specs
// it edits (one for all channels, one per colour plane), the predefined filters with their size,
// factor or expression, "Auto set divisor", rotation, filter files, the filter passes the user
// has committed with "Apply", and the frequency response shown beside the grid.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "maps/ComplexMap.h"
#include "processing/filters/FilterSpec.h"

namespace pixtrel {

class TLinearBitmap;

// One application of a spec: Channel 0, 1, 2 filters blue, green or red, 3 every channel.
struct TFilterPass {
  TFilterSpec Spec;
  int32_t Channel;
};

// The texts of the grid's cells, element row x 7 + column (column dx + 3, row dy + 3).
using TFilterGridTexts = std::array<std::string, TFilterSpec::kSide * TFilterSpec::kSide>;

// A cell that does not hold an integer.
struct TFilterGridError {
  int32_t Column;
  int32_t Row;
  std::string Message;
};

class TSpatialFilterDialogModel {
public:
  static constexpr int32_t kAllPlanes = 3;

  TSpatialFilterDialogModel();

  // The filter spec of the selected plane: the one the grid shows and edits.
  const TFilterSpec& Spec() const { return specs_[plane_]; }
  int32_t Plane() const { return plane_; }
  // 0 blue, 1 green, 2 red, 3 all. Going from "All" to one plane starts every plane from the
  // "All" spec.
  void SelectPlane(int32_t plane);

  std::string CellText(int32_t column, int32_t row) const;
  // Takes the grid into the selected spec. The first cell that is not an integer is returned and
  // nothing changes. Afterwards the divisor's hint names the coefficient sum and, with "Auto set
  // divisor", the divisor becomes that sum (1 when it is not positive).
  std::optional<TFilterGridError> ReadGrid(const TFilterGridTexts& cells);
  const std::string& DivisorHint() const { return divisorHint_; }

  double Divisor() const { return Spec().Divisor; }
  void SetDivisor(double divisor) { specs_[plane_].Divisor = divisor; }
  int32_t Offset() const { return Spec().Offset; }
  void SetOffset(int32_t offset) { specs_[plane_].Offset = offset; }
  bool AutoDivisor() const { return autoDivisor_; }
  void SetAutoDivisor(bool on) { autoDivisor_ = on; }

  // The coefficient at (dx, dy) moves to (dy, -dx).
  void Rotate90();

  static const std::vector<std::string>& PresetCaptions();
  // Fills the grid with predefined filter Index (0 ... 9, else Exception "Not implemented"):
  // "Auto set divisor" goes off except for the expression filters; the filter edit shows the
  // preset's size, factor or expression, or is hidden.
  void SelectPreset(int32_t index);
  int32_t Preset() const { return preset_; }
  bool FilterEditVisible() const { return !filterLabel_.empty(); }
  const std::string& FilterLabel() const { return filterLabel_; }
  const std::string& FilterText() const { return filterText_; }
  // A new size, factor or expression for the selected preset. On an error the grid stays as it
  // was and the message is returned ("" on success).
  std::string SetFilterText(const std::string& text);

  // Loads the selected spec from a ".fir" or text filter file; "Auto set divisor" goes off.
  void Load(const std::string& fileName);
  void Save(const std::string& fileName) const;

  // The passes the dialog's current state applies: the "All" spec on every channel, or each
  // plane's spec on its channel.
  std::vector<TFilterPass> CurrentPasses() const;
  // "Apply": the current passes become part of the result; later ones work on top of them.
  void Commit();
  const std::vector<TFilterPass>& Committed() const { return committed_; }

  // The 16 x 16 spectrum of the selected spec (coefficient / divisor at (dx + 7, dy + 7)),
  // forward transformed with the zero frequency at the centre.
  TComplexMap FrequencyResponse() const;
  // Its magnitude as a 16 x 16 grey picture over its own range.
  TLinearBitmap FrequencyPicture() const;

private:
  void FillFromPreset();
  void FillFromExpression(const std::string& expression);
  void AfterRead();

  std::array<TFilterSpec, 4> specs_;
  int32_t plane_ = kAllPlanes;
  bool autoDivisor_ = true;
  std::string divisorHint_;
  int32_t preset_ = 0;
  std::string filterLabel_;
  std::string filterText_;
  std::vector<TFilterPass> committed_;
};

// Dest := Original with every pass applied in order.
void ApplyFilterPasses(const std::vector<TFilterPass>& passes, const TLinearBitmap& original, TLinearBitmap& dest);

}  // namespace pixtrel
