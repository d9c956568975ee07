#pragma once
// The file-association dialog: one check box per extension Pixtrel opens; OK makes Pixtrel the
// desktop's default for the checked ones and withdraws it from the unchecked ones it held.
#include <QCheckBox>
#include <QList>
#include <QString>
#include <vector>

#include "app/desktop/AssociationBoxes.h"
#include "app/desktop/FileTypes.h"
#include "app/desktop/XdgAssociations.h"
#include "app/ui/dialogs/StyleForm.h"

class QPushButton;

namespace pixtrel {

// The desktop's MIME type for the extension, or our own when the system does not know it.
TFileType FileTypeForExtension(const std::string& extension, const std::string& description);

class TAssociateForm : public TStyleForm {
  Q_OBJECT
public:
  // checkAll checks every box; otherwise a box starts checked when Pixtrel is the default now.
  TAssociateForm(std::vector<TAssociationBox> boxes, TXdgAssociations& associations, bool skipMode, bool checkAll,
                 QWidget* parent = nullptr);

  const QList<QCheckBox*>& Boxes() const { return checks_; }
  QCheckBox* DescriptionBox() const { return description_; }

  void accept() override;

private:
  std::vector<TAssociationBox> boxes_;
  TXdgAssociations& associations_;
  QList<QCheckBox*> checks_;
  QCheckBox* description_ = nullptr;
};

// Shows the dialog for the open dialog's filter with the real XDG folders and this program;
// returns false when it was cancelled or had no boxes. Errors of writing surface as exceptions.
bool RunAssociateDialog(const QString& openFilter, bool skipMode, bool checkAll, QWidget* parent);

}  // namespace pixtrel
