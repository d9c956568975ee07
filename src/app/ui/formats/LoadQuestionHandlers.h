#pragma once
// The one place where the shell answers the questions loading may ask: which plane of a HIPS
// file, which image of an icon file, the layout of raw pixel data, and the gamma and alpha
// questions after a PNG load. The
// main window creates one at start-up; it installs the handlers into the process-wide loaders
// and takes them out again when it goes. Questions asked off the GUI thread (a background
// preview) get the loaders' own default answers.
#include <QPointer>
#include <QWidget>

#include "app/ui/formats/PNGLoadQuestionBoxes.h"
#include "formats/hips/HIPSLoader.h"
#include "formats/ui/IconSelectionForm.h"
#include "formats/ui/RawLoaderSetupForm.h"

namespace pixtrel {

class TLoadQuestionHandlers {
public:
  TLoadQuestionHandlers(TPNGLoadQuestionBoxes::TOpenDocument openDocument, QWidget* parent);
  ~TLoadQuestionHandlers();
  TLoadQuestionHandlers(const TLoadQuestionHandlers&) = delete;
  TLoadQuestionHandlers& operator=(const TLoadQuestionHandlers&) = delete;

  // Asked by a document window after its load (the loaders do not ask these themselves).
  TPNGLoadQuestions& PNGQuestions() { return png_; }

private:
  // "Select plane": the input box.
  class THIPSPlaneQuery final : public THIPSLoadQuestions {
  public:
    explicit THIPSPlaneQuery(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& value) override;

  private:
    QPointer<QWidget> parent_;
  };
  // The icon choice form, on the GUI thread only.
  class TIconChoiceOnGuiThread final : public TIconChoice {
  public:
    std::optional<int32_t> ChooseIcon(const TIconList& icons, TColor& transparentColor) override;

  private:
    TQtIconChoice form_;
  };

  // The raw-data setup dialog, on the GUI thread only; elsewhere the proposal stands.
  class TRawSetupOnGuiThread final : public TRawLoadQuestions {
  public:
    bool EditRawSetup(TRawSetupModel& model) override;

  private:
    TQtRawSetup form_;
  };

  TPNGLoadQuestionBoxes png_;
  THIPSPlaneQuery hips_;
  TIconChoiceOnGuiThread icons_;
  TRawSetupOnGuiThread raw_;
};

}  // namespace pixtrel
