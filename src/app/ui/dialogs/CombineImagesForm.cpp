#include "app/ui/dialogs/CombineImagesForm.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QIntValidator>
#include <QVBoxLayout>

#include "app/settings/ProgramSetup.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/WaitCursor.h"
#include "base/Exceptions.h"
#include "processing/combine/TransformationMatrix.h"

namespace pixtrel {

namespace {

// The mode confirmed last during this run.
TCombineMode& RememberedMode() {
  // A function-local static, so the chosen mode lasts for the program's run and starts as RGB.
  static TCombineMode mode = TCombineMode::RGB;
  return mode;
}

std::vector<std::string> StoredFormulas() {
  std::vector<std::string> formulas;
  if (const TProgramSetup* setup = ProgramSetup())
    formulas = SplitCombineExpressions(setup->ReadStringDef(kCombineExpressionsSetting, kDefaultCombineExpression));
  // When the setting is missing or splits into nothing, the default expression is added, so the
  // formula box always has at least one item.
  if (formulas.empty()) formulas.push_back(kDefaultCombineExpression);
  return formulas;
}

QString DefaultMatrixFile(QWidget* parent) {
  // "T.txt" is offered as the initial file name in the open dialog.
  return QFileDialog::getOpenFileName(parent, QString(), "T.txt",
                                      "Map/matrix (*.map *.mat *.txt *.csv);;All files (*)");
}

}  // namespace

TCombineImagesForm::TCombineImagesForm(std::vector<TCombineDocument> documents, QWidget* parent,
                                       std::function<QString()> chooseMatrixFile)
    : TStyleForm(parent),
      documents_(std::move(documents)),
      chooseMatrixFile_(std::move(chooseMatrixFile)),
      modeBox_(new QComboBox),
      expressionBox_(new QComboBox),
      offsetEdit_(NamedEdit("OffsetEdit")),
      offsetLabel_(new QLabel(tr("Offset"))),
      invertBox_(new QCheckBox(tr("&Inverse transformation"))),
      errorLabel_(new QLabel) {
  setObjectName("TCombineImagesForm");
  setWindowTitle(tr("Combine images"));
  // With no chooser supplied, the matrix file is asked for through a file dialog parented to this
  // form.
  if (!chooseMatrixFile_) chooseMatrixFile_ = [this] { return DefaultMatrixFile(this); };
  auto* grid = new QGridLayout;
  // initial holds a document index or kNoImage for each of the three boxes.
  const TCombineChoiceIndices initial = InitialCombineChoices(static_cast<int32_t>(documents_.size()));
  for (size_t k = 0; k < 3; ++k) {
    imageBoxes_[k] = new QComboBox;
    imageBoxes_[k]->setObjectName(QString("Image%1Box").arg(k + 1));
    for (const TCombineDocument& document : documents_) imageBoxes_[k]->addItem(document.name);
    imageBoxes_[k]->addItem(tr("<none>"));
    imageBoxes_[k]->setCurrentIndex(initial[k] == kNoImage ? static_cast<int>(documents_.size()) : initial[k]);
    imageLabels_[k] = new QLabel;
    imageLabels_[k]->setBuddy(imageBoxes_[k]);
    grid->addWidget(imageLabels_[k], static_cast<int>(k), 0);
    grid->addWidget(imageBoxes_[k], static_cast<int>(k), 1);
    // Each box is connected only after its initial index is set, so UpdateState is not called
    // before the other controls exist.
    connect(imageBoxes_[k], &QComboBox::currentIndexChanged, this, &TCombineImagesForm::UpdateState);
  }
  expressionBox_->setObjectName("ExpressionBox");
  expressionBox_->setEditable(true);
  expressionBox_->setInsertPolicy(QComboBox::NoInsert);
  expressionBox_->setMaxVisibleItems(8);
  for (const std::string& formula : StoredFormulas()) expressionBox_->addItem(ToQt(formula));
  grid->addWidget(expressionBox_, 2, 1);
  modeBox_->setObjectName("CombineModeBox");
  for (int32_t i = 0; i < kCombineModeCount; ++i)
    modeBox_->addItem(tr(std::string(CombineModeName(static_cast<TCombineMode>(i))).c_str()));
  grid->addWidget(new QLabel(tr("Mode")), 3, 0);
  grid->addWidget(modeBox_, 3, 1);
  offsetEdit_->setText("0");
  offsetLabel_->setBuddy(offsetEdit_);
  grid->addWidget(offsetLabel_, 4, 0);
  grid->addWidget(offsetEdit_, 4, 1);
  invertBox_->setObjectName("InvertCheckBox");
  invertBox_->setChecked(true);
  errorLabel_->setObjectName("ErrorLabel");
  errorLabel_->setWordWrap(true);
  QDialogButtonBox* buttons = OkCancelButtons(this, ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(invertBox_);
  layout->addWidget(errorLabel_);
  layout->addWidget(buttons);
  connect(offsetEdit_, &QLineEdit::textChanged, this, &TCombineImagesForm::UpdateState);
  // The remembered mode is set before the change signal is connected. ModeChanged is then called
  // once explicitly at the end of the constructor.
  modeBox_->setCurrentIndex(static_cast<int>(RememberedMode()));
  connect(modeBox_, &QComboBox::currentIndexChanged, this, &TCombineImagesForm::ModeChanged);
  // shownMode_ starts equal to the current mode, so the first ModeChanged sees no change of mode
  // and keeps the offset "0".
  shownMode_ = Mode();
  ModeChanged();
}

TCombineMode TCombineImagesForm::Mode() const {
  // An empty combo returns -1, which is clamped to mode 0.
  return static_cast<TCombineMode>(std::max(0, modeBox_->currentIndex()));
}

void TCombineImagesForm::ModeChanged() {
  const TCombineMode mode = Mode();
  // The offset is reset to the mode's default only when entering or leaving MakeMap. Moving
  // between any other modes keeps the offset that was typed.
  if (mode != shownMode_ && (mode == TCombineMode::MakeMap || shownMode_ == TCombineMode::MakeMap))
    offsetEdit_->setText(QString::number(DefaultCombineOffset(mode)));
  shownMode_ = mode;
  const std::array<std::string, 3> labels = CombineChoiceLabels(mode);
  for (size_t k = 0; k < 3; ++k) imageLabels_[k]->setText(ToQt(labels[k]));
  const bool formula = mode == TCombineMode::UserExpression;
  imageBoxes_[2]->setVisible(!formula && mode != TCombineMode::MakeMap);
  imageLabels_[2]->setVisible(mode != TCombineMode::MakeMap);
  // The third label's buddy moves to the formula box in formula mode, so its accelerator focuses
  // the formula.
  imageLabels_[2]->setBuddy(formula ? static_cast<QWidget*>(expressionBox_) : imageBoxes_[2]);
  expressionBox_->setVisible(formula);
  invertBox_->setVisible(mode == TCombineMode::UserTransformation);
  offsetEdit_->setEnabled(UsesOffset(mode));
  offsetLabel_->setEnabled(UsesOffset(mode));
  std::vector<std::string> names;
  for (const TCombineDocument& document : documents_) names.push_back(FromQt(document.name));
  TCombineChoiceIndices choices{};
  for (size_t k = 0; k < 3; ++k) {
    const int index = imageBoxes_[k]->currentIndex();
    choices[k] = index >= static_cast<int>(documents_.size()) ? kNoImage : index;
  }
  PresetCombineChoices(mode, names, choices);
  for (size_t k = 0; k < 3; ++k)
    if (choices[k] != kNoImage) imageBoxes_[k]->setCurrentIndex(choices[k]);
  UpdateState();
}

TCombineChoices TCombineImagesForm::ChosenImages() const {
  TCombineChoices images{};
  const TCombineMode mode = Mode();
  for (size_t k = 0; k < 3; ++k) {
    // The formula stands where image 3 would; "Make map" has two images.
    if (k == 2 && (mode == TCombineMode::UserExpression || mode == TCombineMode::MakeMap)) continue;
    const int index = imageBoxes_[k]->currentIndex();
    if (index >= 0 && index < static_cast<int>(documents_.size()))
      images[k] = documents_[static_cast<size_t>(index)].image;
  }
  return images;
}

bool TCombineImagesForm::ReadOffset(int32_t& offset) const {
  bool valid = false;
  offset = offsetEdit_->text().trimmed().toInt(&valid);
  // An offset is valid only within -512 to 512. Surrounding spaces are trimmed, so " 12 " is
  // accepted while "600" is refused.
  return valid && offset >= -512 && offset <= 512;
}

void TCombineImagesForm::UpdateState() {
  const TCombineMode mode = Mode();
  const TCombineChoices images = ChosenImages();
  int32_t offset = 0;
  // Only the validity of the offset feeds the reasons; the offset value read here is not used.
  std::string reasons = CombineRefusalReasons(mode, images, ReadOffset(offset));
  // OK also needs a first image, even when no reason is given.
  const bool enabled = reasons.empty() && images[0] != nullptr;
  if (enabled && mode == TCombineMode::UserTransformation)
    reasons = "Transformation matrix should be given as matrix file like the T produced by PCA separation.";
  errorLabel_->setText(ToQt(reasons));
  ok_->setEnabled(enabled);
}

bool TCombineImagesForm::ReadTransformation(TCombineRequest& request) {
  const QString file = chooseMatrixFile_();
  // An empty path means the user cancelled, and accept then returns with the dialog still open.
  if (file.isEmpty()) return false;
  TMatrix matrix;
  // Loading errors propagate to the catch blocks in accept.
  matrix.LoadFromFile(FromQt(file));
  request.transformation = TransformationColorMatrix(matrix, invertBox_->isChecked());
  return true;
}

void TCombineImagesForm::RememberFormula(const std::string& formula) {
  std::vector<std::string> formulas;
  for (int i = 0; i < expressionBox_->count(); ++i) formulas.push_back(FromQt(expressionBox_->itemText(i)));
  // The history is capped at the box's maxVisibleItems, which is 8.
  RememberCombineExpression(formulas, formula, static_cast<size_t>(expressionBox_->maxVisibleItems()));
  if (TProgramSetup* setup = ProgramSetup())
    setup->WriteString(kCombineExpressionsSetting, JoinCombineExpressions(formulas));
  // The box is rebuilt from the updated list, and the remembered formula's entry becomes current
  // at index 0.
  expressionBox_->clear();
  for (const std::string& text : formulas) expressionBox_->addItem(ToQt(text));
  expressionBox_->setCurrentIndex(0);
}

void TCombineImagesForm::accept() {
  // accept can be reached without clicking the button, for example through the dialog's
  // default-button handling. It therefore checks the same state that enables OK.
  if (!ok_->isEnabled()) return;
  TCombineRequest request{.mode = Mode(), .images = ChosenImages()};
  ReadOffset(request.offset);
  const std::string formula = FromQt(expressionBox_->currentText());
  try {
    if (request.mode == TCombineMode::UserExpression) {
      // The formula is stored before computing, so a formula that then fails still enters the
      // history.
      RememberFormula(formula);
      request.expression = formula;
    }
    if (request.mode == TCombineMode::UserTransformation && !ReadTransformation(request)) return;
    // The wait cursor lasts only for the computation, ending when the scope exits.
    TWaitCursor wait;
    result_ = CombineImages(request);
  } catch (const EExpressionError& e) {
    ShowException(std::current_exception(), "TCombineImagesForm");
    expressionBox_->setFocus();
    // The caret goes to Position() - 1; for example, an error at position 5 puts the caret at 4.
    // Position 0 leaves the caret where it is.
    if (e.Position() > 0) expressionBox_->lineEdit()->setCursorPosition(e.Position() - 1);
    return;
  } catch (...) {
    ShowException(std::current_exception(), "TCombineImagesForm");
    return;
  }
  // The mode is remembered only after a successful combine.
  RememberedMode() = request.mode;
  TStyleForm::accept();
}

}  // namespace pixtrel
