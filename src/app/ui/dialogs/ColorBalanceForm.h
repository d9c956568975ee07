#pragma once
// "Color balance": the preview dialog over TColorBalanceDialogModel. The model, preset, rows,
// channel boxes and the curve panel feed the model; every change republishes its settings to the
// preview worker. OK puts the original pixels back and leaves the settings in the model, so the
// operation runs once, through its handler, with undo and the selection as every command has.
#include <QColor>
#include <array>
#include <functional>
#include <memory>
#include <mutex>

#include "app/operations/dialogs/ColorBalanceDialogModel.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace pixtrel {

class TBalanceCurvePanel;

class TColorBalancePreview;

// The settings the preview worker reads, written on the main thread; and the previews' kept
// planes, made for the controller's original on the first preview (used by one preview at a
// time, under PreviewLock).
struct TBalancePreviewState {
  TBalancePreviewState();
  ~TBalancePreviewState();
  std::mutex Lock;
  TColorBalanceSettings Settings;
  std::mutex PreviewLock;
  const TLinearBitmap* Original = nullptr;
  std::unique_ptr<TColorBalancePreview> Preview;
};

class TColorBalanceForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  TColorBalanceForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);

  TColorBalanceDialogModel& Model() { return model_; }
  const TColorBalanceDialogModel& Model() const { return model_; }
  QComboBox* ModelBox() { return modelBox_; }
  QComboBox* PresetBox() { return presetBox_; }
  TBalanceCurvePanel* Panel() { return panel_; }
  // How often the previews split the original into the model's planes.
  int32_t PreviewSplitRuns() const;
  QLabel* InfoLabel() { return infoLabel_; }

  void accept() override;

protected:
  // Shows the model's state in the widgets, then hands its settings to the preview.
  void ShowModel();
  // "&Reset": the preset's starting rows (the base form has put its own rows back before).
  virtual void ResetModel();

private:
  TColorBalanceForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                    std::shared_ptr<TBalancePreviewState> state);

  void BuildControls();
  void Changed();
  void ShowCurves();
  void ShowResultHistograms();

  std::shared_ptr<TBalancePreviewState> state_;
  TLinearBitmap& target_;
  TColorBalanceDialogModel model_;
  QComboBox* modelBox_ = nullptr;
  QComboBox* presetBox_ = nullptr;
  std::array<QCheckBox*, 3> channelBoxes_{};
  QCheckBox* lockBox_ = nullptr;
  QPushButton* midScale_ = nullptr;
  QWidget* expressionRow_ = nullptr;
  QComboBox* expressionBox_ = nullptr;
  QCheckBox* colorRangeBox_ = nullptr;
  TBalanceCurvePanel* panel_ = nullptr;
  QLabel* infoLabel_ = nullptr;
  std::array<uint64_t, 3> histogramScales_{};  // tallest bin of each channel's first histogram
  double revision_ = 0;                        // bumped on every change: schedules a preview
  bool showing_ = false;                       // widgets are being filled from the model
};

}  // namespace pixtrel
