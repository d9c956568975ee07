#pragma once
// One Pixtrel per user receives files from later starts. The first instance listens on a local
// socket in the user's runtime folder; a later one sends it its file names (see
// HandOverMessage.h) and ends: with 0 when it answers -1 (the files were accepted), with an
// error otherwise.
#include <QLocalServer>
#include <QString>
#include <QStringList>
#include <functional>

namespace pixtrel {

// The socket path: "$XDG_RUNTIME_DIR/Image Pixtrel {5432132456}", or a private 0700 folder of
// the user under the temporary folder when there is no runtime folder.
QString SingleInstanceName();

class THandOverServer : public QObject {
  Q_OBJECT
public:
  // receiver gets the file names of each well-formed request and returns the answer (-1 all
  // accepted, 0 not). It is called inside the socket's read handler: it must answer at once and
  // never run an event loop (no loading, no dialog), or the socket could go away under it.
  using Receiver = std::function<int32_t(const QStringList& files)>;
  THandOverServer(Receiver receiver, QObject* parent = nullptr);

  // Starts listening; false when another live instance already listens on name. A socket file
  // left behind by a crashed instance is removed.
  bool Listen(const QString& name);
  bool IsListening() const { return server_.isListening(); }

private:
  void Accept();

  Receiver receiver_;
  QLocalServer server_;
};

enum class THandOverResult {
  NoInstance,  // nobody listens on the name: this start may run on its own
  Accepted,    // the running instance opened every file
  Failed,      // it declined, or the exchange broke off: this start must not run on
};

// Sends the file names to the instance listening on name and waits for its answer. The running
// instance answers as soon as its event loop reads the request (it opens the files afterwards);
// timeoutMs covers a long operation that keeps its event loop busy.
THandOverResult HandOverToRunningInstance(const QString& name, const QStringList& files, int timeoutMs = 60000);

}  // namespace pixtrel
