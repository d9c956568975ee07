/*
 * Edits restoration-by-deconvolution settings while previewing the result. The controls write a
 * TRestorationSettings copy, and the preview filter on the worker thread reads that copy from
 * shared state under a mutex. The only, hidden, parameter row holds the total number of iterations
 * asked for. Any settings change resets that total to 0 and clears the plot; "Do iteration" raises
 * it, and the controller then runs the filter. When a run finishes, a call posted to the
 * application's thread reaches ShowPlot through the shared callback, which draws the result and
 * enables OK. The Guess, Test and Estimate spectrum buttons work directly on the observed image
 * and open their results through the new-document hooks.
 */
#include "app/ui/dialogs/ImageRestorationForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/SpectrumEstimateDocument.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/dialogs/NewDocumentHooks.h"
#include "app/ui/document/BitmapToQImage.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/WaitCursor.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "maps/FloatMap.h"
#include "processing/restoration/BlindFilter.h"
#include "processing/restoration/ImageRestoration.h"

namespace pixtrel {

namespace {

// Row 0 is the only parameter row the base dialog gets.
constexpr size_t kTotalParameter = 0;  // the hidden row: the iterations asked for in total
constexpr int kPlotSize = 160;
constexpr int32_t kBlindKernelSize = 17;

// Every spec comes from the declaration of the restoration command.
const TParameterSpec& Parameter(std::string_view name) {
  return CommandParameter(TCommandId::RestorationByDeconvolution, name);
}

// Range and decimals come from the spec; the object name lets the control be found by name.
QDoubleSpinBox* NumberEdit(const TParameterSpec& spec, const char* name) {
  auto* edit = new QDoubleSpinBox;
  edit->setRange(spec.minimum, spec.maximum);
  edit->setDecimals(spec.decimals);
  edit->setObjectName(name);
  return edit;
}

QSpinBox* IntegerEdit(int minimum, int maximum, const char* name) {
  auto* edit = new QSpinBox;
  edit->setRange(minimum, maximum);
  edit->setObjectName(name);
  return edit;
}

// The filter as the plot box shows it: square-root scale, centred on a square of black.
QImage FilterImage(const TMatrix& kernel) {
  TLinearBitmap rendered;
  // The kernel is rendered with kRenderSquareRoot against its own largest element.
  kernel.ToBitmap(rendered, kRenderSquareRoot, kernel.MaxElement(), 0);
  // A non-square kernel is centred on black: a 5-wide, 3-high kernel is drawn at offset (0, 1) in
  // a 5 by 5 square.
  const int side = std::max(kernel.Width(), kernel.Height());
  QImage square(side, side, QImage::Format_Grayscale8);
  square.fill(0);
  QPainter painter(&square);
  painter.drawImage((side - kernel.Width()) / 2, (side - kernel.Height()) / 2, BitmapToQImage(rendered));
  painter.end();
  return square.scaled(kPlotSize, kPlotSize);
}

// The step length of every iteration since the start, as a blue line over black axes.
QImage ConvergenceImage(const std::vector<double>& steps, const QColor& background) {
  QImage plot(kPlotSize, kPlotSize, QImage::Format_RGB32);
  plot.fill(background);
  QPainter painter(&plot);
  // This needs at least one step; ShowPlot calls it only with more than one.
  const double largest = *std::max_element(steps.begin(), steps.end());
  const int height = plot.height();
  const int width = plot.width();
  painter.setPen(Qt::black);
  // The number of step lengths is printed at the bottom right.
  painter.drawText(QRect(0, 0, width - 1, height - 2), Qt::AlignRight | Qt::AlignBottom, QString::number(steps.size()));
  painter.drawLine(0, 0, 0, height - 1);
  painter.drawLine(0, height - 1, width, height - 1);
  // When no step is positive only the axes are drawn, which also avoids dividing by zero.
  if (largest <= 0) return plot;
  const double scale = (height - 1) / largest;
  // With more than one step, last is at least 1. Example: 5 steps over width 160 put x at i * 159
  // / 4, which gives 0, 40, 80, 119 and 159.
  const auto last = static_cast<double>(steps.size() - 1);
  QPolygon line;
  for (size_t i = 0; i < steps.size(); ++i)
    line << QPoint(RoundToInt(static_cast<double>(i) * (width - 1) / last), height - RoundToInt(steps[i] * scale) - 1);
  painter.setPen(Qt::blue);
  painter.drawPolyline(line);
  return plot;
}

}  // namespace

// Delegating creates the shared state first, so the base constructor's filter lambda can capture
// it.
TImageRestorationForm::TImageRestorationForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner)
    : TImageRestorationForm(target, owner, std::move(refreshOwner), std::make_shared<TShared>()) {}

