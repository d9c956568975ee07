#pragma once
// The questions the dispatcher asks the user. The shell answers with dialogs; pixtrel-cli
// answers from its command line; tests answer with a fake.
#include <cstdint>

#include "app/operations/catalogue/CommandRow.h"
#include "app/operations/catalogue/ParameterValues.h"

namespace pixtrel {

class TLinearBitmap;

class TOperationUi {
public:
  // Lets the user set the command's parameters (a prompt, or a preview dialog that shows the
  // result on Image). False when cancelled.
  virtual bool EditParameters(const TCommandRow& row, TLinearBitmap& image, TParameterValues& values) = 0;
  // "Apply filter": asks whether to limit the effect to the selection, and with which
  // feather (0..254). Feather holds the current setting on entry. False when cancelled.
  virtual bool AskFeather(int32_t& feather) = 0;

protected:
  ~TOperationUi() = default;
};

}  // namespace pixtrel
