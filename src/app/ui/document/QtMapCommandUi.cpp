/*
 * Answers the map commands' questions with Qt prompts and dialogs parented to the given widget.
 * Each method returns whether the user confirmed. On Cancel the value it was given stays
 * untouched. The file chooser also moves the shared folder string, so the next dialog opens where
 * the last file was picked.
 */
#include "app/ui/document/QtMapCommandUi.h"

#include <QFileInfo>
#include <QInputDialog>

#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/dialogs/QtOperationUi.h"
#include "app/ui/formats/FileDialogs.h"
#include "app/ui/shell/QtText.h"
#include "maps/MapFileFormat.h"

namespace pixtrel {

namespace {
QString Text(std::string_view text) { return ToQt(std::string(text)); }
}  // namespace

bool TQtMapCommandUi::AskInteger(std::string_view caption, std::string_view prompt, int32_t& value, int32_t min,
                                 int32_t max) {
  bool ok = false;
  // The answer is bounded by min and max and steps by 1.
  const int answer = QInputDialog::getInt(parent_, Text(caption), Text(prompt), value, min, max, 1, &ok);
  if (ok) value = answer;
  return ok;
}

bool TQtMapCommandUi::AskFloat(std::string_view caption, std::string_view prompt, double& value, double min,
                               double max) {
  bool ok = false;
  // The prompt offers 5 decimals.
  const double answer = QInputDialog::getDouble(parent_, Text(caption), Text(prompt), value, min, max, 5, &ok);
  if (ok) value = answer;
  return ok;
}

bool TQtMapCommandUi::Confirm(std::string_view question) {
  return MessageDialog(Text(question), TMessageType::Confirmation, mbYes | mbNo, parent_) == mrYes;
}

bool TQtMapCommandUi::EditParameters(const TCommandRow& row, TLinearBitmap& image, TParameterValues& values) {
  // A new operation UI is built for each call.
  TQtOperationUi ui(parent_, 1.0);
  return ui.EditParameters(row, image, values);
}

bool TQtMapCommandUi::ChooseMatrixFile(std::string& fileName) {
  QString path = matrixFolder_;
  // On Cancel neither the folder nor fileName changes.
  if (!OpenFileDialog(path, ToQt(kMapOpenFilter), 0, parent_)) return false;
  // matrixFolder_ is a reference, so the owner's string takes the chosen file's folder, with a
  // trailing slash.
  matrixFolder_ = QFileInfo(path).absolutePath() + "/";
  fileName = FromQt(path);
  return true;
}

}  // namespace pixtrel
