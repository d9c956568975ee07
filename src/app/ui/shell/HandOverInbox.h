#pragma once
// Files that later starts hand over wait here until the main window may open them. Opening a
// file may ask the user something (the alpha question of a PNG, the image choice of an icon
// file), and a question runs an event loop of its own: so files are never opened inside the
// socket's read handler, and not while a modal dialog or a menu is open, nor before start-up
// has opened the command line's files.
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace pixtrel {

class THandOverInbox : public QObject {
  Q_OBJECT
public:
  // Opens one file; raises when it cannot.
  using TOpenFile = std::function<void(const QString& path)>;
  // Whether the main window may open files now (start-up done).
  using TReady = std::function<bool()>;
  THandOverInbox(TOpenFile openFile, TReady ready, QObject* parent = nullptr);

  // Checks the names and queues the usable ones for opening from the event loop; returns at
  // once, never loading anything: kHandOverAccepted when every name is an absolute path of an
  // existing plain file, kHandOverDeclined otherwise (the refused names are reported once the
  // answer has gone back).
  int32_t Receive(const QStringList& files);
  // Files received and not opened yet.
  const QStringList& Pending() const { return pending_; }

signals:
  // After a batch of handed-over files was opened (at least one of them successfully).
  void FilesOpened();

private:
  void OpenWhenReady();
  // Nothing else is asking the user anything and no menu is open.
  bool Idle() const;

  TOpenFile openFile_;
  TReady ready_;
  QStringList pending_;
  QTimer retry_;
  bool opening_ = false;
};

}  // namespace pixtrel
