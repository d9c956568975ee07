/*
 * Keeps a swappable global pointer to the shell services, which defaults to a desktop
 * implementation.
 */
#include "app/ui/shell/ShellServices.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace pixtrel {

namespace {
class DesktopServices : public TShellServices {
public:
  bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
  // Ends the event loop with exit code 3 instead of killing the process.
  void TerminateApplication() override { QCoreApplication::exit(3); }
};

DesktopServices g_desktop;
TShellServices* g_services = &g_desktop;
}  // namespace

TShellServices& ShellServices() { return *g_services; }

TShellServices* SetShellServices(TShellServices* services) {
  TShellServices* previous = g_services;
  // Passing null restores the desktop services.
  g_services = services ? services : &g_desktop;
  return previous;
}

}  // namespace pixtrel
