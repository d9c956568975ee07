/*
 * Holds the single-instance lock as an open descriptor carrying a non-blocking exclusive flock.
 * The lock lasts until the destructor closes the descriptor, and DefaultLockPath chooses where the
 * file lives.
 */
#include "SingleInstanceLock.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvik {

TSingleInstanceLock::TSingleInstanceLock(QString lockPath) : lockPath_(std::move(lockPath)) {}

TSingleInstanceLock::~TSingleInstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool TSingleInstanceLock::TryAcquire() {
  // Calling again while the lock is held succeeds without reopening the file.
  if (fd_ >= 0) return true;
  // The path is converted to the file-system encoding. O_CLOEXEC below keeps programs started
  // later from inheriting the descriptor, and with it the lock.
  const QByteArray path = QFile::encodeName(lockPath_);
  // O_NOFOLLOW: a planted symbolic link cannot redirect the lock file.
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // LOCK_NB makes a lock held elsewhere fail at once instead of waiting; the descriptor is then
  // closed so it does not leak.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

QString DefaultLockPath() {
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (QDir::isAbsolutePath(runtimeDir) && QDir(runtimeDir).exists()) return runtimeDir + QStringLiteral("/zelvik.lock");
  QString cacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
  // An unset or relative XDG_CACHE_HOME falls back to ~/.cache.
  if (!QDir::isAbsolutePath(cacheHome)) cacheHome = QDir::homePath() + QStringLiteral("/.cache");
  const QString folder = cacheHome + QStringLiteral("/zelvik");
  QDir().mkpath(folder);
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  return folder + QStringLiteral("/zelvik.lock");
}

}  // namespace zelvik
