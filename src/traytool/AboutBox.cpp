#include "AboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Artwork.h"
#include "WindowPlacement.h"
#include "ZelvikSite.h"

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
  top->addWidget(Picture(this));
  auto* title = new QLabel(QStringLiteral("Скриншот\nдля %1").arg(SiteName()), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setAlignment(Qt::AlignCenter);
  title->setToolTip(LinkToolTip(SiteUrl()));
  top->addWidget(title, 1);
  top->addWidget(Picture(this));
  layout->addLayout(top);

  auto* year = new QLabel(QStringLiteral("2026, freeware"), this);
  year->setAlignment(Qt::AlignCenter);
  layout->addWidget(year);

  // The link goes through Zelvik's URL handling (linkRequested), never straight to the desktop.
  siteLink_ = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(SiteUrl().toString()), this);
  siteLink_->setTextFormat(Qt::RichText);
  siteLink_->setOpenExternalLinks(false);
  siteLink_->setCursor(Qt::PointingHandCursor);
  siteLink_->setAlignment(Qt::AlignCenter);
  siteLink_->setToolTip(LinkToolTip(SiteUrl()));
  connect(siteLink_, &QLabel::linkActivated, this, [this] { emit linkRequested(SiteUrl()); });
  layout->addWidget(siteLink_);

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(okButton_, 0, Qt::AlignCenter);
  adjustSize();
  CentreOnScreen(*this);
}

}  // namespace zelvik
