#pragma once
// The program's message box: a typed icon and caption, word-wrapped text and a row of buttons.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "app/shell/MessageButtons.h"

class QWidget;

namespace pixtrel {

// Shows text with the buttons of button_set; returns the pressed button's result code
// (the cancel button's when the dialog is closed otherwise).
int MessageDialog(const QString& text, TMessageType type, uint16_t buttonSet, QWidget* parent = nullptr);
// Buttons with the given captions; default_index and cancel_index count from 0 (-1: none).
// Returns the 1-based index of the pressed button.
int MessageDialogCustom(const QString& text, TMessageType type, const QStringList& captions, int defaultIndex,
                        int cancelIndex, QWidget* parent = nullptr);
// Type Custom with an OK button.
void ShowMessage(const QString& text, QWidget* parent = nullptr);

}  // namespace pixtrel
