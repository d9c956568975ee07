#pragma once
// "Spatial filtering": the 7 x 7 user filter over TSpatialFilterDialogModel, on the preview base.
// Every change of the grid, divisor, offset, preset or plane republishes the filter passes to the
// preview worker and redraws the frequency response. "&Apply" commits the current filter (the
// next one works on top of it). OK and Cancel both put the original pixels back; the caller
// then runs the committed passes (and on OK the current one) as the command.
#include <functional>
#include <memory>
#include <mutex>

#include "app/operations/dialogs/SpatialFilterDialogModel.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace pixtrel {

// The passes the preview worker applies; written on the main thread.
struct TSpatialFilterPreviewState {
  std::mutex Lock;
  std::vector<TFilterPass> Passes;
};

class TSpatialFilterForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  TSpatialFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);

  TSpatialFilterDialogModel& Model() { return model_; }
  // What the command must apply after the dialog closed with Result (OK or not): the committed
  // passes, followed on OK by the current ones.
  std::vector<TFilterPass> PassesToRun(bool accepted) const;

  QTableWidget* Grid() { return grid_; }
  QComboBox* PresetBox() { return presetBox_; }
  QComboBox* PlaneSelector() { return planeSelector_; }
  QDoubleSpinBox* DivisorEdit() { return divisorEdit_; }
  QSpinBox* OffsetEdit() { return offsetEdit_; }
  QCheckBox* AutoDivisorBox() { return autoDivisorBox_; }
  QLineEdit* FilterEdit() { return filterEdit_; }
  QLabel* FrequencyPicture() { return frequencyPicture_; }

  // The button actions, also used by the tests.
  bool ApplyFilter();
  bool LoadFilter(const std::string& fileName);
  bool SaveFilter(const std::string& fileName);

  void accept() override;

private:
  TSpatialFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                     std::shared_ptr<TSpatialFilterPreviewState> state);

  void BuildControls(bool colorImage);
  QWidget* BuildGridColumn();
  QWidget* BuildSideColumn(bool colorImage);
  void AddButtons();
  // Grid, divisor, offset, hint and filter edit from the model.
  void ShowModel();
  // Takes the grid into the model; a bad cell is reported and gets the editor. False then.
  bool ReadGrid(bool complain);
  // Hands the current passes to the preview and redraws the frequency response.
  void Publish();
  void ChooseAndLoad();
  void ChooseAndSave();

  std::shared_ptr<TSpatialFilterPreviewState> state_;
  TSpatialFilterDialogModel model_;
  QTableWidget* grid_ = nullptr;
  QDoubleSpinBox* divisorEdit_ = nullptr;
  QCheckBox* autoDivisorBox_ = nullptr;
  QSpinBox* offsetEdit_ = nullptr;
  QLabel* frequencyPicture_ = nullptr;
  QComboBox* presetBox_ = nullptr;
  QLabel* filterLabel_ = nullptr;
  QLineEdit* filterEdit_ = nullptr;
  QComboBox* planeSelector_ = nullptr;
  double revision_ = 0;   // bumped on every change: schedules a preview
  bool showing_ = false;  // widgets are being filled from the model
};

}  // namespace pixtrel
