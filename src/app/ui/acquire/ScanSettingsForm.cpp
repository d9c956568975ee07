/*
 * Builds a scanner's settings dialog from the option list the scanner reports and rebuilds it
 * after every change. Sections puts the primary options first, the scan-area corners second, and
 * the rest under their group titles. BuildContent turns each option into a field chosen by
 * FieldFor. Apply sends an edited value to the options and schedules Rebuild, which replaces the
 * scroll area's content and refits the window. The form filters every field's wheel events, so
 * scrolling over an unfocused field moves the form instead of changing the field.
 */
#include "app/ui/acquire/ScanSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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

// The four corner coordinates of the scan area, which are filed into the second section.
bool IsAreaOption(const std::string& name) {
  return name == "tl-x" || name == "tl-y" || name == "br-x" || name == "br-y";
}

bool IsPrimaryOption(const std::string& name) {
  return std::find(std::begin(kPrimarySourceOptions), std::end(kPrimarySourceOptions), name) !=
         std::end(kPrimarySourceOptions);
}

std::string NumberText(const TSourceOption& option, double value) {
  // Integer options are rounded to the nearest whole number, so 300.6 gives "301"; other options
  // get four decimals.
  return option.Kind == TSourceOptionKind::Integer ? IntToStr(std::llround(value)) : FormatDecimals(value, 4);
}

