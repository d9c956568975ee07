/*
 * Shows the program's message box modally and returns the pressed button's result code; standard
 * button sets go through LayoutMessageButtons, and custom captions get results that count from 1.
 */
#include "app/ui/dialogs/MessageDialog.h"

#include "app/translation/ResourceStrings.h"
#include "app/ui/dialogs/MessageForm.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

// Texts from the core come in the built-in language.
int MessageDialog(const QString& text, TMessageType type, uint16_t buttonSet, QWidget* parent) {
  // Only this path translates the text; MessageDialogCustom shows its text as given.
  TMessageForm form(ToQt(TranslatedMessage(FromQt(text))), type, LayoutMessageButtons(buttonSet), parent);
  form.exec();
  return form.Result();
}

int MessageDialogCustom(const QString& text, TMessageType type, const QStringList& captions, int defaultIndex,
                        int cancelIndex, QWidget* parent) {
  TButtonLayout layout;
  // Caption i gets result i + 1, so pressing the first caption returns 1.
  for (int i = 0; i < captions.size(); ++i) layout.buttons.push_back({FromQt(captions[i]), i + 1});
  layout.default_index = defaultIndex;
  layout.cancel_index = cancelIndex;
  TMessageForm form(text, type, layout, parent);
  form.exec();
  return form.Result();
}

void ShowMessage(const QString& text, QWidget* parent) { MessageDialog(text, TMessageType::Custom, mbOK, parent); }

}  // namespace pixtrel
