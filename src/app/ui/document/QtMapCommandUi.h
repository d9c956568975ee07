#pragma once
// The map commands' questions answered with the shell's prompts and dialogs.
#include <QString>

#include "app/document/MapCommands.h"

class QWidget;

namespace pixtrel {

class TQtMapCommandUi : public TMapCommandUi {
public:
  // MatrixFolder is where the user filter's file dialog starts; it follows the chosen file.
  TQtMapCommandUi(QWidget* parent, QString& matrixFolder) : parent_(parent), matrixFolder_(matrixFolder) {}

  bool AskInteger(std::string_view caption, std::string_view prompt, int32_t& value, int32_t min, int32_t max) override;
  bool AskFloat(std::string_view caption, std::string_view prompt, double& value, double min, double max) override;
  bool Confirm(std::string_view question) override;
  bool EditParameters(const TCommandRow& row, TLinearBitmap& image, TParameterValues& values) override;
  bool ChooseMatrixFile(std::string& fileName) override;

private:
  QWidget* parent_;
  QString& matrixFolder_;
};

}  // namespace pixtrel
