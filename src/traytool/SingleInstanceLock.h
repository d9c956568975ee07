#pragma once
// One Zelvik per user: an exclusive advisory lock on a file in $XDG_RUNTIME_DIR (or, without it,
// in the user's cache folder). The kernel drops the lock when the process ends, so a crash
// leaves no stale lock behind.

#include <QString>

namespace zelvik {

class TSingleInstanceLock {
public:
  explicit TSingleInstanceLock(QString lockPath);
  ~TSingleInstanceLock();
  TSingleInstanceLock(const TSingleInstanceLock&) = delete;
  TSingleInstanceLock& operator=(const TSingleInstanceLock&) = delete;

  // True when this object now holds the lock; false when another holder has it or the lock file
  // cannot be opened.
  bool TryAcquire();
  bool IsHeld() const { return fd_ >= 0; }
  const QString& Path() const { return lockPath_; }

private:
  QString lockPath_;
  int fd_ = -1;
};

// $XDG_RUNTIME_DIR/zelvik.lock when that folder is set and absolute, else
// ~/.cache/zelvik/zelvik.lock (the folder is created with mode 0700).
QString DefaultLockPath();

}  // namespace zelvik
