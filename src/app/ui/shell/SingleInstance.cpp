#include "app/ui/shell/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "app/shell/HandOverMessage.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

namespace {
constexpr int kConnectionTimeoutMs = 5000;
constexpr int kProbeTimeoutMs = 500;

QString RuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
  // No runtime folder: a private one of our own, refused when someone else owns it.
  const QString folder = QDir::tempPath() + "/pixtrel-" + QString::number(::getuid());
  ::mkdir(folder.toLocal8Bit().constData(), 0700);
  struct stat info {};
  if (::lstat(folder.toLocal8Bit().constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 0077) != 0)
    return QString();
  return folder;
}

bool SomeoneListens(const QString& name) {
  QLocalSocket probe;
  probe.connectToServer(name);
  return probe.waitForConnected(kProbeTimeoutMs);
}
}  // namespace

QString SingleInstanceName() {
  const QString folder = RuntimeFolder();
  const QString base = "Image Pixtrel {5432132456}";
  return folder.isEmpty() ? base + "-" + QString::number(::getuid()) : folder + "/" + base;
}

THandOverServer::THandOverServer(Receiver receiver, QObject* parent) : QObject(parent), receiver_(std::move(receiver)) {
  // No socket options: with them Qt binds elsewhere and renames over the name, which would
  // silently take the name from a running instance. The socket's folder is private instead.
  connect(&server_, &QLocalServer::newConnection, this, &THandOverServer::Accept);
}

bool THandOverServer::Listen(const QString& name) {
  if (server_.listen(name)) return true;
  if (SomeoneListens(name)) return false;
  QLocalServer::removeServer(name);
  return server_.listen(name);
}

void THandOverServer::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    // Shared by the socket's handlers; the last one to go frees it.
    auto buffer = std::make_shared<std::string>();
    // The socket may be gone by the time an answer is ready (the peer hung up, the timeout
    // aborted it): then there is nobody left to answer.
    auto finish = [socket = QPointer<QLocalSocket>(socket), buffer](int32_t answer) {
      if (!socket) return;
      const std::string bytes = EncodeHandOverAnswer(answer);
      socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
      socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never completes its request is dropped.
    QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, finish] {
      const qint64 room = static_cast<qint64>(kHandOverHeaderSize + kMaxHandOverText + 1 - buffer->size());
      const QByteArray chunk = socket->read(room);
      buffer->append(chunk.constData(), static_cast<size_t>(chunk.size()));
      THandOverRequest request;
      switch (DecodeHandOverRequest(*buffer, request)) {
        case THandOverDecode::NeedMore: return;
        case THandOverDecode::Invalid: finish(kHandOverDeclined); return;
        case THandOverDecode::Complete:
          disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
          if (const auto files = RequestedFiles(request)) {
            QStringList names;
            for (const std::string& file : *files) names << ToQt(file);
            finish(receiver_(names));
          } else {
            finish(kHandOverDeclined);
          }
          return;
      }
    });
  }
}

THandOverResult HandOverToRunningInstance(const QString& name, const QStringList& files, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kProbeTimeoutMs)) return THandOverResult::NoInstance;
  std::vector<std::string> names;
  for (const QString& file : files) names.push_back(FromQt(file));
  const std::string request = EncodeHandOverRequest({kHandOverFileListId, EncodeFileList(names)});
  if (request.size() > kHandOverHeaderSize + kMaxHandOverText) return THandOverResult::Failed;
  socket.write(request.data(), static_cast<qint64>(request.size()));
  if (!socket.waitForBytesWritten(timeoutMs)) return THandOverResult::Failed;
  QByteArray answer;
  while (answer.size() < 4 && socket.waitForReadyRead(timeoutMs)) answer += socket.read(4 - answer.size());
  const auto decoded = DecodeHandOverAnswer(std::string_view(answer.constData(), static_cast<size_t>(answer.size())));
  return decoded && *decoded == kHandOverAccepted ? THandOverResult::Accepted : THandOverResult::Failed;
}

}  // namespace pixtrel
