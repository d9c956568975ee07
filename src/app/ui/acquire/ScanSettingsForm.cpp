#include "app/ui/acquire/ScanSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/shell/QtText.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

bool IsAreaOption(const std::string& name) {
  return name == "tl-x" || name == "tl-y" || name == "br-x" || name == "br-y";
}

bool IsPrimaryOption(const std::string& name) {
  return std::find(std::begin(kPrimarySourceOptions), std::end(kPrimarySourceOptions), name) !=
         std::end(kPrimarySourceOptions);
}

std::string NumberText(const TSourceOption& option, double value) {
  return option.Kind == TSourceOptionKind::Integer ? IntToStr(std::llround(value)) : FormatDecimals(value, 4);
}

QString LabelOf(const TSourceOption& option) {
  QString label = ToQt(option.Title);
  if (!option.Unit.empty()) label += " (" + ToQt(option.Unit) + ")";
  return label + ":";
}

// One titled box of fields.
struct TSection {
  QString Title;
  std::vector<const TSourceOption*> Options;
};

std::vector<TSection> Sections(const std::vector<TSourceOption>& options, bool withAdvanced) {
  std::vector<TSection> sections{{"Scan", {}}, {"Scan area", {}}};
  for (const char* name : kPrimarySourceOptions)
    for (const TSourceOption& option : options)
      if (option.Name == name) sections[IsAreaOption(option.Name) ? 1 : 0].Options.push_back(&option);
  for (const TSourceOption& option : options) {
    if (option.Kind == TSourceOptionKind::Group) {
      sections.push_back({ToQt(option.Title), {}});
    } else if (!IsPrimaryOption(option.Name) && (withAdvanced || !option.Advanced) && !option.Name.empty()) {
      if (sections.size() == 2) sections.push_back({"Other settings", {}});
      sections.back().Options.push_back(&option);
    }
  }
  return sections;
}

}  // namespace

TScanSettingsForm::TScanSettingsForm(const QString& sourceName, TSourceOptions& options, QWidget* parent)
    : TStyleForm(parent), options_(options) {
  setWindowTitle("Acquire image - " + sourceName);
  auto* layout = new QVBoxLayout(this);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  layout->addWidget(scroll_, 1);
  showAdvanced_ = new QCheckBox("Show advanced settings", this);
  showAdvanced_->setObjectName("ShowAdvancedSettings");
  connect(showAdvanced_, &QCheckBox::toggled, this, [this] { Rebuild(); });
  layout->addWidget(showAdvanced_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* scan = buttons->addButton("Scan", QDialogButtonBox::AcceptRole);
  scan->setObjectName("ScanButton");
  scan->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  Rebuild();
  resize(480, 560);
}

void TScanSettingsForm::Rebuild() {
  // The old fields are deleted later: one of them may be the sender of the change being handled.
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  scroll_->setWidget(BuildContent(options_.Options()));
}

QWidget* TScanSettingsForm::BuildContent(const std::vector<TSourceOption>& options) {
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  for (const TSection& section : Sections(options, showAdvanced_->isChecked())) {
    if (section.Options.empty()) continue;
    auto* box = new QGroupBox(section.Title, content);
    auto* form = new QFormLayout(box);
    for (const TSourceOption* option : section.Options) {
      QWidget* field = FieldFor(*option);
      field->setObjectName(ToQt(option->Name));
      field->setToolTip(ToQt(option->Description));
      field->setEnabled(option->Active && option->Settable);
      form->addRow(option->Kind == TSourceOptionKind::Button ? QString() : LabelOf(*option), field);
    }
    layout->addWidget(box);
  }
  layout->addStretch(1);
  return content;
}

QWidget* TScanSettingsForm::FieldFor(const TSourceOption& option) {
  const std::string name = option.Name;
  switch (option.Kind) {
    case TSourceOptionKind::Switch: {
      auto* box = new QCheckBox;
      box->setChecked(option.Value == "yes");
      connect(box, &QCheckBox::toggled, this, [this, name](bool on) { Apply(name, on ? "yes" : "no"); });
      return box;
    }
    case TSourceOptionKind::Button: {
      auto* button = new QPushButton(ToQt(option.Title));
      connect(button, &QPushButton::clicked, this, [this, name] { Apply(name, ""); });
      return button;
    }
    default: break;
  }
  if (!option.TextChoices.empty() || !option.NumberChoices.empty()) {
    auto* combo = new QComboBox;
    for (const std::string& choice : option.TextChoices) combo->addItem(ToQt(choice));
    for (double choice : option.NumberChoices) combo->addItem(ToQt(NumberText(option, choice)));
    combo->setCurrentIndex(combo->findText(ToQt(option.Value)));
    connect(combo, &QComboBox::textActivated, this, [this, name](const QString& text) { Apply(name, FromQt(text)); });
    return combo;
  }
  double value = 0;
  const bool numeric = option.Kind == TSourceOptionKind::Integer || option.Kind == TSourceOptionKind::Decimal;
  if (numeric && option.HasRange && TryStrToFloat(option.Value, value)) {
    auto* spin = new QDoubleSpinBox;
    spin->setDecimals(option.Kind == TSourceOptionKind::Integer ? 0 : 2);
    spin->setRange(option.Minimum, option.Maximum);
    if (option.Step > 0) spin->setSingleStep(option.Step);
    spin->setValue(value);
    spin->setKeyboardTracking(false);
    connect(spin, &QDoubleSpinBox::editingFinished, this, [this, spin, name, option] {
      const std::string text = NumberText(option, spin->value());
      if (text != option.Value) Apply(name, text);
    });
    return spin;
  }
  auto* edit = new QLineEdit(ToQt(option.Value));
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, name, value = option.Value] {
    if (FromQt(edit->text()) != value) Apply(name, FromQt(edit->text()));
  });
  return edit;
}

void TScanSettingsForm::Apply(const std::string& name, const std::string& text) {
  try {
    options_.Set(name, text);
  } catch (const std::exception& e) {
    ShowMessage(ToQt(e.what()), this);
  }
  QTimer::singleShot(0, this, [this] { Rebuild(); });
}

}  // namespace pixtrel
