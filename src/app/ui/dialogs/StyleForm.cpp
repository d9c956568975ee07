/*
 * Translates dialogs through the active translation manager. TStyleForm runs TranslateForm once on
 * its first show. TranslateForm collects the form's class and its ancestors up to the first Qt
 * class, then rewrites string properties of the form and of every named descendant, keyed by
 * object and property name.
 */
#include "app/ui/dialogs/StyleForm.h"

#include <QMetaProperty>

#include "app/translation/TranslationTools.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

namespace {

// For example, "pixtrel::TStyleForm" gives "TStyleForm"; a name without "::" is returned
// unchanged.
std::string WithoutNamespace(const char* className) {
  const std::string name(className);
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// A class counts as the program's own unless its name, with the namespace dropped, starts with
// 'Q'.
bool IsOwnClass(const QMetaObject* meta) { return WithoutNamespace(meta->className()).rfind('Q', 0) != 0; }

std::string StripT(const std::string& name) { return (!name.empty() && name[0] == 'T') ? name.substr(1) : name; }

void TranslateProperties(const TTranslationManager& manager, const std::vector<std::string>& chain, QObject* object,
                         const std::string& objectName) {
  const QMetaObject* meta = object->metaObject();
  // Only writable, stored QString properties other than objectName are looked up, and empty texts
  // are skipped.
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (property.metaType().id() != QMetaType::QString || !property.isWritable() || !property.isStored() ||
        qstrcmp(property.name(), "objectName") == 0)
      continue;
    const QString text = property.read(object).toString();
    if (text.isEmpty()) continue;
    const std::string path = objectName + "." + property.name();
    const std::string translated = TranslateFormText(manager, chain, path, FromQt(text));
    // Written back only when the lookup changed the text.
    if (translated != FromQt(text)) property.write(object, ToQt(translated));
  }
}

// Walks all descendants depth first. An unnamed object gets no lookup, but its children are still
// visited.
void TranslateOwned(const TTranslationManager& manager, const std::vector<std::string>& chain, QObject* parent) {
  for (QObject* child : parent->children()) {
    if (!child->objectName().isEmpty()) TranslateProperties(manager, chain, child, FromQt(child->objectName()));
    TranslateOwned(manager, chain, child);
  }
}

}  // namespace

TStyleForm::TStyleForm(QWidget* parent) : QDialog(parent) {}

void TStyleForm::showEvent(QShowEvent* event) {
  if (!translated_) {
    translated_ = true;
    TranslateForm(this);
  }
  QDialog::showEvent(event);
}

std::vector<std::string> FormClassChain(const QObject* form) {
  std::vector<std::string> chain;
  // For example, TSplitColorPlanesForm yields [TSplitColorPlanesForm, TStyleForm]; QDialog stops
  // the walk.
  for (const QMetaObject* meta = form->metaObject(); meta && IsOwnClass(meta); meta = meta->superClass())
    chain.push_back(WithoutNamespace(meta->className()));
  return chain;
}

void TranslateForm(QWidget* form) {
  const TTranslationManager* manager = TranslationManager();
  if (!manager) return;
  const std::vector<std::string> chain = FormClassChain(form);
  if (chain.empty()) return;
  TranslateProperties(*manager, chain, form, StripT(chain.front()));
  TranslateOwned(*manager, chain, form);
}

}  // namespace pixtrel
