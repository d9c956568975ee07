#pragma once
// The helper programs Zelvik starts, and where their Linux counterparts are found.

#include <QString>
#include <QStringList>

namespace zelvik {

enum class ZelvikProgram { Notepad, Calculator, Paint, Pixtrel, Kurvex };

struct ProgramEntry {
  ZelvikProgram program;
  QString name;             // the program's name in Zelvik's menus and logs
  QStringList executables;  // candidates in order of preference
};

const ProgramEntry& ProgramEntryOf(ZelvikProgram program);

// The first candidate found as an executable file in programDir, then in the absolute folders of
// pathVariable; never in the current folder (empty or relative PATH entries are skipped).
// Empty when none is found.
QString LocateProgram(const QStringList& executables, const QString& programDir, const QString& pathVariable);

}  // namespace zelvik