// Decimals that show a number option's value as the device reports it: none for an integer,
// at least two for a decimal.
int DecimalsOf(const TSourceOption& option) {
  if (option.Kind == TSourceOptionKind::Integer) return 0;
  const size_t point = option.Value.find('.');
  // Counts the digits after the point in the reported text: "12.345" gives 3, while "7.5" gives 1,
  // which is raised to 2.
  const int reported = point == std::string::npos ? 0 : static_cast<int>(option.Value.size() - point - 1);
  return std::max(2, reported);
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
  // Sections 0 and 1 are created up front so the primary options can be filed by index.
  std::vector<TSection> sections{{"Scan", {}}, {"Scan area", {}}};
  // Primary options follow the order of kPrimarySourceOptions, not the order the scanner reports.
  for (const char* name : kPrimarySourceOptions)
    for (const TSourceOption& option : options)
      if (option.Name == name) sections[IsAreaOption(option.Name) ? 1 : 0].Options.push_back(&option);
  // A group option opens a new section, and the options after it go into the last section opened.
  // Nameless options are skipped, and so are advanced ones unless requested.
  for (const TSourceOption& option : options) {
    if (option.Kind == TSourceOptionKind::Group) {
      sections.push_back({ToQt(option.Title), {}});
    } else if (!IsPrimaryOption(option.Name) && (withAdvanced || !option.Advanced) && !option.Name.empty()) {
      // Size 2 means no group has opened a section yet, so options before the first group share
      // one "Other settings" section, created once.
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
  // The content resizes with the scroll area, and the scroll area takes the stretch, so the
  // checkbox and buttons keep their natural height.
  scroll_->setWidgetResizable(true);
  layout->addWidget(scroll_, 1);
  showAdvanced_ = new QCheckBox("Show advanced settings", this);
  showAdvanced_->setObjectName("ShowAdvancedSettings");
  // Toggling rebuilds the fields with or without the advanced options.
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
  // The first build also sizes the form for the first time.
  Rebuild();
}

void TScanSettingsForm::Rebuild() {
  // The old fields are deleted later: one of them may be the sender of the change being handled.
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  // Fields are always built from the options as they stand now, so settings the scanner changed on
  // its own show up.
  scroll_->setWidget(BuildContent(options_.Options()));
  FitToContents();
}

void TScanSettingsForm::FitToContents() {
  QWidget* fields = scroll_->widget();
  fields->ensurePolished();
  const QSize wanted = fields->sizeHint();
  // Around the fields: the scroll area's frame and a vertical scroll bar, the form's margins,
  // and below them the advanced switch and the buttons.
  const int frame = 2 * scroll_->frameWidth();
  const QMargins margins = layout()->contentsMargins();
  // below is the height the layout adds beyond the scroll area and the margins: the checkbox, the
  // buttons and their spacing.
  const int below = sizeHint().height() - scroll_->sizeHint().height() - margins.top() - margins.bottom();
  QSize size(
      wanted.width() + frame + scroll_->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right(),
      wanted.height() + frame + below + margins.top() + margins.bottom());
  // Room for the window's own frame and the desktop's panels.
  if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size() * 0.9);
  if (fitted_) size = size.expandedTo(this->size());  // fields shown later only ever widen it
  // From here on, later fits start from the current size.
  fitted_ = true;
  resize(size);
}

QWidget* TScanSettingsForm::BuildContent(const std::vector<TSourceOption>& options) {
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  for (const TSection& section : Sections(options, showAdvanced_->isChecked())) {
    // A section with no options to show, such as a group whose options are all advanced and
    // hidden, gets no box.
    if (section.Options.empty()) continue;
    auto* box = new QGroupBox(section.Title, content);
    auto* form = new QFormLayout(box);
    for (const TSourceOption* option : section.Options) {
      QWidget* field = FieldFor(*option);
      field->setObjectName(ToQt(option->Name));
      field->setToolTip(ToQt(option->Description));
      // Inactive or read-only options are still shown, but disabled.
      field->setEnabled(option->Active && option->Settable);
      // The wheel scrolls the form past a field; it changes the field only once clicked into.
      field->setFocusPolicy(Qt::StrongFocus);
      // The form's eventFilter receives this field's wheel events.
      field->installEventFilter(this);
      // A button carries its own title, so its row gets no label.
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
      // A switch shows on only for the value "yes"; any other value shows off.
      box->setChecked(option.Value == "yes");
      // The local name is captured by value, since the field outlives this call.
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
  // Any list of choices wins over the option's kind: text choices come first, then numbers
  // formatted as the option would send them.
  if (!option.TextChoices.empty() || !option.NumberChoices.empty()) {
    auto* combo = new QComboBox;
    for (const std::string& choice : option.TextChoices) combo->addItem(ToQt(choice));
    for (double choice : option.NumberChoices) combo->addItem(ToQt(NumberText(option, choice)));
    // When the value is not among the choices, findText gives -1 and the combo shows no item.
    combo->setCurrentIndex(combo->findText(ToQt(option.Value)));
    // textActivated fires only on a user's choice, so setting the index above sends nothing.
    connect(combo, &QComboBox::textActivated, this, [this, name](const QString& text) { Apply(name, FromQt(text)); });
    return combo;
  }
  double value = 0;
  const bool numeric = option.Kind == TSourceOptionKind::Integer || option.Kind == TSourceOptionKind::Decimal;
  // A numeric option needs a range and a value that parses to get a spin box; otherwise it falls
  // through to a plain text edit.
  if (numeric && option.HasRange && TryStrToFloat(option.Value, value)) {
    auto* spin = new QDoubleSpinBox;
    // Decimals first: the range and the value are rounded to them.
    spin->setDecimals(DecimalsOf(option));
    // A device may report a value outside its own range; the field shows that value, not the
    // nearest end of the range, which nobody chose.
    spin->setRange(std::min(option.Minimum, value), std::max(option.Maximum, value));
    if (option.Step > 0) spin->setSingleStep(option.Step);
    spin->setValue(value);
    // Without keyboard tracking, the value changes when editing finishes, not on each keystroke.
    spin->setKeyboardTracking(false);
    // Leaving the field untouched sends nothing: the device keeps its own value exactly.
    const double shown = spin->value();
    connect(spin, &QDoubleSpinBox::editingFinished, this, [this, spin, name, option, shown] {
      // shown is the value after the spin box's rounding, so the test compares against what the
      // user saw, not the device's text.
      if (spin->value() != shown) Apply(name, NumberText(option, spin->value()));
    });
    return spin;
  }
  auto* edit = new QLineEdit(ToQt(option.Value));
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, name, value = option.Value] {
    // The text edit likewise sends only text that differs from the reported value.
    if (FromQt(edit->text()) != value) Apply(name, FromQt(edit->text()));
  });
  return edit;
}

bool TScanSettingsForm::eventFilter(QObject* watched, QEvent* event) {
  const auto* field = qobject_cast<QWidget*>(watched);
  // Other events, watched objects that are not widgets, and the focused field are handled as
  // usual.
  if (event->type() != QEvent::Wheel || !field || field->hasFocus()) return TStyleForm::eventFilter(watched, event);
  // The wheel event goes to the form's scroll bar and is consumed, so the field's value stays as
  // it was.
  QCoreApplication::sendEvent(scroll_->verticalScrollBar(), event);
  return true;
}

void TScanSettingsForm::Apply(const std::string& name, const std::string& text) {
  try {
    // A rejected value is reported in a message box, and the rebuild still runs, showing what the
    // scanner now holds.
    options_.Set(name, text);
  } catch (const std::exception& e) {
    ShowMessage(ToQt(e.what()), this);
  }
  // The zero-delay timer runs Rebuild from the event loop, after this call and the field's signal
  // have returned.
  QTimer::singleShot(0, this, [this] { Rebuild(); });
}

}  // namespace pixtrel
