#pragma once
// The about box: the program's name and the year (Zelvik has no web site to name or link).

#include <QDialog>

class QPushButton;

namespace zelvik {

class TAboutBox : public QDialog {
  Q_OBJECT

public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QPushButton* OkButton() const { return okButton_; }

private:
  QPushButton* okButton_ = nullptr;
};

}  // namespace zelvik
