#pragma once
// "Combine images": up to three images of one size merged into one image (or, in "Make map",
// one complex map) through a colour model, an arithmetic or logical rule, morphology, a user
// formula in p1 and p2, a user colour matrix or a weight image. The inputs are never changed.
#include <memory>
#include <string>

#include "expr/SymbolTable.h"
#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"
#include "processing/color/ColorMatrix.h"
#include "processing/combine/CombineChecks.h"
#include "processing/combine/CombineModes.h"

namespace pixtrel {

struct TCombineRequest {
  TCombineMode mode = TCombineMode::RGB;
  TCombineChoices images{};  // nullptr: "<none>", made of the mode's fill byte
  int32_t offset = 0;
  std::string expression = {};              // "User expression": the formula in p1 and p2
  TColorMatrix transformation = RGBMatrix;  // "User transformation": planes -> red, green, blue
  TSymbolTable* table = nullptr;            // where the formula is evaluated; nullptr: global
};

// The image, or for "Make map" the map (image then empty).
struct TCombineResult {
  TLinearBitmap image;
  std::unique_ptr<TComplexMap> map;
};

// Raises Exception with CombineRefusalReasons (without the final space) when the images cannot
// be combined, "Base image missing." without image 1, ELinearBitmap "Unsupported pixel format"
// for a weighted mix of other than 8-bit or 24-bit images, and the formula's EExpressionError.
TCombineResult CombineImages(const TCombineRequest& request);

}  // namespace pixtrel
