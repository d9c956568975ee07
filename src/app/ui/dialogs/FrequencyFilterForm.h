#pragma once
// "Frequency domain filter": the spectrum of the image's luminance, erased with a round pen whose
// strokes are mirrored through the centre; "&Preview" shows the result in the document and OK
// applies it. The strokes become the command's "regions", so OK runs the command's handler once
// more, through the dispatcher, exactly as pixtrel-cli would.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/dialogs/FrequencyFilterDialogModel.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QPushButton;
class QSpinBox;

namespace pixtrel {

class TSpectrumPanel;

class TFrequencyFilterForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  TFrequencyFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);

  TFrequencyFilterDialogModel& Model() { return model_; }
  TSpectrumPanel* Panel() { return panel_; }
  QPushButton* PreviewButton() { return previewButton_; }
  void StoreInto(TParameterValues& values) const;

  void accept() override;

private:
  // The regions the worker's preview reads; the main thread replaces them at each "&Preview".
  struct TPreviewRegions {
    std::mutex mutex;
    std::string text;
  };

  TFrequencyFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                       std::shared_ptr<TPreviewRegions> regions);
  void ShowDisplay();
  void Preview();

  TFrequencyFilterDialogModel model_;
  std::shared_ptr<TPreviewRegions> regions_;
  TSpectrumPanel* panel_ = nullptr;
  QSpinBox* penSize_ = nullptr;
  QSpinBox* viewScale_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  double revision_ = 0;  // the hidden row: bumped by "&Preview" to schedule a computation
};

// The editor of the command: true with Values' "regions" set when confirmed.
bool EditFrequencyFilter(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                         TParameterValues& values);

}  // namespace pixtrel
