/*
 * Runs texture synthesis on one image window while the dialog stays open. The constructor fills
 * the mask choices, texture sources and methods from the other open windows. Job turns the
 * controls into a TTextureSynthesisJob, and Start runs it on a std::thread over a private copy,
 * working_, posting progress and the end back to the GUI thread with queued invokeMethod calls.
 * Finish joins the thread and moves the filled pixels into the document, recording a single undo
 * step for the dialog; Reset restores the image kept before the first run.
 */
#include "app/ui/dialogs/TextureSynthForm.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/document/UndoCommands.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/SelectionBounds.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/OpenImageWindows.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/WaitCursor.h"
#include "app/view/RunProgressText.h"
#include "base/Exceptions.h"
#include "base/FloatingPoint.h"

namespace pixtrel {

namespace {

// The mask list's data besides the index of another window.
constexpr int kCenterPixel = -1;
constexpr int kSelection = -2;
constexpr int32_t kMinTexelSize = 3;
// Slider positions run from 0 to 15. Position p means texel size 2p + 3, so 0 is 3 and 6 is 15.
constexpr int32_t kTexelBarMaximum = 15;

// The window each method works best with; 0: the method keeps the size it has.
int32_t TexelSizeFor(int32_t method) {
  switch (method) {
    case kTextureMedian:
    case kTextureStochastic: return 3;
    case kTextureAverage: return 5;
    case kTextureSourceMatch: return 15;
    default: return 0;
  }
}

// Palette indices have no order to take means or medians of: such an image is filled in colour.
TPixelFormat WorkingFormat(const TImageDocument& document) {
  return document.Kind() == kKindPaletteImage ? TPixelFormat::Bgr24 : document.Image().PixelFormat();
}

}  // namespace

TTextureSynthForm::TTextureSynthForm(TPlainImageWindow& window, const QList<TPlainImageWindow*>& others,
                                     QWidget* parent)
    : TStyleForm(parent),
      window_(window),
      mask_(new QComboBox),
      target_(new QComboBox),
      sources_(new QListWidget),
      allSources_(new QPushButton("All")),
      method_(new QComboBox),
      texelSize_(new QSpinBox),
      texelBar_(new QSlider(Qt::Horizontal)),
      maxDist_(new QDoubleSpinBox),
      synthesize_(new QPushButton("&Synthesize")),
      reset_(new QPushButton("&Reset")),
      progress_(new QLabel),
      clock_(std::make_unique<QElapsedTimer>()) {
  setObjectName("TextureSynthForm");
  setWindowTitle("Texture synthesis");
  mask_->setObjectName("MaskComboBox");
  target_->setObjectName("TargetBox");
  sources_->setObjectName("CheckListBox");
  allSources_->setObjectName("AllButton");
  method_->setObjectName("MethodComboBox");
  texelSize_->setObjectName("TexelSizeEdit");
  texelBar_->setObjectName("TexelSizeTrackBar");
  maxDist_->setObjectName("MaxDistEdit");
  synthesize_->setObjectName("SynthesizeButton");
  reset_->setObjectName("ResetButton");
  progress_->setObjectName("ProgressLabel");

  const TImageDocument& document = window_.Document();
  const TLinearBitmap& image = document.Image();
  mask_->addItem("<Center pixel>", kCenterPixel);
  if (document.HasSelection()) {
    mask_->addItem("<Selection>", kSelection);
    mask_->setCurrentIndex(1);
  }
  // Every other window goes into others_, listed or not, so the index stored as item data
  // addresses others_ directly.
  for (TPlainImageWindow* other : others) {
    const int index = static_cast<int>(others_.size());
    others_.append(other);
    const TImageDocument& candidate = other->Document();
    const TLinearBitmap& picture = candidate.Image();
    // A window can serve as the mask only when it is grey-kind and exactly the image's size.
    if (ImageKindOf(picture) == kKindGrayImage && picture.Width() == image.Width() &&
        picture.Height() == image.Height())
      mask_->addItem(WindowFileName(*other), index);
    // Sources must already be in the working format; for a palette image that is Bgr24.
    if (picture.PixelFormat() != WorkingFormat(document)) continue;
    QString name = WindowFileName(*other);
    // The suffix marks a source that Job limits to its rectangle selection.
    if (candidate.HasRectangleSelection()) name += " [selection]";
    auto* item = new QListWidgetItem(name, sources_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, index);
  }

  method_->addItems({"Median", "Average", "Stocastic", "Source match"});
  // The neighbourhood fill works on colours only.
  if (WorkingFormat(document) != TPixelFormat::Indexed8) method_->addItem("Neighborhood");
  texelSize_->setRange(kMinTexelSize, kMaxTexelSize);
  texelBar_->setRange(0, kTexelBarMaximum);
  maxDist_->setRange(0, 255);
  maxDist_->setSingleStep(0.5);
  maxDist_->setDecimals(2);

  auto* sourceColumn = new QVBoxLayout;
  sourceColumn->addWidget(sources_);
  sourceColumn->addWidget(allSources_, 0, Qt::AlignLeft);
  auto* texelRow = new QHBoxLayout;
  texelRow->addWidget(texelSize_);
  texelRow->addWidget(texelBar_, 1);
  auto* fields = new QFormLayout;
  fields->addRow("Destination mask:", mask_);
  fields->addRow("Target:", target_);
  fields->addRow("Texture sources:", sourceColumn);
  fields->addRow("Method:", method_);
  fields->addRow("Texel size:", texelRow);
  fields->addRow("Random match error:", maxDist_);
  auto* close = new QPushButton("Close");
  close->setObjectName("CloseButton");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(synthesize_);
  buttons->addWidget(reset_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(progress_);
  layout->addLayout(buttons);

  // Changing the mask changes what the targets mean, so the target list is rebuilt.
  connect(mask_, &QComboBox::currentIndexChanged, this, &TTextureSynthForm::FillTargets);
  connect(sources_, &QListWidget::itemChanged, this, &TTextureSynthForm::UpdateEnabling);
  connect(allSources_, &QPushButton::clicked, this, [this] {
    for (int row = 0; row < sources_->count(); ++row) sources_->item(row)->setCheckState(Qt::Checked);
  });
  // activated fires only for user choices, so setting the method in code does not change the texel
  // size; the constructor calls ChooseMethod itself.
  connect(method_, &QComboBox::activated, this, &TTextureSynthForm::ChooseMethod);
  connect(method_, &QComboBox::currentIndexChanged, this, &TTextureSynthForm::UpdateEnabling);
  // Each side blocks the other's signals so the two do not bounce. Position 2 shows size 7, and
  // size 7 puts the slider at (7 + 1) / 2 - 2 = 2. An even size rounds down: 4 gives 0.
  connect(texelBar_, &QSlider::valueChanged, this, [this](int position) {
    const QSignalBlocker blocker(texelSize_);
    texelSize_->setValue(2 * position + kMinTexelSize);
  });
  connect(texelSize_, &QSpinBox::valueChanged, this, [this](int value) {
    const QSignalBlocker blocker(texelBar_);
    texelBar_->setValue((value + 1) / 2 - 2);
  });
  connect(maxDist_, &QDoubleSpinBox::valueChanged, this, &TTextureSynthForm::UpdateEnabling);
  connect(synthesize_, &QPushButton::clicked, this, &TTextureSynthForm::SynthesizeOrStop);
  connect(reset_, &QPushButton::clicked, this, &TTextureSynthForm::Reset);
  connect(close, &QPushButton::clicked, this, &TTextureSynthForm::reject);

  // Fills the target list once, for the mask chosen above.
  FillTargets();
  // Growing from one pixel has no known window to match: start with the method that can.
  const bool canMatch =
      sources_->count() > 0 || (document.HasSelection() && image.PixelFormat() != TPixelFormat::Indexed8);
  method_->setCurrentIndex(canMatch ? kTextureSourceMatch : kTextureStochastic);
  texelSize_->setValue(kMinTexelSize);
  ChooseMethod(method_->currentIndex());
  UpdateEnabling();
}

TTextureSynthForm::~TTextureSynthForm() { StopAndWait(); }

void TTextureSynthForm::FillTargets() {
  target_->clear();
  switch (mask_->currentData().toInt()) {
    case kCenterPixel: target_->addItem("All"); break;
    case kSelection: target_->addItems({"Inside", "Outside"}); break;
    // For a window mask, the choices are Black and White, with White preselected.
    default: target_->addItems({"Black", "White"}); target_->setCurrentIndex(1);
  }
}

void TTextureSynthForm::ChooseMethod(int32_t method) {
  // A method with no preferred size (0) leaves the texel size alone.
  if (const int32_t size = TexelSizeFor(method); size > 0) texelSize_->setValue(size);
  UpdateEnabling();
}

bool TTextureSynthForm::MatchesWithoutSource() const {
  // Palette images count as Bgr24 here, so only an Indexed8 working format rules out matching
  // without a source.
  return WorkingFormat(window_.Document()) != TPixelFormat::Indexed8 && maxDist_->value() < kRandomMatchThreshold;
}

void TTextureSynthForm::UpdateEnabling() {
  const bool matching = method_->currentIndex() == kTextureSourceMatch;
  sources_->setEnabled(matching && !Running());
  allSources_->setEnabled(matching && !Running());
  maxDist_->setEnabled(matching);
  bool checked = false;
  for (int row = 0; row < sources_->count(); ++row) checked |= sources_->item(row)->checkState() == Qt::Checked;
  // While running, the button acts as Stop and stays enabled. Otherwise, source matching needs a
  // checked source or must be able to match without one.
  synthesize_->setEnabled(Running() || !matching || checked || MatchesWithoutSource());
  // Reset needs an image kept by an earlier run and no run in progress.
  reset_->setEnabled(kept_.has_value() && !Running());
}

TTextureSynthesisJob TTextureSynthForm::Job() const {
  TImageDocument& document = window_.Document();
  const TLinearBitmap& image = document.Image();
  TTextureSynthesisJob job;
  const int mask = mask_->currentData().toInt();
  const int target = target_->currentIndex();
  if (mask == kCenterPixel) {
    job.Hole = CenterPixelHole(image.Width(), image.Height());
  } else if (mask == kSelection) {
    // Target 0, "Inside", makes the selected pixels the hole; target 1 makes the rest the hole.
    job.Hole = HoleWhere(document.GetSelectionMask(), target == 0, 0);  // inside or outside
  } else {
    // "White" is every pixel that is not black, as the command takes a mask file.
    job.Hole = HoleWhere(others_[mask]->Document().Image(), target != 0, 0);
  }
  job.Method = method_->currentIndex();
  // Forced odd: 4 becomes 5, and 5 stays 5.
  job.TexelSize = texelSize_->value() | 1;
  job.RandomMatchError = maxDist_->value();
  // Sources are gathered only for source matching.
  if (job.Method != kTextureSourceMatch) return job;
  for (int row = 0; row < sources_->count(); ++row) {
    const QListWidgetItem* item = sources_->item(row);
    if (item->checkState() != Qt::Checked) continue;
    TImageDocument& source = others_[item->data(Qt::UserRole).toInt()]->Document();
    TTextureSource entry{&source.Image()};
    // With a rectangle selection, the source is limited to it, with right and bottom passed one
    // further. For example, Left 10 and Right 19 give 10 and 20.
    if (const std::optional<TPixelRect> rect =
            source.HasRectangleSelection() ? SelectionPixelRect(source) : std::nullopt)
      entry = {&source.Image(), rect->Left, rect->Top, rect->Right + 1, rect->Bottom + 1};
    job.Sources.push_back(entry);
  }
  return job;
}

void TTextureSynthForm::SynthesizeOrStop() {
  if (Running()) {
    // Stop only raises the flag. The progress callback returns false from then on, and Finish runs
    // as for any other end.
    stop_.store(true);
    return;
  }
  Start();
}

void TTextureSynthForm::Start() {
  TImageDocument& document = window_.Document();
  TTextureSynthesisJob job = Job();
  // Only the first run keeps the image and its kind, so Reset returns to the state before the
  // dialog's first synthesis, not before the latest one.
  if (!kept_) {
    kept_ = document.Image();
    keptKind_ = document.Kind();
  }
  working_ = document.Image();
  // The worker fills a copy in the working format; a palette image is converted to Bgr24 here.
  if (working_.PixelFormat() != WorkingFormat(document)) working_.ConvertTo(WorkingFormat(document));
  stop_.store(false);
  clock_->start();
  progress_->setText("0%");
  synthesize_->setText("&Stop");
  // The worker fills its own copy; the dialog takes it over when the run has ended.
  worker_ = std::thread([this, job = std::move(job)] {
    ClearFloatingPointFlags();
    std::exception_ptr failure;
    bool stopped = false;
    try {
      RunTextureSynthesisJob(working_, job, [this](const TTextureProgress& progress) {
        // Each report is posted to the GUI thread with a copy of the progress. Returning false
        // asks the run to stop.
        QMetaObject::invokeMethod(
            this, [this, progress] { ShowProgress(progress.Filled, progress.Total); }, Qt::QueuedConnection);
        return !stop_.load();
      });
    } catch (const EAbort&) {
      // EAbort marks a run ended by the stop flag. Any other exception is kept as an exception_ptr
      // and shown by Finish on the GUI thread.
      stopped = true;
    } catch (...) {
      failure = std::current_exception();
    }
    // Finish runs on the GUI thread whether the run completed, stopped or failed.
    QMetaObject::invokeMethod(
        this, [this, failure, stopped] { Finish(failure, stopped); }, Qt::QueuedConnection);
  });
  UpdateEnabling();
}

void TTextureSynthForm::ShowProgress(int32_t filled, int32_t total) {
  if (Running()) progress_->setText(ToQt(RunProgressText(filled, total, clock_->elapsed() / 1000.0)));
}

void TTextureSynthForm::Finish(std::exception_ptr failure, bool stopped) {
  if (!worker_.joinable()) return;  // already finished by Close
  worker_.join();
  synthesize_->setText("&Synthesize");
  UpdateEnabling();
  if (failure) {
    progress_->clear();
    // A failed run drops its copy, and the document keeps its pixels.
    working_.Release();
    ShowException(failure, "TTextureSynthForm");
    emit RunEnded();
    return;
  }
  // A stopped run keeps what it has filled.
  TImageDocument& document = window_.Document();
  // The undo step is taken before the first result moves into the document, and only once, so one
  // undo restores the image from before the dialog's first run.
  if (!recorded_) {
    RecordUndoStep(document, "Texture synthesis", false);
    document.MarkChanged();
    recorded_ = true;
  }
  // The document takes working_'s pixels, and its kind is derived from them; a palette image comes
  // back as colour.
  document.Image().MoveFrom(working_);
  document.SetKind(ImageKindOf(document.Image()));
  window_.Refresh();
  if (!stopped) progress_->setText(ToQt(RunDoneText(clock_->elapsed() / 1000.0)));
  UpdateEnabling();
  emit RunEnded();
}

void TTextureSynthForm::Reset() {
  if (!kept_ || Running()) return;
  TImageDocument& document = window_.Document();
  document.Image().Assign(*kept_);
  document.SetKind(keptKind_);
  window_.Refresh();
  progress_->clear();
}

void TTextureSynthForm::StopAndWait() {
  // Used by the destructor. The thread captures this, so it must end before the members it writes
  // are destroyed.
  if (!worker_.joinable()) return;
  stop_.store(true);
  const TWaitCursor wait;
  worker_.join();
}

void TTextureSynthForm::reject() {
  if (Running()) {
    stop_.store(true);
    const TWaitCursor wait;
    // The worker ends at its next progress report; what it filled stays, as after Stop.
    while (Running()) {
      // Events are processed so the worker's queued Finish can run inside this loop, with user
      // input excluded. Each wait lasts at most 100 ms.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 100);
    }
  }
  TStyleForm::reject();
}

bool RunTextureSynthesisDialog(TPlainImageWindow& window, const QMdiArea& workspace, QWidget* parent) {
  QList<TPlainImageWindow*> others = DocumentWindows(workspace);
  // The window itself is neither a mask nor a source.
  others.removeAll(&window);
  TTextureSynthForm form(window, others, parent);
  form.exec();
  return form.Synthesized();
}

}  // namespace pixtrel
