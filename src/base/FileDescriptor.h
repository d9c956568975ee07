#pragma once
// TFileDescriptor: owns one open POSIX file descriptor and closes it when it goes, so no path
// through an exception leaks a handle. WriteAllBytes and ReadAllBytesAt move whole blocks,
// retrying short transfers and interrupted calls.
#include <sys/types.h>

#include <cstddef>

namespace pixtrel {

class TFileDescriptor {
public:
  TFileDescriptor() = default;
  explicit TFileDescriptor(int fd) noexcept : fd_(fd) {}
  ~TFileDescriptor() { Reset(); }
  TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(other.Release()) {}
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept;
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const noexcept { return fd_; }
  bool IsOpen() const noexcept { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int Release() noexcept;
  // Closes the descriptor (if any), keeping errno, and takes Fd instead.
  void Reset(int fd = -1) noexcept;
  // Closes now and tells whether close succeeded: a delayed write error shows up here, so a
  // save must check it before it reports success.
  bool Close() noexcept;

private:
  int fd_ = -1;
};

// Writes all Count bytes; false on an error (errno tells which).
bool WriteAllBytes(int fd, const void* data, size_t count) noexcept;
// Reads exactly Count bytes from Offset; false on an error or at the end of the file (errno 0).
bool ReadAllBytesAt(int fd, void* data, size_t count, off_t offset) noexcept;

}  // namespace pixtrel
