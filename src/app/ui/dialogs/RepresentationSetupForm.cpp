/*
 * Edits how a complex-valued map is drawn: which component of each value is shown, linear or
 * square-root mapping, and a fixed or automatic color range. The constructor takes a snapshot of
 * the document's representation and fills the controls from it. From then on every edit or toggle
 * rechecks whether OK and Preview may be pressed. Chosen() turns the controls into a
 * representation built on the document's current one. Preview writes that to the document and
 * calls the refresh callback. done() either applies the choice if still needed or, after a
 * rejection that followed a preview, puts the snapshot back.
 */
#include "app/ui/dialogs/RepresentationSetupForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/document/MapDocument.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/shell/QtText.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// Largest magnitude accepted for a typed range bound; e.g. "1e300" is refused just as a non-finite
// value is.
constexpr double kRangeLimit = 1e200;

// Each button is registered in Group under its constant, so checkedId() and button(id) work in
// those constants. Each also gets the prefix plus the id as its object name; e.g. prefix "Scale"
// and id 1 give "Scale1". The box owns the buttons through its layout; the group only tracks them.
QGroupBox* ChoiceGroup(const QString& title, QButtonGroup* group, std::initializer_list<std::pair<QString, int>> items,
                       const char* namePrefix) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  for (const auto& [text, id] : items) {
    auto* button = new QRadioButton(text);
    button->setObjectName(QString(namePrefix) + QString::number(id));
    group->addButton(button, id);
    layout->addWidget(button);
  }
  return box;
}

// A value of the range edits: a plain number within the limits.
bool ParseRangeValue(const QString& text, double& value) {
  // Surrounding blanks are trimmed before parsing. A parse that succeeds but yields infinity, NaN
  // or a magnitude over kRangeLimit still fails, and Value may have been written even then.
  return TryStrToFloat(FromQt(text.trimmed()), value) && std::isfinite(value) && std::fabs(value) <= kRangeLimit;
}

}  // namespace

// original_ is taken before any control exists, so it is the state a rejection restores after a
// preview. The button groups are parented to the form; the edits and check box get their parent
// when layouts take them.
TRepresentationSetupForm::TRepresentationSetupForm(TMapDocument& document, std::function<void()> refresh,
                                                   QWidget* parent)
    : TStyleForm(parent),
      document_(document),
      refresh_(std::move(refresh)),
      original_(document.Representation()),
      parts_(new QButtonGroup(this)),
      scales_(new QButtonGroup(this)),
      minimum_(new QLineEdit),
      maximum_(new QLineEdit),
      autoScale_(new QCheckBox("Auto &scale")) {
  setWindowTitle("Complex map representation");
  auto* layout = new QVBoxLayout(this);
  auto* choices = new QHBoxLayout;
  choices->addWidget(ChoiceGroup("Comple&x plane", parts_,
                                 {{"Amplitude", kPartAmplitude},
                                  {"Phase", kPartPhase},
                                  {"Real part", kPartReal},
                                  {"Imaginary part", kPartImaginary}},
                                 "Part"));
  choices->addWidget(ChoiceGroup("&Mapping method", scales_,
                                 {{"Linear", kMapScaleLinear}, {"Square root", kMapScaleSquareRoot}}, "Scale"));
  layout->addLayout(choices);

  auto* range = new QGroupBox("Color range");
  auto* rangeLayout = new QFormLayout(range);
  minimum_->setObjectName("MinimumEdit");
  maximum_->setObjectName("MaximumEdit");
  autoScale_->setObjectName("AutoScaleCheck");
  rangeLayout->addRow("M&inimum value:", minimum_);
  rangeLayout->addRow("M&aximum value:", maximum_);
  auto* defaultButton = new QPushButton("&Default");
  defaultButton->setObjectName("DefaultButton");
  rangeLayout->addRow(defaultButton, autoScale_);
  layout->addWidget(range);

  auto* buttons = new QDialogButtonBox;
  // ok_ and preview_ must exist before ShowRepresentation runs, since setting the texts and the
  // check box fires UpdateEnabled, which enables or disables them.
  ok_ = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  ok_->setObjectName("OKButton");
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
  QPushButton* info = buttons->addButton("I&nfo", QDialogButtonBox::ActionRole);
  info->setObjectName("InfoButton");
  preview_ = buttons->addButton("&Preview", QDialogButtonBox::ActionRole);
  preview_->setObjectName("PreviewButton");
  layout->addWidget(buttons);

  // accept() and reject() both end in the overridden done(), where the document is updated or
  // restored.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(preview_, &QPushButton::clicked, this, &TRepresentationSetupForm::Preview);
  connect(info, &QPushButton::clicked, this, &TRepresentationSetupForm::ShowInfo);
  connect(defaultButton, &QPushButton::clicked, this, &TRepresentationSetupForm::SetDefaultRange);
  // Any change to the check box or either text rechecks the range, so OK and Preview follow the
  // controls keystroke by keystroke.
  connect(autoScale_, &QCheckBox::toggled, this, &TRepresentationSetupForm::UpdateEnabled);
  connect(minimum_, &QLineEdit::textChanged, this, &TRepresentationSetupForm::UpdateEnabled);
  connect(maximum_, &QLineEdit::textChanged, this, &TRepresentationSetupForm::UpdateEnabled);
  ShowRepresentation(original_);
}