TImageRestorationForm::TImageRestorationForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                                             std::shared_ptr<TShared> shared)
    : TImageManipulationBaseForm(
          "Image restoration by deconvolution", "TImageRestorationForm", {{"", 0, 1e9, 0}},
          [shared](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
                   const std::atomic<bool>&) {
            // This runs on the worker thread. The settings are copied under the lock, so
            // SettingsChanged can replace them during a run.
            TRestorationSettings settings;
            {
              const std::lock_guard lock(shared->mutex);
              settings = shared->settings;
            }
            // The hidden row's value is rounded to a whole number of iterations.
            shared->preview.Compute(original, dest, settings, RoundToInt(params[kTotalParameter]));
            // The completion is posted to the application object and calls whatever computed holds
            // at delivery; after the destructor has cleared it, nothing is called. The captured
            // shared pointer keeps the state alive until then.
            QMetaObject::invokeMethod(
                qApp,
                [shared] {
                  if (shared->computed) shared->computed();
                },
                Qt::QueuedConnection);
          },
          true, target, owner, std::move(refreshOwner)),
      observedImage_(target),
      shared_(std::move(shared)),
      settings_(DefaultRestorationSettings()) {
  // The total starts at zero whatever value the controller began with.
  HideRow(kTotalParameter);
  Controller().SetParam(kTotalParameter, 0);
  shared_->settings = settings_;
  // The callback captures this, which is why the destructor clears it.
  shared_->computed = [this] { ShowPlot(); };
  BuildControls(static_cast<QGridLayout*>(layout()));
  ShowModel();
  // OK stays disabled until ShowPlot sees a finished run with iterations.
  ok_->setEnabled(false);
}

TImageRestorationForm::~TImageRestorationForm() { shared_->computed = nullptr; }

