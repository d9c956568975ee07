#pragma once
// "Combine images": three choices among the open images (or "<none>"), the mode, the offset,
// the user formula with its remembered history, "&Inverse transformation", and a label that says
// why OK is disabled. On OK the mode is computed; an error leaves the dialog open (a formula's
// error with the caret at its position) and the documents unchanged.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <vector>

#include "app/operations/dialogs/CombineDialogModel.h"
#include "app/ui/dialogs/StyleForm.h"
#include "processing/combine/CombineImages.h"

namespace pixtrel {

// An open image as the choices list it.
struct TCombineDocument {
  QString name;  // the file name without folder (the window's title for an unsaved image)
  const TLinearBitmap* image = nullptr;
};

class TCombineImagesForm : public TStyleForm {
  Q_OBJECT
public:
  // ChooseMatrixFile asks for the matrix file of "User transformation" ("" when cancelled); by
  // default a file dialog.
  TCombineImagesForm(std::vector<TCombineDocument> documents, QWidget* parent,
                     std::function<QString()> chooseMatrixFile = {});

  TCombineMode Mode() const;
  // The computed image or map, valid after OK.
  TCombineResult& Result() { return result_; }

  QComboBox* ImageBox(size_t k) const { return imageBoxes_[k]; }
  QComboBox* ModeBox() const { return modeBox_; }
  QComboBox* ExpressionBox() const { return expressionBox_; }
  QLineEdit* OffsetEdit() const { return offsetEdit_; }
  QCheckBox* InvertCheckBox() const { return invertBox_; }
  QLabel* ErrorLabel() const { return errorLabel_; }
  QPushButton* OkButton() const { return ok_; }

  void accept() override;

private:
  void ModeChanged();
  void UpdateState();
  TCombineChoices ChosenImages() const;
  bool ReadOffset(int32_t& offset) const;
  // Reads the matrix of "User transformation"; false when the user cancelled the file dialog.
  bool ReadTransformation(TCombineRequest& request);
  void RememberFormula(const std::string& formula);

  std::vector<TCombineDocument> documents_;
  std::function<QString()> chooseMatrixFile_;
  std::array<QComboBox*, 3> imageBoxes_{};
  std::array<QLabel*, 3> imageLabels_{};
  QComboBox* modeBox_;
  QComboBox* expressionBox_;
  QLineEdit* offsetEdit_;
  QLabel* offsetLabel_;
  QCheckBox* invertBox_;
  QLabel* errorLabel_;
  QPushButton* ok_ = nullptr;
  TCombineMode shownMode_ = TCombineMode::RGB;
  TCombineResult result_;
};

}  // namespace pixtrel
