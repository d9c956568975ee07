#pragma once
// The image information box of a document window: the text of ImageInformationText, OK,
// "Clear EXIF" for a JPEG file with EXIF data, and "Show on map" when the photo carries a GPS
// position (the address goes to the desktop's URL
// handler through the shell services; the program itself makes no network access).
#include "app/ui/dialogs/StyleForm.h"

class QPlainTextEdit;
class QPushButton;

namespace pixtrel {

class TImageDocument;

class TImageInformationForm : public TStyleForm {
  Q_OBJECT

public:
  // The box may change Document ("Clear EXIF"); it must outlive the box.
  explicit TImageInformationForm(TImageDocument& document, QWidget* parent = nullptr);

  QPlainTextEdit* TextView() const { return text_; }
  // Null when the document has no GPS position.
  QPushButton* ShowOnMapButton() const { return showOnMap_; }
  // Null unless the document keeps EXIF data of the JPEG file it came from.
  QPushButton* ClearExifButton() const { return clearExif_; }

private:
  // Asks first when the file changed on disk since the document read or wrote it.
  void ClearExifOfFile(TImageDocument& document);

  QPlainTextEdit* text_;
  QPushButton* showOnMap_ = nullptr;
  QPushButton* clearExif_ = nullptr;
};

}  // namespace pixtrel