void TRepresentationSetupForm::ShowRepresentation(const TMapRepresentation& representation) {
  // An id with no button leaves that group unchecked; ChosenPart then falls back to amplitude and
  // Chosen to linear mapping.
  if (QAbstractButton* part = parts_->button(representation.part)) part->setChecked(true);
  if (QAbstractButton* scale = scales_->button(representation.scaleMode)) scale->setChecked(true);
  autoScale_->setChecked(representation.AutomaticRange());
  // Both bounds are shown with two decimals even for an automatic range, where the edits are only
  // disabled.
  minimum_->setText(ToQt(FormatDecimals(representation.rangeMin, 2)));
  maximum_->setText(ToQt(FormatDecimals(representation.rangeMax, 2)));
  UpdateEnabled();
}

int32_t TRepresentationSetupForm::ChosenPart() const {
  const int id = parts_->checkedId();
  // checkedId() is -1 when no part button is checked.
  return id < 0 ? kPartAmplitude : id;
}

bool TRepresentationSetupForm::RangeValid() const {
  double min = 0, max = 0;
  // Only strictly increasing bounds pass: "5" and "5" fail, as does an empty or unparsable edit.
  return ParseRangeValue(minimum_->text(), min) && ParseRangeValue(maximum_->text(), max) && min < max;
}

void TRepresentationSetupForm::UpdateEnabled() {
  const bool automatic = autoScale_->isChecked();
  minimum_->setEnabled(!automatic);
  maximum_->setEnabled(!automatic);
  // With the automatic range the typed bounds are ignored, so a half-typed value never blocks OK.
  const bool valid = automatic || RangeValid();
  ok_->setEnabled(valid);
  preview_->setEnabled(valid);
}

void TRepresentationSetupForm::SetDefaultRange() {
  // Unticking auto first enables the edits again, so the default lands where it can be seen and
  // changed.
  autoScale_->setChecked(false);
  double min = 0, max = 0;
  // The default depends on the component selected in the form, which may not be applied yet, and
  // on the document's content.
  DefaultRange(ChosenPart(), document_.Representation().content, min, max);
  minimum_->setText(ToQt(FormatDecimals(min, 2)));
  maximum_->setText(ToQt(FormatDecimals(max, 2)));
  // The edits show the range rounded; the default itself (-pi ... pi) is kept exactly.
  exactDefault_ = {min, max};
}

TMapRepresentation TRepresentationSetupForm::Chosen() const {
  // Starting from the document's current representation keeps every field this form does not edit;
  // after a preview, that is the previewed one. With a manual range that is not valid, that
  // representation's range is left as it is.
  TMapRepresentation chosen = document_.Representation();
  chosen.part = ChosenPart();
  // Any other id, including -1 for none checked, means linear.
  chosen.scaleMode = scales_->checkedId() == kMapScaleSquareRoot ? kMapScaleSquareRoot : kMapScaleLinear;
  if (autoScale_->isChecked()) {
    chosen.SetAutomaticRange();
  } else if (RangeValid()) {
    double min = 0, max = 0;
    ParseRangeValue(minimum_->text(), min);
    ParseRangeValue(maximum_->text(), max);
    // If both edits still read exactly as the default was formatted, the exact default replaces
    // the parsed, rounded values. For example, a default of 1.23456 shown as "1.23" would
    // otherwise be applied as 1.23. Retyping the same text also matches.
    if (exactDefault_ && FormatDecimals(exactDefault_->first, 2) == FromQt(minimum_->text().trimmed()) &&
        FormatDecimals(exactDefault_->second, 2) == FromQt(maximum_->text().trimmed())) {
      min = exactDefault_->first;
      max = exactDefault_->second;
    }
    chosen.SetRange(min, max);
  }
  return chosen;
}

void TRepresentationSetupForm::Preview() {
  document_.SetRepresentation(Chosen());
  // Records that the document now differs from original_, so a later rejection must restore it.
  previewed_ = true;
  if (refresh_) refresh_();
}

void TRepresentationSetupForm::ShowInfo() {
  // Reports the range text for the component selected in the form, even before it is applied.
  MessageDialog(ToQt(document_.PlaneRangeText(ChosenPart())), TMessageType::Information, mbOK, this);
}

void TRepresentationSetupForm::done(int result) {
  if (result == QDialog::Accepted) {
    // On OK the choice is applied, unless a preview already put exactly this representation in the
    // document; that avoids a second redraw.
    if (!previewed_ || !(Chosen() == document_.Representation())) Preview();
  } else if (previewed_) {
    document_.SetRepresentation(original_);
    if (refresh_) refresh_();
  }
  TStyleForm::done(result);
}

bool RunRepresentationSetup(TMapDocument& document, const std::function<void()>& refresh, QWidget* parent) {
  TRepresentationSetupForm form(document, refresh, parent);
  // Returns true for any accepted run, whether or not the representation differed. The form lives
  // on the stack for the run.
  if (form.exec() != QDialog::Accepted) return false;
  return true;
}

}  // namespace pixtrel
