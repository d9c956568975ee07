/*
 * Shows a modal message form and returns the result the form reports for the button pressed.
 * LayoutMessageButtons lays out the preset button sets. Custom captions get results numbered from
 * 1 in order, so pressing the second caption returns 2.
 */
#include "app/ui/MessageDialog.h"

#include "app/ui/MessageForm.h"
#include "app/ui/QtText.h"

namespace pixtrel {

int MessageDialog(const QString& text, TMessageType type, uint16_t button_set, QWidget* parent) {
  TMessageForm form(text, type, LayoutMessageButtons(button_set), parent);
  form.exec();
  return form.Result();
}

int MessageDialogCustom(const QString& text, TMessageType type, const QStringList& captions,
                        int default_index, int cancel_index, QWidget* parent) {
  TButtonLayout layout;
  for (int i = 0; i < captions.size(); ++i) layout.buttons.push_back({FromQt(captions[i]), i + 1});
  layout.default_index = default_index;
  layout.cancel_index = cancel_index;
  TMessageForm form(text, type, layout, parent);
  form.exec();
  return form.Result();
}

// A plain message with a single OK button; its result is dropped.
void ShowMessage(const QString& text, QWidget* parent) {
  MessageDialog(text, TMessageType::Custom, mbOK, parent);
}

}  // namespace pixtrel
