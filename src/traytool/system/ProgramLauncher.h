#pragma once
// Starts one of Zelvik's helper programs for real. It lives beside the real system actions, out
// of zelvik_lib, so only the executable, and the one test that starts Pixtrel on purpose, can
// start anything.

#include <QString>
#include <QStringList>

#include "ProgramTable.h"

namespace zelvik {

// Finds the program as LocateProgram does and starts it detached, with the arguments as they are
// (no shell). The process id, or 0 when it is not found or does not start.
qint64 LaunchProgram(ZelvikProgram program, const QString& programDir, const QString& pathVariable,
                     const QStringList& arguments = {});

}  // namespace zelvik