void TImageRestorationForm::BuildControls(QGridLayout* grid) {
  auto* box = new QGridLayout;
  modelBox_ = new QComboBox;
  modelBox_->setObjectName("ModelBox");
  // The items follow the catalogue's choice order, and the combo index is cast straight to
  // TRestorationModel, so the two orders must match.
  for (const TParameterChoice& choice : Parameter("model").choices) modelBox_->addItem(ToQt(std::string(choice.text)));
  verticalLabel_ = new QLabel;
  horizontalLabel_ = new QLabel;
  verticalLength_ = NumberEdit(Parameter("vertical-length"), "VerticalLengthEdit");
  horizontalLength_ = NumberEdit(Parameter("horizontal-length"), "HorizontalLengthEdit");
  verticalFilter_ = NamedEdit("VerticalFilterEdit");
  horizontalFilter_ = NamedEdit("HorizontalFilterEdit");
  verticalGuess_ = new QPushButton("Guess");
  horizontalGuess_ = new QPushButton("Guess");
  rows_ = IntegerEdit(1, 255, "RowsEdit");
  columns_ = IntegerEdit(1, 255, "ColumnsEdit");
  formulaLabel_ = new QLabel;
  formula_ = NamedEdit("FormulaEdit");
  browse_ = new QPushButton("&Browse");
  radiusLabel_ = new QLabel;
  radius_ = NumberEdit(Parameter("radius"), "RadiusEdit");
  // The radius takes the spread's minimum for now; ShowModel sets the minimum per model.
  radius_->setMinimum(Parameter("spread").minimum);
  radiusGuess_ = new QPushButton("&Guess");
  radiusTest_ = new QPushButton("&Test");
  radiusTest_->setObjectName("RadiusTestButton");
  lengthTest_ = new QPushButton("&Test");
  lengthTest_->setObjectName("LengthTestButton");
  estimateSpectrum_ = new QPushButton("Estimate spectrum");
  estimateSpectrum_->setObjectName("EstimateSpectrumButton");
  scalingLabel_ = new QLabel("Scaling:");
  scaling_ = NumberEdit(Parameter("scaling"), "ScalingEdit");
  normalize_ = new QCheckBox("Normalize filter");
  quadMirror_ = new QCheckBox("&Quad-mirror");
  iterate_ = new QPushButton("Do &iteration");
  iterate_->setObjectName("IterateButton");
  iterationCount_ = IntegerEdit(1, 10000, "IterationCountEdit");
  // Each "Do iteration" click adds this many iterations, 5 at first.
  iterationCount_->setValue(5);
  plotLabel_ = new QLabel;
  plot_ = new QLabel;
  plot_->setFixedSize(kPlotSize, kPlotSize);

  // The labels' accelerators reach the fields beside them.
  verticalLabel_->setBuddy(verticalLength_);
  horizontalLabel_->setBuddy(horizontalLength_);
  radiusLabel_->setBuddy(radius_);
  box->addWidget(new QLabel("Filter model:"), 0, 0);
  box->addWidget(modelBox_, 0, 1, 1, 2);
  box->addWidget(verticalLabel_, 1, 0);
  box->addWidget(verticalLength_, 1, 1);
  box->addWidget(verticalGuess_, 1, 2);
  box->addWidget(new QLabel("Fv(r,d) ="), 2, 0);
  box->addWidget(verticalFilter_, 2, 1, 1, 2);
  box->addWidget(horizontalLabel_, 3, 0);
  box->addWidget(horizontalLength_, 3, 1);
  box->addWidget(horizontalGuess_, 3, 2);
  box->addWidget(new QLabel("Fh(c,d) ="), 4, 0);
  box->addWidget(horizontalFilter_, 4, 1, 1, 2);
  box->addWidget(new QLabel("Rows:"), 5, 0);
  box->addWidget(rows_, 5, 1);
  box->addWidget(lengthTest_, 5, 2);
  box->addWidget(new QLabel("Columns:"), 6, 0);
  box->addWidget(columns_, 6, 1);
  box->addWidget(formulaLabel_, 7, 0);
  box->addWidget(formula_, 7, 1);
  box->addWidget(browse_, 7, 2);
  box->addWidget(radiusLabel_, 8, 0);
  box->addWidget(radius_, 8, 1);
  box->addWidget(radiusGuess_, 8, 2);
  box->addWidget(scalingLabel_, 9, 0);
  box->addWidget(scaling_, 9, 1);
  box->addWidget(radiusTest_, 9, 2);
  box->addWidget(normalize_, 10, 0, 1, 2);
  box->addWidget(quadMirror_, 11, 0, 1, 2);
  box->addWidget(iterate_, 12, 0);
  box->addWidget(iterationCount_, 12, 1);
  box->addWidget(plotLabel_, 0, 3);
  box->addWidget(plot_, 1, 3, 8, 1, Qt::AlignTop);
  box->addWidget(estimateSpectrum_, 9, 3);
  grid->addLayout(box, 1, 0, 1, 3);
  // The base dialog's button box is reused and moved to grid row 2, below the settings box in row
  // 1.
  auto* buttons = findChild<QDialogButtonBox*>();
  ok_ = buttons->button(QDialogButtonBox::Ok);
  grid->addWidget(buttons, 2, 0, 1, 3);

  connect(modelBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // showing_ is set while ShowModel puts the settings into the controls, so those changes are
    // not taken as edits.
    if (showing_) return;
    settings_.model = static_cast<TRestorationModel>(index);
    // The Blind model always gets a 17 by 17 kernel size.
    if (settings_.model == TRestorationModel::Blind) settings_.rows = settings_.columns = kBlindKernelSize;
    ShowModel();
    SettingsChanged();
  });
  for (QDoubleSpinBox* edit : {verticalLength_, horizontalLength_, radius_, scaling_})
    connect(edit, &QDoubleSpinBox::valueChanged, this, [this] { SettingsChanged(); });
  for (QSpinBox* edit : {rows_, columns_}) connect(edit, &QSpinBox::valueChanged, this, [this] { SettingsChanged(); });
  for (QLineEdit* edit : {verticalFilter_, horizontalFilter_, formula_})
    connect(edit, &QLineEdit::textChanged, this, [this] { SettingsChanged(); });
  for (QCheckBox* check : {normalize_, quadMirror_})
    connect(check, &QCheckBox::toggled, this, [this] { SettingsChanged(); });
  connect(iterate_, &QPushButton::clicked, this, [this] { Iterate(); });
  connect(verticalGuess_, &QPushButton::clicked, this, [this] { Guess(TParameterGuess::VerticalLength); });
  connect(horizontalGuess_, &QPushButton::clicked, this, [this] { Guess(TParameterGuess::HorizontalLength); });
  // The kind of radius guess is chosen from the model current at the click.
  connect(radiusGuess_, &QPushButton::clicked, this, [this] { Guess(RadiusGuessOf(settings_.model)); });
  connect(estimateSpectrum_, &QPushButton::clicked, this, [this] { EstimateSpectrum(); });
  connect(radiusTest_, &QPushButton::clicked, this, [this] { TestRadius(); });
  connect(lengthTest_, &QPushButton::clicked, this, [this] { TestLengths(); });
  connect(browse_, &QPushButton::clicked, this, [this] {
    // The dialog opens at the path currently in the formula field.
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), formula_->text(), "Map/matrix (*.map *.mat *.txt *.csv)");
    if (!file.isEmpty()) formula_->setText(file);
  });
}

