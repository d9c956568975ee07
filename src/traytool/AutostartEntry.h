#pragma once
// Start with the desktop session: an XDG autostart entry ($XDG_CONFIG_HOME/autostart/zelvik.desktop)
// whose Exec line starts this executable. It is written only when the user ticks "Start with the
// desktop" in the tray menu, and removed when the user unticks it.

#include <QString>

namespace zelvik {

// The Exec value that runs the program at path without arguments: the path is always quoted,
// the characters the desktop entry format reserves are escaped.
QString DesktopExecValue(const QString& executablePath);

// The whole .desktop file.
QString AutostartEntryText(const QString& executablePath);

// $XDG_CONFIG_HOME/autostart/zelvik.desktop, or ~/.config/autostart/zelvik.desktop.
QString AutostartEntryPath();

// Writes the entry atomically; false (and the old entry kept) when it cannot be written.
bool WriteAutostartEntry(const QString& entryPath, const QString& executablePath);
// Removes the entry; true when none is left.
bool RemoveAutostartEntry(const QString& entryPath);

}  // namespace zelvik
