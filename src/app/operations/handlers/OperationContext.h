#pragma once
// What a handler works on: the document's image and kind, its parameter values, and the two
// flags through which it tells the dispatcher what became of the result.
#include <cstdint>
#include <optional>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/handlers/OperationDocument.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

class TOperationContext {
public:
  TOperationContext(TLinearBitmap& image, uint8_t kind, const TParameterValues& values)
      : image_(image), kind_(kind), values_(values) {}

  TLinearBitmap& Image() { return image_; }
  uint8_t Kind() const { return kind_; }
  void SetKind(uint8_t kind) { kind_ = kind; }
  const TParameterValues& Values() const { return values_; }

  // A cancelled dialog or prompt: the image is unchanged and the undo step is dropped.
  void Discard() { kept_ = false; }
  bool Kept() const { return kept_; }
  // The result must not be limited to the selection (the operation did it itself, or blending
  // would undo what it means).
  void SkipSelectionLimiting() { limitable_ = false; }
  bool Limitable() const { return limitable_; }

  // From now on the selection feather is at most Feather: the operation has already softened the
  // selection's edge itself (the focus blur takes its amounts from the selection mask).
  void LimitFeather(int32_t feather) { featherLimit_ = feather; }
  std::optional<int32_t> FeatherLimit() const { return featherLimit_; }

  // The document the dispatcher runs on, for handlers that look at its selection (nullptr when
  // a context is made without a document).
  void SetDocument(TOperationDocument* document) { document_ = document; }
  TOperationDocument* Document() const { return document_; }

private:
  TLinearBitmap& image_;
  uint8_t kind_;
  const TParameterValues& values_;
  bool kept_ = true;
  bool limitable_ = true;
  std::optional<int32_t> featherLimit_;
  TOperationDocument* document_ = nullptr;
};

}  // namespace pixtrel
