/*
 * Builds the about dialog: two copies of the tray icon flank a bold title, with a line of text and
 * an OK button below, and the dialog is sized and then centred.
 */
#include "AboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Artwork.h"
#include "WindowPlacement.h"

namespace zelvik {

namespace {
constexpr int kPictureSize = 48;

QLabel* Picture(QWidget* parent) {
  auto* picture = new QLabel(parent);
  picture->setPixmap(TrayIconImage().pixmap(kPictureSize, kPictureSize));
  return picture;
}
}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TOKBottomDlg"));
  setWindowTitle(QStringLiteral("О Программе"));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  // Each side gets its own label, since one widget can sit in only one place in a layout.
  top->addWidget(Picture(this));
  auto* title = new QLabel(QStringLiteral("Скриншот"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setAlignment(Qt::AlignCenter);
  // Stretch 1 gives the title the spare width, so the pictures keep their size.
  top->addWidget(title, 1);
  top->addWidget(Picture(this));
  layout->addLayout(top);

  auto* year = new QLabel(QStringLiteral("2026, freeware"), this);
  year->setAlignment(Qt::AlignCenter);
  layout->addWidget(year);

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(okButton_, 0, Qt::AlignCenter);
  // Sizing first lets CentreOnScreen use the final size.
  adjustSize();
  CentreOnScreen(*this);
}

}  // namespace zelvik
