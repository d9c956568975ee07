#pragma once
// The recording fake of the system actions: every call is written down as one line of text and
// nothing happens. The screen grab answers with the image a test gives it, or with a real grab
// when a test asks for one (reading the screen changes nothing).

#include <QStringList>

#include "Screenshot.h"
#include "SystemActions.h"

namespace zelvik::test {

class TRecordingSystemActions : public TSystemActions {
public:
  QStringList calls;
  QImage screen;  // what GrabScreen returns, cut to the rectangle
  bool grabRealScreen = false;
  bool lockAvailable = true;

  bool AcquireSingleInstanceLock() override {
    calls << QStringLiteral("AcquireSingleInstanceLock");
    return lockAvailable;
  }
  bool autostart = false;  // whether the autostart entry exists

  bool AutostartEnabled() override { return autostart; }
  void SetAutostart(bool enabled) override {
    calls << QStringLiteral("SetAutostart %1").arg(enabled ? QStringLiteral("on") : QStringLiteral("off"));
    autostart = enabled;
  }
  void StartProgram(ZelvikProgram program) override {
    calls << QStringLiteral("StartProgram ") + ProgramEntryOf(program).name;
  }
  void OpenUrl(const QUrl& url) override { calls << QStringLiteral("OpenUrl ") + url.toString(); }
  void EjectCdTray() override { calls << QStringLiteral("EjectCdTray"); }
  void BlockInput() override { calls << QStringLiteral("BlockInput"); }
  void PowerOff() override { calls << QStringLiteral("PowerOff"); }
  void PlaySound(const QString& path) override { calls << QStringLiteral("PlaySound ") + path; }
  QImage GrabScreen(const QRect& rect) override {
    calls << QStringLiteral("GrabScreen %1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    if (grabRealScreen) return GrabScreenRegion(rect);
    return screen.copy(rect);
  }
};

}  // namespace zelvik::test
