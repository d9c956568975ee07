/*
 * Implements the owning descriptor's moves and closes, plus block transfers that loop until every
 * byte is moved. Each pass retries calls interrupted by EINTR.
 */
#include "base/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace pixtrel {

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept {
  // Release empties the other object (-1) before Reset closes this object's old descriptor.
  if (this != &other) Reset(other.Release());
  return *this;
}

int TFileDescriptor::Release() noexcept {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void TFileDescriptor::Reset(int fd) noexcept {
  if (fd_ >= 0) {
    // close may overwrite errno, so errno is saved and restored for callers reporting an earlier
    // failure.
    const int error = errno;
    ::close(fd_);
    errno = error;
  }
  fd_ = fd;
}

bool TFileDescriptor::Close() noexcept {
  if (fd_ < 0) return true;
  // Release comes first, so the object counts as closed even when close fails.
  return ::close(Release()) == 0;
}

bool WriteAllBytes(int fd, const void* data, size_t count) noexcept {
  auto* bytes = static_cast<const uint8_t*>(data);
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure, so the loop cannot spin forever.
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool ReadAllBytesAt(int fd, void* data, size_t count, off_t offset) noexcept {
  auto* bytes = static_cast<uint8_t*>(data);
  while (count > 0) {
    const ssize_t got = ::pread(fd, bytes, count, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<size_t>(got);
    // pread leaves the file position alone, so the offset is advanced here.
    offset += got;
  }
  return true;
}

}  // namespace pixtrel
