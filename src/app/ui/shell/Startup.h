#pragma once
// The program start of Pixtrel, up to and including the event loop.
#include <QString>
#include <QStringList>
#include <memory>

#include "app/settings/ProgramSetup.h"

namespace pixtrel {

constexpr const char* kApplicationTitle = "Image Pixtrel";
constexpr const char* kUserSettingsKey = "Software\\Kestrova\\ImagePixtrel";

// "Pixtrel.ini" in program_folder when that file exists, else the per-user store.
std::unique_ptr<TProgramSetup> ChooseSettingsStore(const QString& programFolder);

// The program folder with a trailing "/".
QString ProgramFolder();

// The identifier file of the translations: the program's name with ".drc" in program_folder.
QString IdentifierFilePath(const QString& programFolder);

// Runs Pixtrel with the arguments after the program name; returns the exit code. The
// QApplication must exist.
int RunPixtrel(const QStringList& arguments);

}  // namespace pixtrel
