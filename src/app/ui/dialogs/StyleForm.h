#pragma once
// TStyleForm: the base of every dialog. It translates itself with the active translation the
// first time it is shown (when its subclass has built all its controls).
#include <QDialog>
#include <string>
#include <vector>

namespace pixtrel {

class TStyleForm : public QDialog {
  Q_OBJECT
public:
  explicit TStyleForm(QWidget* parent = nullptr);

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool translated_ = false;
};

// The class names of a form for translation lookup: its own class and its ancestors up to the
// last one written for this program (Qt's own classes end the chain). Namespaces are dropped.
std::vector<std::string> FormClassChain(const QObject* form);

// Translates the form's own string properties and those of every named object it owns, with
// keys "<class>: <object name>.<property>"; the form itself is named by its class name without
// the leading "T". Does nothing when no translation is active.
void TranslateForm(QWidget* form);

}  // namespace pixtrel
