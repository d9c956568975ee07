#pragma once
// One table says how the shell asks for each command's parameters: the command's own dialog, or
// (no editor) the prompt generated from the row's labels, which asks nothing when every
// parameter comes from a setting. It also holds the status text of commands that are busy for
// a while before they report progress.
#include <QList>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/catalogue/SettingParameters.h"
#include "app/operations/handlers/OperationDocument.h"
#include "app/ui/dialogs/ColorMatcherForm.h"
#include "image/PixelRect.h"

class QWidget;

namespace pixtrel {

class TLinearBitmap;

// What an editor works with: the command's row, the document's image (a preview dialog shows
// its previews there), the values to fill (the settings are already in), and what the shell
// knows besides.
struct TEditorContext {
  QWidget* parent;
  const TCommandRow& row;
  TLinearBitmap& image;
  TParameterValues& values;
  const TSettingParameters& settings;
  const TSelectionRect& selection;                // presets the Rotate dialog's angle
  std::optional<TPixelRect> analysisRect;         // what the analysing dialogs measure (none: all)
  const QList<TMatchCandidate>& matchCandidates;  // the other images "Color matching..." offers
  const std::function<void()>& refreshImage;      // repaints the image window during previews
};

// Lets the user set the command's values; false when cancelled.
using TParameterEditor = bool (*)(TEditorContext& context);

struct TOperationEditor {
  TCommandId command;
  TParameterEditor editor = nullptr;  // none: the generated prompt (AskParameters)
  std::string_view busyText = {};     // the status bar's text while the command runs
};

std::span<const TOperationEditor> OperationEditors();

// The entry of Command, or nullptr.
const TOperationEditor* FindOperationEditor(TCommandId command);

// Runs the command's editor, or its generated prompt.
bool EditOperationParameters(TEditorContext& context);

// The status bar's text while Command runs, or empty.
std::string_view OperationBusyText(TCommandId command);

}  // namespace pixtrel
