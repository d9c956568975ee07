#pragma once
// The start-up splash: borderless, on top, slightly transparent, dark blue with the title, two
// status lines and the computed logo. Closes itself 2 seconds after StartClosing().
#include <QImage>
#include <QLabel>
#include <QWidget>

namespace pixtrel {

class TSplashForm : public QWidget {
  Q_OBJECT
public:
  explicit TSplashForm(QWidget* owner);
  void SetStatus(const QString& first, const QString& second = QString());
  void StartClosing();
  static QImage LogoImage();

private:
  QLabel* firstLine_;
  QLabel* secondLine_;
};

}  // namespace pixtrel
