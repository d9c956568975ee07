/*
 * Holds a fixed table of the five helper programs. Each has a display name and Linux executable
 * candidates in preference order, and the table is built once on first use. ProgramEntryOf is a
 * linear lookup. LocateProgram builds a folder list, program directory first and then the absolute
 * PATH entries in order. It tries each candidate name in every folder before moving to the next
 * name, so name preference wins over folder order.
 */
#include "ProgramTable.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace zelvik {

namespace {

const std::array<ProgramEntry, 5>& Entries() {
  static const std::array<ProgramEntry, 5> entries = {{
      {ZelvikProgram::Notepad,
       QStringLiteral("Notepad"),
       {"mousepad", "gedit", "gnome-text-editor", "kate", "kwrite", "featherpad", "pluma", "xed", "leafpad"}},
      {ZelvikProgram::Calculator,
       QStringLiteral("Calculator"),
       {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}},
      {ZelvikProgram::Paint, QStringLiteral("Paint"), {"kolourpaint", "pinta", "mtpaint", "gimp"}},
      {ZelvikProgram::Pixtrel, QStringLiteral("Pixtrel"), {"Pixtrel"}},
      {ZelvikProgram::Kurvex, QStringLiteral("Kurvex"), {"Kurvex"}},
  }};
  return entries;
}

bool IsExecutableFile(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable();
}

}  // namespace

const ProgramEntry& ProgramEntryOf(ZelvikProgram program) {
  for (const ProgramEntry& entry : Entries())
    if (entry.program == program) return entry;
  // A value not in the table falls back to the first entry, Notepad.
  return Entries().front();
}

QString LocateProgram(const QStringList& executables, const QString& programDir, const QString& pathVariable) {
  QStringList folders;
  // A relative or empty programDir is not searched at all.
  if (QDir::isAbsolutePath(programDir)) folders << programDir;
  for (const QString& folder : pathVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(folder)) folders << folder;
  for (const QString& name : executables) {
    // Names containing a slash are skipped, so only bare names are searched for.
    if (name.contains(QLatin1Char('/'))) continue;  // bare names only
    for (const QString& folder : folders) {
      const QString candidate = QDir(folder).filePath(name);
      // Example: names {"kolourpaint", "gimp"} with PATH "/usr/bin::bin:/usr/local/bin" searches
      // /usr/bin and then /usr/local/bin for kolourpaint before trying gimp anywhere. The empty
      // and relative entries are dropped.
      if (IsExecutableFile(candidate)) return QFileInfo(candidate).absoluteFilePath();
    }
  }
  return {};
}

}  // namespace zelvik
