/*
 * Builds the about dialog from the program's name and version, the format names taken from the
 * open filter, and the libraries with their licences. FormatNames and LibraryLines are static, so
 * their texts can be built without a dialog. The labels are stacked top to bottom with an OK
 * button that accepts.
 */
#include "app/ui/shell/AboutBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <exiv2/version.hpp>

#include "app/shell/OpenFilter.h"
#include "app/translation/ResourceStrings.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

QStringList TAboutBox::FormatNames(const QString& openFilter) {
  const std::string text = FromQt(openFilter);
  const std::string knownFormats = LoadResString(TResId::SKnownImageFormats);
  // The filter splits into alternating caption and pattern parts.
  const std::vector<std::string_view> parts = SplitFilter(text);
  QStringList names;
  // i steps over caption/pattern pairs; an odd trailing part has no pattern and is not read.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // Skipped are the catch-all "*.*" entry and the combined entry whose caption begins with the
    // known-formats resource string. Every other caption is listed as given.
    if (parts[i + 1] == "*.*" || parts[i].starts_with(knownFormats)) continue;
    names << ToQt(std::string(parts[i]));
  }
  return names;
}

QStringList TAboutBox::LibraryLines() {
  return {QString("Qt %1 — GNU LGPL version 3").arg(qVersion()), "libjpeg-turbo — IJG licence and BSD 3-clause licence",
          QString("Exiv2 %1 — GNU GPL version 2 or later").arg(QString::fromStdString(Exiv2::versionString()))};
}

TAboutBox::TAboutBox(const QString& openFilter, QWidget* parent) : TStyleForm(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About " + QApplication::applicationDisplayName());
  auto* title = new QLabel(QApplication::applicationDisplayName());
  title->setObjectName("TitleLabel");
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  title->setFont(big);
  // The version is joined to the text at compile time from the PIXTREL_VERSION macro, which must
  // be a string literal.
  auto* version = new QLabel("Version " PIXTREL_VERSION);
  version->setObjectName("VersionLabel");
  auto* formats = new QLabel("Opens: " + FormatNames(openFilter).join(", ") + ".");
  formats->setObjectName("FormatsLabel");
  formats->setWordWrap(true);
  auto* libraries = new QLabel("Uses:\n" + LibraryLines().join("\n"));
  libraries->setObjectName("LibrariesLabel");
  // The library lines can be selected with the mouse, so versions can be copied.
  libraries->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(version);
  layout->addSpacing(8);
  layout->addWidget(formats);
  layout->addSpacing(8);
  layout->addWidget(libraries);
  layout->addWidget(buttons);
  setMinimumWidth(420);
}

}  // namespace pixtrel
