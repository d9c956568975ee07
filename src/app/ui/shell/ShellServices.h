#pragma once
// The outside effects of the shell that tests must never trigger for real: opening URLs (the
// bug-report mail) and ending the process. Production code uses the desktop; tests install a
// recording fake.
#include <QUrl>

namespace pixtrel {

class TShellServices {
public:
  virtual ~TShellServices() = default;
  // False when the desktop has no handler for the URL.
  virtual bool OpenUrl(const QUrl& url) = 0;
  virtual void TerminateApplication() = 0;
};

TShellServices& ShellServices();
// Replaces the services (tests); returns the previous ones. Not owned.
TShellServices* SetShellServices(TShellServices* services);

}  // namespace pixtrel
