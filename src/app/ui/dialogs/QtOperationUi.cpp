/*
 * Answers the dispatcher's parameter and feather questions with Qt dialogs, handing the shell
 * state gathered by the setters to the command's editor.
 */
#include "app/ui/dialogs/QtOperationUi.h"

#include <QInputDialog>

#include "app/translation/ResourceStrings.h"
#include "app/ui/dialogs/OperationEditors.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

bool TQtOperationUi::EditParameters(const TCommandRow& row, TLinearBitmap& image, TParameterValues& values) {
  // Setting-backed values are filled before any editor runs, so both the command's dialog and the
  // generated prompt start from them.
  for (const TParameterSpec& spec : row.parameters) FillFromSetting(spec, settings_, values);
  TEditorContext context{parent_,          row,          image, values, settings_, selection_, analysisRect_,
                         matchCandidates_, refreshImage_};
  return EditOperationParameters(context);
}

bool TQtOperationUi::AskFeather(int32_t& feather) {
  bool ok = false;
  // The input starts at the current feather; on cancel Feather is left unchanged and false is
  // returned.
  const int value =
      QInputDialog::getInt(parent_, ToQt(LoadResString(TResId::SApplyFilter)),
                           ToQt(LoadResString(TResId::SApplySelectedEffect) + "\n\n" + LoadResString(TResId::SFeather)),
                           feather, 0, 254, 1, &ok);
  if (ok) feather = value;
  return ok;
}

}  // namespace pixtrel