void TImageRestorationForm::ShowModel() {
  showing_ = true;
  // The model's control flags decide what is visible and enabled below.
  const TRestorationControls controls = RestorationControlsOf(settings_.model);
  const bool motion = settings_.model == TRestorationModel::MotionBlur;
  modelBox_->setCurrentIndex(static_cast<int>(settings_.model));
  verticalLabel_->setText(motion ? "&Vertical movement:   |" : "&Vertical filter:");
  horizontalLabel_->setText(motion ? "&Horizontal movement:   __" : "&Horizontal filter:");
  verticalLength_->setValue(settings_.verticalLength);
  horizontalLength_->setValue(settings_.horizontalLength);
  // For motion blur the filter texts are generated from the lengths instead of the stored
  // formulas.
  verticalFilter_->setText(ToQt(motion ? MotionBlurExpression(settings_.verticalLength) : settings_.verticalFilter));
  horizontalFilter_->setText(
      ToQt(motion ? MotionBlurExpression(settings_.horizontalLength) : settings_.horizontalFilter));
  for (QWidget* widget : {static_cast<QWidget*>(verticalLength_), static_cast<QWidget*>(horizontalLength_)})
    widget->setEnabled(controls.separablePage);
  verticalFilter_->setEnabled(controls.separableFormulas);
  horizontalFilter_->setEnabled(controls.separableFormulas);
  verticalGuess_->setVisible(controls.lengthGuesses);
  horizontalGuess_->setVisible(controls.lengthGuesses);
  rows_->setValue(settings_.rows);
  columns_->setValue(settings_.columns);
  rows_->setEnabled(controls.matrixSize);
  columns_->setEnabled(controls.matrixSize);
  formulaLabel_->setText(controls.fileName ? "File name:" : "F(r,c,d) =");
  // One field serves as the file name or as the matrix formula, depending on the model.
  formula_->setText(ToQt(controls.fileName ? settings_.fileName : settings_.matrixFilter));
  formula_->setEnabled(controls.matrixFormula || controls.fileName);
  browse_->setVisible(controls.fileName);
  radiusLabel_->setVisible(controls.radius);
  radius_->setVisible(controls.radius);
  radiusLabel_->setText(ToQt(controls.radiusLabel));
  radius_->setMinimum(controls.radiusMinimum);
  // RadiusFieldOf picks which settings field the radius edit shows for this model.
  radius_->setValue(RadiusFieldOf(settings_));
  radiusGuess_->setVisible(controls.radiusGuess);
  radiusTest_->setVisible(controls.radiusTest);
  lengthTest_->setVisible(controls.lengthTest);
  // The length test is available only when at least one length exceeds 1.
  lengthTest_->setEnabled(settings_.verticalLength > 1 || settings_.horizontalLength > 1);
  scalingLabel_->setVisible(controls.scaling);
  scaling_->setVisible(controls.scaling);
  scaling_->setValue(settings_.scaling);
  normalize_->setEnabled(controls.normalizeEnabled);
  // When the model does not allow choosing, normalization shows as checked.
  normalize_->setChecked(settings_.normalize || !controls.normalizeEnabled);
  quadMirror_->setChecked(settings_.quadMirror);
  showing_ = false;
}

