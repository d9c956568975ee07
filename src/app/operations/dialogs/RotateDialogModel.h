#pragma once
// What the Rotate dialog does, without widgets: direction, preset or free angle, the
// background colour, when OK is allowed, and the angle remembered until the program ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/operations/handlers/OperationDocument.h"
#include "image/Color.h"

namespace pixtrel {

class TRotateDialogModel {
public:
  enum TDirection : int32_t { Left = 0, Right = 1 };
  // The angle choices: 90, 180 and 270 degrees, or the free angle of the edit.
  enum TChoice : int32_t { Quarter = 0, Half = 1, ThreeQuarters = 2, Free = 3 };

  // Starts from the remembered angle (90 at first), or, with a selection rectangle that has an
  // extent, from the slant of its diagonal. Background is the image's dominant colour.
  TRotateDialogModel(TColor background, const TSelectionRect& selection = {});

  TDirection Direction() const { return direction_; }
  void SetDirection(TDirection direction) { direction_ = direction; }
  TChoice Choice() const { return choice_; }
  // Choosing a preset puts its angle into the edit.
  void Choose(TChoice choice);
  // The user typed into the angle edit: the free angle is chosen.
  void EditAngle(std::string_view text);
  const std::string& AngleText() const { return angleText_; }
  // The edit holds a number within +-1e100.
  bool OkEnabled() const { return valid_; }

  TColor Background() const { return background_; }
  void SetBackground(TColor background) { background_ = background; }

  // Degrees counter-clockwise: negative to the right.
  double SignedDegrees() const { return direction_ == Right ? -degrees_ : degrees_; }
  // OK: remembers the signed angle.
  void Accept();

  // The angle the next dialog starts from.
  static double RememberedDegrees();
  static void ForgetForTesting();

private:
  void ShowAngle(double degrees, std::string text);

  TDirection direction_ = Left;
  TChoice choice_ = Quarter;
  std::string angleText_;
  double degrees_ = 90;
  bool valid_ = true;
  TColor background_;
};

}  // namespace pixtrel
