#pragma once
// The dispatcher's questions answered with the shell's prompts.
#include <functional>
#include <optional>

#include "app/operations/catalogue/SettingParameters.h"
#include "app/operations/handlers/OperationDocument.h"
#include "app/operations/handlers/OperationUi.h"
#include "app/ui/dialogs/ColorMatcherForm.h"
#include "image/PixelRect.h"

class QWidget;

namespace pixtrel {

class TQtOperationUi : public TOperationUi {
public:
  // RefreshImage repaints the image window while a preview dialog changes its pixels.
  TQtOperationUi(QWidget* parent, double gamma, std::function<void()> refreshImage = {})
      : parent_(parent), refreshImage_(std::move(refreshImage)) {
    settings_.gamma = gamma;
  }

  // The settings "Red eye removal" and "Region fill..." take without asking.
  void SetRedEyeThreshold(int32_t threshold) { settings_.redEyeThreshold = threshold; }
  void SetLeftButtonColor(TColor color) { settings_.leftButtonColor = color; }

  // The image window's selection rectangle, which presets the Rotate dialog's angle.
  void SetSelection(const TSelectionRect& selection) { selection_ = selection; }

  // The selection's bounding rectangle, which the analysing dialogs measure (none: the whole image).
  void SetAnalysisRect(std::optional<TPixelRect> rect) { analysisRect_ = rect; }

  // The other images "Color matching..." offers (file name and mean colour of their selection).
  void SetMatchCandidates(QList<TMatchCandidate> candidates) { matchCandidates_ = std::move(candidates); }

  // Parameters from the settings are filled in; the others are asked by the command's editor
  // (OperationEditors), or by the prompt generated from its row.
  bool EditParameters(const TCommandRow& row, TLinearBitmap& image, TParameterValues& values) override;
  // "Apply filter" / "Apply the selected effect?" + blank line + "Feather:", 0..254.
  bool AskFeather(int32_t& feather) override;

private:
  QWidget* parent_;
  TSettingParameters settings_;
  std::function<void()> refreshImage_;
  std::optional<TPixelRect> analysisRect_;
  TSelectionRect selection_;
  QList<TMatchCandidate> matchCandidates_;
};

}  // namespace pixtrel
