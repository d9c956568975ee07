#pragma once
// "Image restoration by deconvolution": the filter model and its parameters, "Do &iteration" runs
// a chosen number of CGLS iterations more (shown in the document, the convergence in the plot
// box), "&Reset" goes back to the observed image, and the "Guess" buttons estimate a parameter
// from the image's spectrum. OK runs the command with the iterations done in total, which gives
// the bytes the last preview showed.
#include <QImage>
#include <functional>
#include <memory>
#include <mutex>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/dialogs/RestorationDialogModel.h"
#include "app/operations/dialogs/RestorationPreview.h"
#include "app/operations/dialogs/RestorationSweeps.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace pixtrel {

class TImageRestorationForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  TImageRestorationForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);
  ~TImageRestorationForm() override;

  const TRestorationSettings& Settings() const { return settings_; }
  int32_t TotalIterations() const;
  void StoreInto(TParameterValues& values) const;

  // The controls tests drive.
  QComboBox* ModelBox() { return modelBox_; }
  QDoubleSpinBox* RadiusEdit() { return radius_; }
  QPushButton* IterateButton() { return iterate_; }
  QPushButton* EstimateSpectrumButton() { return estimateSpectrum_; }
  QPushButton* RadiusTestButton() { return radiusTest_; }
  QPushButton* LengthTestButton() { return lengthTest_; }
  QSpinBox* IterationCountEdit() { return iterationCount_; }

  void accept() override;

private:
  // What the preview worker and the dialog share: the settings the next computation uses, and
  // the run it continues.
  struct TShared {
    std::mutex mutex;
    TRestorationSettings settings;
    TRestorationPreview preview;
    std::function<void()> computed;  // main thread only, through a queued call
  };

  TImageRestorationForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                        std::shared_ptr<TShared> shared);
  void BuildControls(QGridLayout* grid);
  void ShowModel();
  void ReadControls();
  void SettingsChanged();
  void Iterate();
  void Guess(TParameterGuess guess);
  // "Estimate spectrum": the estimate in a new map window.
  void EstimateSpectrum();
  // The "&Test" series: asks for the range, then one new image window a value.
  void TestRadius();
  void TestLengths();
  void RunSweep(const std::vector<TSweepStep>& steps);
  void ShowPlot();

  const TLinearBitmap observedImage_;  // the image as the dialog found it: what the guesses read
  std::shared_ptr<TShared> shared_;
  TRestorationSettings settings_;
  bool showing_ = false;  // controls are being filled from the settings

  QComboBox* modelBox_ = nullptr;
  QLabel* verticalLabel_ = nullptr;
  QLabel* horizontalLabel_ = nullptr;
  QDoubleSpinBox* verticalLength_ = nullptr;
  QDoubleSpinBox* horizontalLength_ = nullptr;
  QLineEdit* verticalFilter_ = nullptr;
  QLineEdit* horizontalFilter_ = nullptr;
  QPushButton* verticalGuess_ = nullptr;
  QPushButton* horizontalGuess_ = nullptr;
  QSpinBox* rows_ = nullptr;
  QSpinBox* columns_ = nullptr;
  QLabel* formulaLabel_ = nullptr;
  QLineEdit* formula_ = nullptr;
  QPushButton* browse_ = nullptr;
  QLabel* radiusLabel_ = nullptr;
  QDoubleSpinBox* radius_ = nullptr;
  QPushButton* radiusGuess_ = nullptr;
  QPushButton* radiusTest_ = nullptr;
  QPushButton* lengthTest_ = nullptr;
  QPushButton* estimateSpectrum_ = nullptr;
  QLabel* scalingLabel_ = nullptr;
  QDoubleSpinBox* scaling_ = nullptr;
  QCheckBox* normalize_ = nullptr;
  QCheckBox* quadMirror_ = nullptr;
  QPushButton* iterate_ = nullptr;
  QSpinBox* iterationCount_ = nullptr;
  QPushButton* ok_ = nullptr;
  QLabel* plotLabel_ = nullptr;
  QLabel* plot_ = nullptr;
};

// The editor of the command: true with Values set when confirmed after at least one iteration.
bool EditRestoration(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                     TParameterValues& values);

}  // namespace pixtrel
