#include "app/ui/document/ImageInformationForm.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/document/ImageDocument.h"
#include "app/document/ImageInformation.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/ShellServices.h"
#include "base/Exceptions.h"

namespace pixtrel {

TImageInformationForm::TImageInformationForm(const TImageDocument& document, QWidget* parent)
    : TStyleForm(parent), text_(new QPlainTextEdit) {
  setObjectName("ImageInformationForm");
  setWindowTitle("Image information");
  text_->setObjectName("InformationText");
  text_->setReadOnly(true);
  text_->setPlainText(ToQt(ImageInformationText(document)));
  text_->setMinimumSize(420, 320);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  if (const std::optional<std::string> address = MapAddress(document)) {
    showOnMap_ = buttons->addButton("Show on map", QDialogButtonBox::ActionRole);
    showOnMap_->setObjectName("ShowOnMapButton");
    connect(showOnMap_, &QPushButton::clicked, this, [url = QUrl(ToQt(*address))] {
      if (!ShellServices().OpenUrl(url))
        ShowException(std::make_exception_ptr(Exception("No program to open " + FromQt(url.toString()))),
                      "TImageInformationForm");
    });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
}

}  // namespace pixtrel
