#pragma once
// The image information box of a document window: the text of ImageInformationText, OK, and
// "Show on map" when the photo carries a GPS position (the address goes to the desktop's URL
// handler through the shell services; the program itself makes no network access).
#include "app/ui/dialogs/StyleForm.h"

class QPlainTextEdit;
class QPushButton;

namespace pixtrel {

class TImageDocument;

class TImageInformationForm : public TStyleForm {
  Q_OBJECT

public:
  explicit TImageInformationForm(const TImageDocument& document, QWidget* parent = nullptr);

  QPlainTextEdit* TextView() const { return text_; }
  // Null when the document has no GPS position.
  QPushButton* ShowOnMapButton() const { return showOnMap_; }

private:
  QPlainTextEdit* text_;
  QPushButton* showOnMap_ = nullptr;
};

}  // namespace pixtrel
