#pragma once
// Pixtrel's own about box: name, version, the formats it opens and the libraries it uses with
// their licences.
#include <QString>
#include <QStringList>

#include "app/ui/dialogs/StyleForm.h"

namespace pixtrel {

class TAboutBox : public TStyleForm {
  Q_OBJECT
public:
  // openFilter is the open dialog's filter; its format entries are listed.
  explicit TAboutBox(const QString& openFilter, QWidget* parent = nullptr);

  // The lines of the box's text, for the box itself and for tests.
  static QStringList FormatNames(const QString& openFilter);
  static QStringList LibraryLines();
};

}  // namespace pixtrel
