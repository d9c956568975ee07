#pragma once
// "Texture synthesis": fills the unknown part of a document's image from the known part, or
// grows a texture from its centre pixel. The destination mask is the centre pixel, the
// document's selection or a grey image of the same size; the texture sources are the other open
// images of the same pixel format (their rectangle selection, if any). "Synthesize" runs on a
// worker thread and becomes "Stop" meanwhile; the progress line estimates the time left. The
// first finished run records one undo step; "Reset" brings back the pixels from before it.
#include <QPointer>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

#include "app/operations/handlers/TextureSynthesisJob.h"
#include "app/ui/dialogs/StyleForm.h"
#include "image/LinearBitmap.h"

class QComboBox;
class QDoubleSpinBox;
class QElapsedTimer;
class QLabel;
class QListWidget;
class QMdiArea;
class QPushButton;
class QSlider;
class QSpinBox;

namespace pixtrel {

class TPlainImageWindow;

class TTextureSynthForm : public TStyleForm {
  Q_OBJECT

public:
  // Others: the open document windows besides Window, offered as masks and sources.
  TTextureSynthForm(TPlainImageWindow& window, const QList<TPlainImageWindow*>& others, QWidget* parent = nullptr);
  ~TTextureSynthForm() override;

  QComboBox* MaskBox() const { return mask_; }
  QComboBox* TargetBox() const { return target_; }
  QListWidget* SourceList() const { return sources_; }
  QComboBox* MethodBox() const { return method_; }
  QSpinBox* TexelSizeEdit() const { return texelSize_; }
  QSlider* TexelSizeBar() const { return texelBar_; }
  QDoubleSpinBox* MaxDistEdit() const { return maxDist_; }
  QPushButton* SynthesizeButton() const { return synthesize_; }
  QPushButton* ResetButton() const { return reset_; }
  QLabel* ProgressLabel() const { return progress_; }
  bool Running() const { return worker_.joinable(); }
  // A run has changed the document (its undo step is recorded).
  bool Synthesized() const { return recorded_; }

  // The run the controls set up now.
  TTextureSynthesisJob Job() const;
  // "Synthesize", or "Stop" while a run goes on.
  void SynthesizeOrStop();
  // "Reset": the pixels from before the first run.
  void Reset();
  // Close (and Escape): stops a run and waits for it.
  void reject() override;

signals:
  void RunEnded();

private:
  void FillTargets();
  void ChooseMethod(int32_t method);
  void UpdateEnabling();
  bool MatchesWithoutSource() const;
  void Start();
  void Finish(std::exception_ptr failure, bool stopped);
  void ShowProgress(int32_t filled, int32_t total);
  void StopAndWait();

  TPlainImageWindow& window_;
  QList<QPointer<TPlainImageWindow>> others_;
  QComboBox* mask_;
  QComboBox* target_;
  QListWidget* sources_;
  QPushButton* allSources_;
  QComboBox* method_;
  QSpinBox* texelSize_;
  QSlider* texelBar_;
  QDoubleSpinBox* maxDist_;
  QPushButton* synthesize_;
  QPushButton* reset_;
  QLabel* progress_;

  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::unique_ptr<QElapsedTimer> clock_;
  TLinearBitmap working_;  // the copy a run fills
  std::optional<TLinearBitmap> kept_;
  uint8_t keptKind_ = 0;
  bool recorded_ = false;
};

// Runs the dialog on the workspace's window; true when a synthesis changed the document.
bool RunTextureSynthesisDialog(TPlainImageWindow& window, const QMdiArea& workspace, QWidget* parent);

}  // namespace pixtrel
