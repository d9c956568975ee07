#pragma once
// The map window's own dispatcher: the commands a map document takes (transforms both ways,
// resize, smooth, median, sharpen, repeat, rotations, flip, mirror, user filter, restoration,
// conversion to an image), and the transforms that turn an image into a new map document. Each command works
// on copies and replaces the map only when it succeeded, so a failure leaves the document as it
// was; a command that changed the map is one undo step under its name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/document/MapDocument.h"
#include "app/operations/catalogue/CommandId.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

class TParameterValues;
struct TCommandRow;

// What the map commands ask the user. The shell answers with its prompts and dialogs; the
// tests answer with a fake.
class TMapCommandUi {
public:
  // A whole number in Min ... Max, Value holding the default. False when cancelled.
  virtual bool AskInteger(std::string_view caption, std::string_view prompt, int32_t& value, int32_t min,
                          int32_t max) = 0;
  virtual bool AskFloat(std::string_view caption, std::string_view prompt, double& value, double min, double max) = 0;
  // A Yes/No question; true for Yes.
  virtual bool Confirm(std::string_view question) = 0;
  // The command's own parameter dialog (the repeat counts), shown over Image.
  virtual bool EditParameters(const TCommandRow& row, TLinearBitmap& image, TParameterValues& values) = 0;
  // A matrix file for the user filter. False when cancelled.
  virtual bool ChooseMatrixFile(std::string& fileName) = 0;

protected:
  ~TMapCommandUi() = default;
};

// What a command left for the shell.
struct TMapCommandResult {
  bool changed = false;                // the map or its representation changed
  std::optional<TLinearBitmap> image;  // "Convert to grayscale": a new image window's image
};

inline constexpr const char* kRemoveImaginaryQuestion = "Action will remove imaginary part, continue?";

// True when Command is one the map window runs (the rest raise kOperationNotForThisImage).
bool IsMapCommand(TCommandId command);
// Runs Command on the document. Errors pass on with the document unchanged.
TMapCommandResult RunMapCommand(TMapDocument& document, TCommandId command, TMapCommandUi& ui);

// A transform of an image into a new map document ("Fourier transform", "Discrete cosine
// transform", "Distance transform", "Statistics map...", "Convert to floating point map"),
// named Name. Nothing when a prompt was cancelled; other commands raise kOperationNotForThisImage.
std::optional<TMapDocument> MapDocumentFromImage(TCommandId command, const TLinearBitmap& image,
                                                 const std::string& name, TMapCommandUi& ui);

}  // namespace pixtrel
