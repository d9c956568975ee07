#pragma once
// Everything Zelvik does to the system outside its own windows goes through this one interface:
// the executable links the real implementation, tests a recording fake, so no test ever starts a
// program, blocks input or powers the machine off.

#include <QImage>
#include <QRect>
#include <QString>
#include <QUrl>

#include "ProgramTable.h"

namespace zelvik {

class TSystemActions {
public:
  virtual ~TSystemActions() = default;

  // Takes the per-user single-instance lock; false when another Zelvik holds it.
  virtual bool AcquireSingleInstanceLock() = 0;
  // Whether Zelvik starts with the desktop session (its autostart entry exists).
  virtual bool AutostartEnabled() = 0;
  // Writes or removes the autostart entry, as the user asked.
  virtual void SetAutostart(bool enabled) = 0;
  // Starts one of the helper programs, detached and without arguments; failures are silent.
  virtual void StartProgram(ZelvikProgram program) = 0;
  // Opens a web page or a local file (the help file) through the desktop's URL handler.
  virtual void OpenUrl(const QUrl& url) = 0;
  virtual void EjectCdTray() = 0;
  // Blocks keyboard and mouse until the release chord or the safety timeout.
  virtual void BlockInput() = 0;
  virtual void PowerOff() = 0;
  // Plays a sound file asynchronously; a missing file or player is silent.
  virtual void PlaySound(const QString& path) = 0;
  // The screen's pixels in the rectangle (global coordinates).
  virtual QImage GrabScreen(const QRect& rect) = 0;
};

}  // namespace zelvik
