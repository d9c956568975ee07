#pragma once
// Ends the event loop normally when the process receives SIGTERM or SIGINT (session logout,
// a terminal's Ctrl+C), so that the main window is destroyed and the settings are written.
namespace pixtrel {

// Installs the handlers; call once after the QApplication exists.
void QuitEventLoopOnTerminate();

}  // namespace pixtrel
