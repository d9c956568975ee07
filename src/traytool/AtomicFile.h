#pragma once
// Files Zelvik saves (screenshots, notepad documents, its autostart entry) are written to a
// temporary file beside the target and renamed over it only when complete, so a failed save
// never leaves a truncated file or damages the one it replaces.

#include <QByteArray>
#include <QString>

namespace zelvik {

// False with a readable reason in *error when the file could not be written.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

}  // namespace zelvik
