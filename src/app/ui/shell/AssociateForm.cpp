/*
 * Lets the user choose which extensions the program should own as the desktop default. Each
 * TAssociationBox gets one check box in a scrolling list, in the same order as boxes_, so
 * checks_[i] always belongs to boxes_[i]. FileTypeForExtension gives each extension's MIME type,
 * both to preset the checks and, on OK, to build the types passed with their checked flags to
 * TXdgAssociations::Apply. RunAssociateDialog builds the boxes from the open filter and the
 * associations object from the environment's XDG folders and this executable.
 */
#include "app/ui/shell/AssociateForm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ui/shell/QtText.h"

namespace pixtrel {

TFileType FileTypeForExtension(const std::string& extension, const std::string& description) {
  const QString glob = "*." + ToQt(extension);
  // Qt's MIME database is asked about a dummy name with this extension. A type counts only when
  // one of its glob patterns is exactly "*.ext", ignoring case, and it is then returned with false
  // in the last field.
  for (const QMimeType& type : QMimeDatabase().mimeTypesForFileName("x." + ToQt(extension))) {
    if (type.globPatterns().contains(glob, Qt::CaseInsensitive))
      return {extension, FromQt(type.name()), description, false};
  }
  // When no known type matches, the type from OwnMimeType is used and marked with true.
  return {extension, OwnMimeType(extension), description, true};
}

TAssociateForm::TAssociateForm(std::vector<TAssociationBox> boxes, TXdgAssociations& associations, bool skipMode,
                               bool checkAll, QWidget* parent)
    : TStyleForm(parent), boxes_(std::move(boxes)), associations_(associations) {
  setObjectName("AssociateForm");
  setWindowTitle("Associate file formats with " + QApplication::applicationDisplayName());
  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setSpacing(4);
  listLayout->setContentsMargins(6, 4, 6, 4);
  for (const TAssociationBox& box : boxes_) {
    auto* check = new QCheckBox(ToQt(box.caption));
    const TFileType type = FileTypeForExtension(box.extension, box.description);
    // With checkAll unset, a box starts checked only when the associations report this MIME type
    // as already held.
    check->setChecked(checkAll || associations_.IsAssociated(type.mimeType));
    listLayout->addWidget(check);
    checks_.push_back(check);
  }
  listLayout->addStretch();
  auto* scroll = new QScrollArea;
  scroll->setWidget(list);
  scroll->setWidgetResizable(true);

  auto* selectAll = new QPushButton("&Select all");
  auto* deselectAll = new QPushButton("&Deselect all");
  selectAll->setObjectName("SelectAllButton");
  deselectAll->setObjectName("DeselectAllButton");
  connect(selectAll, &QPushButton::clicked, this, [this] {
    for (QCheckBox* c : checks_) c->setChecked(true);
  });
  connect(deselectAll, &QPushButton::clicked, this, [this] {
    for (QCheckBox* c : checks_) c->setChecked(false);
  });
  // The select/deselect buttons are hidden only when there is exactly one box.
  selectAll->setVisible(checks_.size() != 1);
  deselectAll->setVisible(checks_.size() != 1);

  description_ = new QCheckBox("Description");
  description_->setObjectName("DescriptionBox");
  // Starts checked; unchecking it makes accept pass empty descriptions.
  description_->setChecked(true);
  description_->setToolTip("Show the format description in file views instead of the generic type text");
  auto* note = new QLabel(
      "Pixtrel becomes the default program of the checked formats for your user only. "
      "Unchecking a format gives it back to the program that opened it before.");
  note->setObjectName("NoteLabel");
  note->setWordWrap(true);
  QFont bold = note->font();
  bold.setBold(true);
  note->setFont(bold);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OKButton");
  ok->setToolTip("Associate program with selected file formats");
  // The reject button is labelled Skip or Cancel; either way it rejects the dialog.
  QPushButton* cancel = buttons->addButton(skipMode ? "Skip" : "Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName(skipMode ? "SkipButton" : "CancelButton");  // two texts, two translations
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(selectAll);
  row->addWidget(deselectAll);
  row->addStretch();
  row->addWidget(description_);
  auto* main = new QVBoxLayout(this);
  main->addWidget(scroll, 1);
  main->addLayout(row);
  main->addWidget(note);
  main->addWidget(buttons);
  resize(420, 420);
}

void TAssociateForm::accept() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<TFileType> types;
  std::vector<bool> chosen;
  // The indices match because the constructor added one check per box, in order.
  for (qsizetype i = 0; i < checks_.size(); ++i) {
    const TAssociationBox& box = boxes_[static_cast<size_t>(i)];
    // The types are worked out again here, so the Description box's state at OK time decides the
    // description passed with each type.
    types.push_back(FileTypeForExtension(box.extension, description_->isChecked() ? box.description : std::string()));
    chosen.push_back(checks_[i]->isChecked());
  }
  // Apply may throw. The override cursor is restored on both paths, and on an error the exception
  // goes on with the dialog still open, since TStyleForm::accept is not reached.
  try {
    associations_.Apply(types, chosen);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  TStyleForm::accept();
}

bool RunAssociateDialog(const QString& openFilter, bool skipMode, bool checkAll, QWidget* parent) {
  std::vector<TAssociationBox> boxes = AssociationBoxes(FromQt(openFilter));
  // With no boxes no dialog is shown and the result is false.
  if (boxes.empty()) return false;
  // applicationFilePath names this program's executable, the one recorded in the associations.
  TXdgAssociations associations(XdgFoldersFromEnvironment(), FromQt(QCoreApplication::applicationFilePath()));
  TAssociateForm form(std::move(boxes), associations, skipMode, checkAll, parent);
  // True only on OK; Skip, Cancel or closing the dialog give false.
  return form.exec() == QDialog::Accepted;
}

}  // namespace pixtrel