void TImageRestorationForm::ReadControls() {
  // Formula, file-name and radius fields are read only when the model's controls own them. The
  // stored text for another model is therefore kept, although both use the same edit.
  const TRestorationControls controls = RestorationControlsOf(settings_.model);
  settings_.verticalLength = verticalLength_->value();
  settings_.horizontalLength = horizontalLength_->value();
  if (controls.separableFormulas) {
    settings_.verticalFilter = verticalFilter_->text().toStdString();
    settings_.horizontalFilter = horizontalFilter_->text().toStdString();
  }
  settings_.rows = rows_->value();
  settings_.columns = columns_->value();
  if (controls.matrixFormula) settings_.matrixFilter = formula_->text().toStdString();
  if (controls.fileName) settings_.fileName = formula_->text().toStdString();
  if (controls.radius) SetRadiusField(settings_, radius_->value());
  settings_.scaling = scaling_->value();
  settings_.normalize = normalize_->isChecked();
  settings_.quadMirror = quadMirror_->isChecked();
}

// Every change of the filter starts over from the observed image.
void TImageRestorationForm::SettingsChanged() {
  if (showing_) return;
  ReadControls();
  // ShowModel regenerates the motion-blur formulas from the new lengths; its showing_ guard stops
  // this call from recursing.
  if (settings_.model == TRestorationModel::MotionBlur) ShowModel();  // the generated formulas follow
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->settings = settings_;
  }
  // A total of zero makes the next preview start over from the observed image.
  Controller().SetParam(kTotalParameter, 0);
  ok_->setEnabled(false);
  plot_->clear();
  plotLabel_->clear();
}

int32_t TImageRestorationForm::TotalIterations() const { return RoundToInt(Param(kTotalParameter)); }

void TImageRestorationForm::Iterate() {
  // The total grows by the count: a total of 5 plus a count of 5 asks the controller for 10.
  Controller().SetParam(kTotalParameter, TotalIterations() + iterationCount_->value());
}

void TImageRestorationForm::Guess(TParameterGuess guess) {
  double value = 0;
  try {
    const TWaitCursor wait;
    // The guess works on the observed image with the current quad-mirror setting.
    value = GuessBlurParameter(observedImage_, guess, settings_.quadMirror);
  } catch (const Exception& e) {
    MessageDialog(ToQt(e.Message()), TMessageType::Error, mbOK, this);
    return;
  }
  plotLabel_->setText("Spectrum match:");
  // Setting an edit fires valueChanged and so goes through SettingsChanged, like a typed value.
  if (guess == TParameterGuess::VerticalLength)
    verticalLength_->setValue(value);
  else if (guess == TParameterGuess::HorizontalLength)
    horizontalLength_->setValue(value);
  else
    radius_->setValue(value);
}

void TImageRestorationForm::EstimateSpectrum() {
  const TNewDocumentHooks& hooks = NewDocumentHooks();
  try {
    const TWaitCursor wait;
    TMapDocument document = SpectrumEstimateDocument(observedImage_, settings_.quadMirror);
    // Without a showMap hook the estimated document is dropped.
    if (hooks.showMap) hooks.showMap(std::move(document));
  } catch (const Exception& e) {
    MessageDialog(ToQt(e.Message()), TMessageType::Error, mbOK, this);
  }
}

