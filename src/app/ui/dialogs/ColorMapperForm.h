#pragma once
// "Color mapper": the preview dialog over TColorMapperDialogModel. The histogram of the chosen
// plane of the original (linear or square-root) with its statistics, the plane's table drawn
// in a 256 x 256 box (the curve's points dragged there), the preset with its value rows, and
// the colour-map files. OK puts the original pixels back and leaves the values in the model, so
// the operation runs once, through its handler.
#include <array>
#include <functional>
#include <memory>

#include "app/operations/dialogs/ColorMapperDialogModel.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pixtrel {

class TBalanceCurvePanel;
struct TMapperPreviewState;

class TColorMapperForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  // Start: the state a previous opening ended with, taken when it was made for the same kind
  // of image (24-bit or not).
  TColorMapperForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                   const TColorMapperDialogModel* start = nullptr);

  TColorMapperDialogModel& Model() { return model_; }
  const TColorMapperDialogModel& Model() const { return model_; }
  QComboBox* PresetBox() { return presetBox_; }
  QComboBox* PlaneSelector() { return planeBox_; }
  QCheckBox* SqrtHistogramBox() { return sqrtBox_; }
  QLineEdit* ExpressionEdit() { return expressionEdit_; }
  TBalanceCurvePanel* HistogramView() { return histogramView_; }
  TBalanceCurvePanel* MapView() { return mapView_; }
  QLabel* InfoLabel() { return infoLabel_; }
  // The mouse labels: "Level: x -> value" and "Pixel count: ..." for the level under the mouse.
  QLabel* LevelLabel() { return levelLabel_; }
  QLabel* PixelCountLabel() { return pixelCountLabel_; }
  QPushButton* SmoothButton() { return smoothButton_; }
  QPushButton* WindowModeButton() { return windowMode_; }
  // Picking a screen colour ("Select &black point", "Select &white point", "Adjust white
  // balance"): the dialog turns almost transparent and the next left click hands the colour under
  // the pointer (in another window of the program, or on the screen) to Picked.
  void StartColorPick(std::function<void(TColor)> picked);
  bool Picking() const { return bool(colorPicked_); }
  // The pixel-count expression (the "PixelCountExpression" setting); a click on its label edits it.
  void SetPixelCountExpression(const QString& expression);
  // The table the map box shows.
  const TLut& ShownTable() const { return shownTable_; }

  // "&Load" and "Sa&ve" without their file dialogs.
  void LoadMap(const QString& fileName);
  void SaveMap(const QString& fileName) const;

  void accept() override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A click on the pixel-count label.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Load, Save, Reset and the preset's automatic settings.
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  TColorMapperForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                   const TColorMapperDialogModel* start, std::shared_ptr<TMapperPreviewState> state);

  void BuildControls();
  QGroupBox* BuildHistogramBox();
  QGroupBox* BuildMapBox();
  // Shows the model's state in the widgets, then hands its values to the preview.
  void ShowModel();
  void Changed();
  void ShowHistogram();
  void ShowTable();
  void AskLoad();
  void AskSave();
  // The mouse labels for Level.
  void ShowLevel(int level);
  void EditPixelCountExpression();
  void SetCompact(bool compact);
  // The plane whose histogram and table are shown ("All" for an image without planes).
  TColorPlane ShownPlane() const;

  std::shared_ptr<TMapperPreviewState> state_;
  TColorMapperDialogModel model_;
  std::array<THistogram, 5> histograms_{};  // of the original, per TColorPlane
  int64_t pixelCount_;
  TLut shownTable_{};
  QComboBox* presetBox_ = nullptr;
  QComboBox* planeBox_ = nullptr;
  QCheckBox* sqrtBox_ = nullptr;
  QWidget* expressionRow_ = nullptr;
  QLineEdit* expressionEdit_ = nullptr;
  QCheckBox* colorRangeBox_ = nullptr;
  QGroupBox* histogramBox_ = nullptr;
  TBalanceCurvePanel* histogramView_ = nullptr;
  TBalanceCurvePanel* mapView_ = nullptr;
  QLabel* infoLabel_ = nullptr;
  QLabel* levelLabel_ = nullptr;
  QLabel* pixelCountLabel_ = nullptr;
  QPushButton* smoothButton_ = nullptr;
  QPushButton* windowMode_ = nullptr;
  std::string pixelCountExpression_;
  std::function<void(TColor)> colorPicked_;
  int shownLevel_ = -1;   // the level the mouse labels describe
  double revision_ = 0;   // bumped on every change: schedules a preview
  bool showing_ = false;  // widgets are being filled from the model
};

}  // namespace pixtrel
