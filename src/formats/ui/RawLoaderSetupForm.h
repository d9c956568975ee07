#pragma once
// TRawLoaderSetup: "Load raw uncompressed bitmap" — the user confirms or corrects the layout of
// a file of raw pixel data. The arithmetic (expressions in the edits, the names s, w and h,
// ranges) is TRawSetupModel's; the form only shows it. TQtRawSetup puts the form behind the raw
// loader's question.
#include <QDialog>

#include "app/ui/dialogs/StyleForm.h"
#include "formats/raw/RAWLoader.h"
#include "formats/raw/RawSetupModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pixtrel {

class TRawLoaderSetup : public TStyleForm {
  Q_OBJECT
public:
  explicit TRawLoaderSetup(TRawSetupModel& model, QWidget* parent = nullptr);

private:
  // Edits, buttons and boxes show the model's state; OK only while every edit is valid.
  void ShowModel();
  QLineEdit* AddEdit(const char* name, const QString& text);

  TRawSetupModel& model_;
  QLineEdit* widthEdit_;
  QLineEdit* heightEdit_;
  QLineEdit* headerSizeEdit_;
  QComboBox* pixelFormatBox_;
  QCheckBox* interleavedBox_;
  QPushButton* okButton_;
};

// The shell's answer to the raw loader: the form, run modally.
class TQtRawSetup : public TRawLoadQuestions {
public:
  bool EditRawSetup(TRawSetupModel& model) override;
};

}  // namespace pixtrel