void TImageRestorationForm::TestRadius() {
  const std::string label = RestorationControlsOf(settings_.model).radiusLabel;
  const QString caption = "Test " + ToQt(SweepLabel(label));
  bool ok = false;
  // The limits and decimals follow the radius edit.
  const double from = QInputDialog::getDouble(this, caption, "From:", radius_->value(), radius_->minimum(),
                                              radius_->maximum(), radius_->decimals(), &ok);
  if (!ok) return;
  // "To" cannot be below "From".
  const double to =
      QInputDialog::getDouble(this, caption, "To:", from, from, radius_->maximum(), radius_->decimals(), &ok);
  if (!ok) return;
  // The default is 10 steps, allowed from 2 to 100.
  const int steps = QInputDialog::getInt(this, caption, "Steps:", 10, 2, 100, 1, &ok);
  if (!ok) return;
  const std::vector<TSweepStep> sweep = RadiusSweep(settings_, label, from, to, steps, radius_->decimals());
  RunSweep(sweep);
  // The radius edit ends on the last sweep step's value, which also resets the iterations through
  // SettingsChanged.
  radius_->setValue(RadiusFieldOf(sweep.back().settings));
}

void TImageRestorationForm::TestLengths() {
  const QString caption = "Test " + modelBox_->currentText();
  bool ok = false;
  // Lengths range from 2 to 255; the start is suggested from the current settings.
  const int from = QInputDialog::getInt(this, caption, "From:", LengthSweepStart(settings_), 2, 255, 1, &ok);
  if (!ok) return;
  const int to = QInputDialog::getInt(this, caption, "To:", from, from, 255, 1, &ok);
  if (!ok) return;
  const std::vector<TSweepStep> sweep = LengthSweep(settings_, from, to);
  RunSweep(sweep);
  verticalLength_->setValue(sweep.back().settings.verticalLength);
  horizontalLength_->setValue(sweep.back().settings.horizontalLength);
}

void TImageRestorationForm::RunSweep(const std::vector<TSweepStep>& steps) {
  const TNewDocumentHooks& hooks = NewDocumentHooks();
  try {
    const TWaitCursor wait;
    // Each step is restored with the current iteration count, and each result is opened through
    // the showImage hook when one is set.
    RunRestorationSweep(observedImage_, steps, iterationCount_->value(),
                        [&hooks](TLinearBitmap image, const std::string& title) {
                          if (hooks.showImage) hooks.showImage(std::move(image), title);
                        });
  } catch (const Exception& e) {
    MessageDialog(ToQt(e.Message()), TMessageType::Error, mbOK, this);
  }
}

void TImageRestorationForm::ShowPlot() {
  // The step lengths are copied out of the shared preview.
  const std::vector<double> steps = shared_->preview.StepLengths();
  // OK needs at least one iteration requested and at least one step computed.
  ok_->setEnabled(TotalIterations() > 0 && !steps.empty());
  if (TotalIterations() == 0) return;
  // Several step lengths give a convergence plot; a single one gives the filter matrix.
  if (steps.size() > 1) {
    plotLabel_->setText("Convergence:");
    plot_->setPixmap(QPixmap::fromImage(ConvergenceImage(steps, palette().color(QPalette::Window))));
  } else {
    plotLabel_->setText("Filter matrix:");
    plot_->setPixmap(QPixmap::fromImage(FilterImage(shared_->preview.FilterDisplay())));
  }
}

void TImageRestorationForm::StoreInto(TParameterValues& values) const {
  // The settings and the total iterations become the command's values.
  StoreRestorationValues(settings_, TotalIterations(), values);
}

void TImageRestorationForm::accept() {
  // The preview goes; the command runs once more with the total, through the dispatcher.
  Controller().Cancel();
  RefreshOwner();
  TStyleForm::accept();
}

bool EditRestoration(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                     TParameterValues& values) {
  TImageRestorationForm form(image, parent, refreshImage);
  if (!RunPreviewDialog(form, image)) return false;
  form.StoreInto(values);
  // The values are stored even when no iteration was asked for, but only a positive total counts
  // as confirmed.
  return form.TotalIterations() > 0;
}

}  // namespace pixtrel
