#pragma once
// The one place where the shell answers the questions loading may ask: which plane of a HIPS
// file, which image of an icon file, the layout of raw pixel data, and the gamma and alpha
// questions after a PNG load. The main window owns one and passes it with each load of a
// document (TLoadOptions::Questions); loads without it (the open dialog's previews) take every
// format's default answer.
#include <QPointer>
#include <QWidget>

#include "app/ui/formats/PNGLoadQuestionBoxes.h"
#include "formats/hips/HIPSLoader.h"
#include "formats/ui/IconSelectionForm.h"
#include "formats/ui/RawLoaderSetupForm.h"

namespace pixtrel {

class TLoadQuestionHandlers final : public TQtIconChoice, public TQtRawSetup, public THIPSLoadQuestions {
public:
  TLoadQuestionHandlers(TPNGLoadQuestionBoxes::TOpenDocument openDocument, QWidget* parent);

  // "Select plane": the input box.
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& value) override;

  // Asked by a document window after its load (the loaders do not ask these themselves).
  TPNGLoadQuestions& PNGQuestions() { return png_; }

private:
  TPNGLoadQuestionBoxes png_;
  QPointer<QWidget> parent_;
};

}  // namespace pixtrel
