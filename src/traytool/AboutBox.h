#pragma once
// The about box: the program's name and web site, the year, and a link to the site.

#include <QDialog>

class QLabel;
class QPushButton;
class QUrl;

namespace zelvik {

class TAboutBox : public QDialog {
  Q_OBJECT

public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* SiteLink() const { return siteLink_; }
  QPushButton* OkButton() const { return okButton_; }

signals:
  void linkRequested(const QUrl& url);

private:
  QLabel* siteLink_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace zelvik
