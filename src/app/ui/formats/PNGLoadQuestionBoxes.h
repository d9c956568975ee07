#pragma once
// The shell's answers to the questions after a PNG load: message boxes for gamma correction and
// for merging the alpha channel, the colour dialog for the background, and a new document
// window for an alpha channel opened on its own.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "formats/png/PNGLoadQuestions.h"

namespace pixtrel {

class TPNGLoadQuestionBoxes final : public TPNGLoadQuestions {
public:
  // openDocument shows an image as a new document window, counted as loaded from title.
  using TOpenDocument = std::function<void(TLinearBitmap image, const std::string& title)>;

  TPNGLoadQuestionBoxes(TOpenDocument openDocument, QWidget* parent)
      : openDocument_(std::move(openDocument)), parent_(parent) {}

  bool Confirm(const std::string& text) override;
  std::optional<TColor> ChooseBackground() override;
  void CorrectGamma(TLinearBitmap& image, double exponent) override;
  void OpenAsDocument(TLinearBitmap alpha, const std::string& title) override;

private:
  TOpenDocument openDocument_;
  QPointer<QWidget> parent_;
};

}  // namespace pixtrel
