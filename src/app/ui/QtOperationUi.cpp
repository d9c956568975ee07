/*
 * Collects an operation's parameters through one Qt input dialog per parameter, each titled with
 * the command's undo name, and asks for a feather value before an effect is applied.
 */
#include "app/ui/QtOperationUi.h"

#include <QInputDialog>

#include "app/operations/OperationCatalogue.h"
#include "app/ui/QtText.h"

namespace pixtrel {

bool TQtOperationUi::EditParameters(const TCommandRow& row, TLinearBitmap&, TParameterValues& values) {
  const QString caption = ToQt(UndoName(row.caption));
  for (size_t i = 0; i < row.parameters.size(); ++i) {
    const TParameterSpec& spec = row.parameters[i];
    // A parameter fed from the gamma setting takes the stored gamma without asking the user.
    if (spec.source == TParameterSource::GammaSetting) {
      values.SetNumber(i, gamma_);
      continue;
    }
    const QString label = ToQt(std::string(spec.name)) + ":";
    bool ok = false;
    if (spec.type == TParameterType::Text) {
      const QString text = QInputDialog::getText(parent_, caption, label, QLineEdit::Normal, ToQt(values.Text(i)), &ok);
      // Text values are stored by parameter name, numbers by index.
      if (ok) values.Set(spec.name, FromQt(text));
    } else if (spec.type == TParameterType::Integer) {
      // Integer dialogs step by one within the spec's range; other numbers are asked with two
      // decimals in the same range.
      const int value = QInputDialog::getInt(parent_, caption, label, int(values.Number(i)), int(spec.minimum),
                                             int(spec.maximum), 1, &ok);
      if (ok) values.SetNumber(i, value);
    } else {
      const double value =
          QInputDialog::getDouble(parent_, caption, label, values.Number(i), spec.minimum, spec.maximum, 2, &ok);
      if (ok) values.SetNumber(i, value);
    }
    // Cancelling any dialog returns false at once, and parameters already answered keep their new
    // values.
    if (!ok) return false;
  }
  return true;
}

bool TQtOperationUi::AskFeather(int32_t& feather) {
  bool ok = false;
  // Feather runs from 0 to 254 and is changed only when the user confirms.
  const int value = QInputDialog::getInt(parent_, "Применить фильтр",
                                         "Применить выбранный эффект?\n\nFeather:", feather, 0, 254, 1, &ok);
  if (ok) feather = value;
  return ok;
}

}  // namespace pixtrel
