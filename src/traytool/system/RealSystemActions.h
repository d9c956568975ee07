#pragma once
// The system actions as they really happen. With dryRun each action that changes something
// outside Zelvik (programs, URLs, the CD door, input, power, sound, autostart) only logs what it
// would do, for end-to-end runs of the real program.

#include <QString>

#include "SingleInstanceLock.h"
#include "SystemActions.h"

namespace zelvik {

class TRealSystemActions : public TSystemActions {
public:
  explicit TRealSystemActions(bool dryRun);

  // Zelvik's own folder, searched first for the programs it starts; set once the application
  // object exists.
  void SetProgramDir(const QString& programDir) { programDir_ = programDir; }

  bool AcquireSingleInstanceLock() override;
  bool AutostartEnabled() override;
  void SetAutostart(bool enabled) override;
  void StartProgram(ZelvikProgram program) override;
  void OpenUrl(const QUrl& url) override;
  void EjectCdTray() override;
  void BlockInput() override;
  void PowerOff() override;
  void PlaySound(const QString& path) override;
  QImage GrabScreen(const QRect& rect) override;

  // Writes a dry run's line to stderr ("zelvik: dry run: " + Action).
  void Log(const QString& action) const;

private:
  bool dryRun_;
  QString programDir_;
  TSingleInstanceLock lock_;
};

}  // namespace zelvik
