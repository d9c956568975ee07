/*
 * Builds the image information dialog for one document: the read-only information text, OK, and
 * two optional buttons. "Show on map" appears only when the document's metadata can be shown on a
 * map, and "Clear EXIF" only when the document allows clearing it. Clearing EXIF rebuilds the text
 * from the document and decides again which optional buttons are visible.
 */
#include "app/ui/document/ImageInformationForm.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/document/ClearExif.h"
#include "app/document/ImageDocument.h"
#include "app/document/ImageInformation.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/ShellServices.h"
#include "formats/jpeg/JPEGMapAddress.h"

namespace pixtrel {

namespace {

// The map address goes to the desktop's URL handler.
class TShellUrlOpener : public TUrlOpener {
public:
  // The shell's result is returned unchanged.
  bool OpenUrl(const std::string& url) override { return ShellServices().OpenUrl(QUrl(ToQt(url))); }
};

}  // namespace

TImageInformationForm::TImageInformationForm(TImageDocument& document, QWidget* parent)
    : TStyleForm(parent), text_(new QPlainTextEdit) {
  setObjectName("ImageInformationForm");
  setWindowTitle("Image information");
  text_->setObjectName("InformationText");
  text_->setReadOnly(true);
  text_->setPlainText(ToQt(ImageInformationText(document)));
  text_->setMinimumSize(420, 320);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // The lambda below holds this shared pointer, so the metadata stays alive for the button even if
  // the document's load facts change.
  const std::shared_ptr<TJPEGMetadata> metadata = document.LoadFacts().metadata;
  if (metadata != nullptr && CanShowOnMap(*metadata)) {
    showOnMap_ = buttons->addButton("Show on map", QDialogButtonBox::ActionRole);
    showOnMap_->setObjectName("ShowOnMapButton");
    connect(showOnMap_, &QPushButton::clicked, this, [metadata] {
      try {
        TShellUrlOpener opener;
        ShowOnMap(*metadata, opener);
      } catch (...) {
        // Errors are shown here rather than leaving the slot.
        ShowException(std::current_exception(), "TImageInformationForm");
      }
    });
  }
  if (CanClearExif(document)) {
    clearExif_ = buttons->addButton("Clear EXIF", QDialogButtonBox::ActionRole);
    clearExif_->setObjectName("ClearExifButton");
    connect(clearExif_, &QPushButton::clicked, this, [this, &document] { ClearExifOfFile(document); });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
}

void TImageInformationForm::ClearExifOfFile(TImageDocument& document) {
  try {
    // The question comes only when the file changed on disk; any answer but Yes returns without
    // refreshing the text.
    if (FileChangedOnDisk(document) &&
        MessageDialog("The file has changed on disk since it was opened. Remove its EXIF data anyway?",
                      TMessageType::Confirmation, mbYes | mbNo, this) != mrYes)
      return;
    ClearExif(document);
  } catch (...) {
    ShowException(std::current_exception(), "TImageInformationForm");
  }
  // The box shows the document as it now is.
  text_->setPlainText(ToQt(ImageInformationText(document)));
  clearExif_->setVisible(CanClearExif(document));
  // Show on map is re-checked only against whether metadata is still present.
  if (showOnMap_) showOnMap_->setVisible(document.LoadFacts().metadata != nullptr);
}

}  // namespace pixtrel
