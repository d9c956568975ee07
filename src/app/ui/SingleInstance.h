#pragma once
// One Pixtrel per user receives files from later starts. The first instance listens on a local
// socket in the user's runtime folder; a later one sends it the joined argument text (see
// HandOverMessage.h) and ends when it answers -1.
#include <QLocalServer>
#include <QString>
#include <functional>

namespace pixtrel {

// The socket path: "$XDG_RUNTIME_DIR/Image Pixtrel {5432132456}", or a private 0700 folder of
// the user under the temporary folder when there is no runtime folder.
QString SingleInstanceName();

class THandOverServer : public QObject {
  Q_OBJECT
public:
  // receiver gets each accepted text and returns the answer (-1 opened, 0 not).
  using Receiver = std::function<int32_t(const QString& text)>;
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

// Sends text to the instance listening on name; true when it answered -1 (opened the file).
bool HandOverToRunningInstance(const QString& name, const QString& text, int timeout_ms = 5000);

}  // namespace pixtrel
