#pragma once
// TImageManipulationBaseForm: the base of the preview dialogs. Up to three parameter rows (label,
// track bar 0..1000, value edit "0.00") and the buttons OK, Cancel, "&Reset" and "&Original".
// All logic lives in TPreviewController; this class only connects widgets, the Qt timer and the
// worker thread's completion (a queued call) to it.
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/operations/catalogue/CommandRow.h"
#include "app/operations/preview/PreviewController.h"
#include "app/operations/preview/PreviewThreadWorker.h"
#include "app/ui/dialogs/StyleForm.h"

class QDoubleSpinBox;
class QLabel;
class QSlider;

namespace pixtrel {

// One parameter row of a preview dialog.
struct TPreviewParameter {
  QString label;
  double minimum;
  double maximum;
  double defaultValue;
};

// The row of a catalogue parameter: its label, track-bar span and default.
TPreviewParameter PreviewParameter(const TParameterSpec& spec);

class TImageManipulationBaseForm : public TStyleForm {
  Q_OBJECT

public:
  // Target is the document's image; Owner is repainted (Refresh) after each preview.
  TImageManipulationBaseForm(const QString& caption, std::string className, std::vector<TPreviewParameter> parameters,
                             TPreviewFilter filter, bool abortable, TLinearBitmap& target, QWidget* owner,
                             std::function<void()> refreshOwner);
  ~TImageManipulationBaseForm() override;

  TPreviewController& Controller() { return *controller_; }
  const TPreviewController& Controller() const { return *controller_; }
  // Value of parameter I as the dialog holds it.
  double Param(size_t index) const { return controller_->Param(index); }

  void accept() override;
  void reject() override;

protected:
  QSlider* RowSlider(size_t index) { return sliders_.at(index); }
  QDoubleSpinBox* RowEdit(size_t index) { return edits_.at(index); }
  QLabel* RowLabel(size_t index) { return labels_.at(index); }
  // Gives row Index a new caption, track-bar range (Parameter), edit range and decimals, and
  // shows Value without reporting a change.
  void ConfigureRow(size_t index, const TPreviewParameter& parameter, double editMinimum, double editMaximum,
                    int32_t decimals, double value);
  // The same from the parameter's declaration: its label, track-bar span, range and decimals.
  void ConfigureRow(size_t index, const TParameterSpec& spec, double value);
  void ShowValue(size_t index, double value);
  // Shows or hides row Index; a hidden row carries a value the subclass's own controls set.
  void ShowRow(size_t index, bool shown);
  void HideRow(size_t index) { ShowRow(index, false); }
  void RefreshOwner();

private:
  // Adapts the Qt timer to the controller's timer interface.
  class TQtTimer : public TPreviewTimer {
  public:
    explicit TQtTimer(QTimer& timer) : timer_(timer) {}
    void Start(int32_t milliseconds) override { timer_.start(milliseconds); }
    void Stop() override { timer_.stop(); }
    bool Active() const override { return timer_.isActive(); }

  private:
    QTimer& timer_;
  };

  void AddRow(size_t index, const TPreviewParameter& parameter);
  void OnWorkerDone();

  std::vector<TPreviewParameter> parameters_;
  QTimer timer_;
  TQtTimer timerAdapter_{timer_};
  std::unique_ptr<TPreviewThreadWorker> worker_;
  std::unique_ptr<TPreviewController> controller_;
  QPointer<QWidget> owner_;
  bool hadOwner_;
  std::function<void()> refreshOwner_;
  std::vector<QSlider*> sliders_;
  std::vector<QDoubleSpinBox*> edits_;
  std::vector<QLabel*> labels_;
  bool updating_ = false;  // keeps the track bar and the edit from feeding back into each other
};

// Shows the dialog modally; true when it was closed with OK. An empty target returns false.
bool RunPreviewDialog(TImageManipulationBaseForm& form, const TLinearBitmap& target);

}  // namespace pixtrel
