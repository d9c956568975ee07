#pragma once
// What "Create new image" proposes and makes: the size, type and content it starts with (taken
// from the active image, when there is one), the image the chosen values make, and the history
// of the expressions used during the program run.
#include <cstdint>
#include <string>
#include <vector>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

enum class TNewImageType : uint8_t { Gray8, Color24, FloatMatrix };

struct TNewImageRequest {
  int32_t width = 256;
  int32_t height = 256;
  TNewImageType type = TNewImageType::Gray8;
  std::string expression = "0";  // grey: an integer value or an expression in x and y
  TColor color = MakeColor(0, 0, 0);
};

// Grey and black at 256 x 256 without an image. With one: its size; an Indexed8 image's most
// frequent value as the expression; a Bgr24 image the 24-bit type with the most frequent value
// of each of its red, green and blue channels as the colour.
TNewImageRequest ProposeNewImage(const TLinearBitmap* active);

// The image Request makes (see NewImage.h); Exception "Invalid image size", the evaluator's
// errors, and "Not implemented" for the float matrix, which needs a map window.
TLinearBitmap CreateNewImage(const TNewImageRequest& request);

// Moves Used to the top of History (inserting it when new) and cuts History to MaxRows.
void RememberExpression(std::vector<std::string>& history, const std::string& used, size_t maxRows);

}  // namespace pixtrel
