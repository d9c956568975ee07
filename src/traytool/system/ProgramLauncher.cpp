/*
 * Resolves a Zelvik program's executable with LocateProgram and starts it detached without a
 * shell, returning its process id, or 0 when either step fails.
 */
#include "system/ProgramLauncher.h"

#include <QProcess>

namespace zelvik {

qint64 LaunchProgram(ZelvikProgram program, const QString& programDir, const QString& pathVariable,
                     const QStringList& arguments) {
  const QString path = LocateProgram(ProgramEntryOf(program).executables, programDir, pathVariable);
  if (path.isEmpty()) return 0;
  qint64 processId = 0;
  if (!QProcess::startDetached(path, arguments, QString(), &processId)) return 0;
  return processId;
}

}  // namespace zelvik
