#pragma once
// What the Resize canvas dialog does, without widgets: the new size, where the old image sits
// (3 x 3 anchors, row-major from the top-left), the background colour, when OK is allowed, and
// the anchor and colour remembered until the program ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "image/Color.h"

namespace pixtrel {

class TResizeCanvasDialogModel {
public:
  // Starts at the image's size with the remembered anchor and colour.
  TResizeCanvasDialogModel(int32_t width, int32_t height);

  // The user typed into the width or height edit; a side is valid from 1 to 32767.
  void EditWidth(std::string_view text) { width_ = Side(text, widthText_); }
  void EditHeight(std::string_view text) { height_ = Side(text, heightText_); }
  const std::string& WidthText() const { return widthText_; }
  const std::string& HeightText() const { return heightText_; }
  int32_t NewWidth() const { return width_; }
  int32_t NewHeight() const { return height_; }
  bool OkEnabled() const { return width_ > 0 && height_ > 0; }

  int32_t Anchor() const { return anchor_; }
  void SetAnchor(int32_t anchor) { anchor_ = anchor; }
  TColor Background() const { return background_; }
  void SetBackground(TColor background) { background_ = background; }

  // OK: remembers the anchor and the colour.
  void Accept();
  static void ForgetForTesting();

private:
  static int32_t Side(std::string_view text, std::string& shown);  // 0 when not valid

  std::string widthText_, heightText_;
  int32_t width_, height_;
  int32_t anchor_;
  TColor background_;
};

}  // namespace pixtrel
