#pragma once
// A one-line text prompt.
#include <QString>
#include <functional>

class QWidget;

namespace pixtrel {

// Shows caption and prompt with value preset; on OK stores the text in value and returns true.
// on_change, when given, is called with each edited text. width is the edit's width in pixels
// (0: default).
bool InputText(const QString& caption, const QString& prompt, QString& value, bool password = false,
               const std::function<void(const QString&)>& onChange = {}, int width = 0, QWidget* parent = nullptr);

}  // namespace pixtrel
