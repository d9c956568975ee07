/*
 * Wraps a POSIX file descriptor as a seekable stream, opened by name, taken over from a caller, or
 * created as a uniquely named temporary file. Reads and writes go through MoveBytes, which retries
 * interrupted calls and keeps position_ equal to the descriptor's offset, so Position needs no
 * system call. The descriptor is closed by the destructor, or earlier by CloseHandle or Delete.
 */
#include "streams/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

[[noreturn]] void RaiseInOut(const char* pattern, int errorNumber) {
  throw EInOutError(FormatText(pattern, {SystemErrorMessage(errorNumber)}));
}

[[noreturn]] void RaiseInOut(const char* pattern, const std::string& fileName, int errorNumber) {
  throw EInOutError(FormatText(pattern, {fileName, SystemErrorMessage(errorNumber)}));
}

// The share bits are not used. OpenCreate also truncates an existing file; without it, a missing
// file fails to open.
int OpenFlags(int32_t mode) {
  const bool read = mode & OpenRead, write = mode & OpenWrite;
  int flags = O_CLOEXEC;
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  if (mode & OpenCreate) flags |= O_CREAT | O_TRUNC;
  return flags;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, int32_t mode) : fileName_(fileName) {
  if (!(mode & (OpenRead | OpenWrite)))
    throw EInOutError("Either read, write or full access must be specified in call to CreateFile");
  int fd;
  // Retries while a signal interrupts the call.
  do fd = ::open(fileName.c_str(), OpenFlags(mode), 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) RaiseInOut("Error opening \"%s\" - %s", fileName, errno);
  struct stat info;
  // Opening a directory read-only can succeed, so it is caught here and closed before EISDIR is
  // reported.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    RaiseInOut("Error opening \"%s\" - %s", fileName, EISDIR);
  }
  handle_ = fd;
  SetCanRead(mode & OpenRead);
  SetCanWrite(mode & OpenWrite);
}

TFileStream::TFileStream(int handle) : handle_(handle) {
  if (handle < 0 || ::fcntl(handle, F_GETFD) < 0) {
    // For a negative handle, errno is set to EBADF so that RaiseLastOSError has a matching code.
    if (handle < 0) errno = EBADF;
    handle_ = -1;
    RaiseLastOSError();
  }
  // Starts from the descriptor's current offset, so a file taken over part-way reports its real
  // position.
  const off_t at = ::lseek(handle, 0, SEEK_CUR);
  position_ = at < 0 ? 0 : at;  // a pipe has no position; counting from 0 serves
  SetCanRead(true);
  SetCanWrite(true);
}

std::unique_ptr<TFileStream> TFileStream::CreateTemporary(const std::string& directory) {
  // mkostemp rewrites the XXXXXX in name, while pattern stays unchanged for the error text.
  const std::string pattern = (directory.empty() ? std::string(".") : directory) + "/pixtrel-XXXXXX";
  std::string name = pattern;
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600, created exclusively
  if (fd < 0) RaiseInOut("Error opening \"%s\" - %s", pattern, errno);
  return std::unique_ptr<TFileStream>(new TFileStream(fd, name));
}

TFileStream::TFileStream(int handle, std::string fileName) : TFileStream(handle) { fileName_ = std::move(fileName); }

void TFileStream::CloseHandle() noexcept {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
}

TFileStream::~TFileStream() { CloseHandle(); }

template <class Transfer>
int32_t TFileStream::MoveBytes(int32_t count, TRaise raise, Transfer transfer) {
  int32_t done = 0;
  while (done < count) {
    const ssize_t n = transfer(done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      // Counts the bytes that moved before the failure, which keeps position_ equal to the
      // descriptor's offset.
      position_ += done;
      raise(SystemErrorMessage(error));
    }
    // Nothing moved, as at end of file on a read. The loop stops and the short count is returned.
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  position_ += done;
  return done;
}

void TFileStream::CheckRoomFor(int64_t count, TRaise raise) const {
  // In 64 bits, position_ + count cannot overflow. A write that would end past kMaxStreamSize
  // fails before anything is written.
  if (position_ + count > kMaxStreamSize) raise(SystemErrorMessage(EFBIG));
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
  if (count < 0) RaiseStreamWriteError(SystemErrorMessage(EINVAL));
  CheckRoomFor(count, RaiseStreamWriteError);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  const int32_t done =
      MoveBytes(count, RaiseStreamWriteError, [&](int32_t at, int32_t n) { return ::write(handle_, bytes + at, n); });
  // A short write is an error only when exact transfers are required.
  if (done < count && ExactTransfer()) RaiseStreamWriteError(SystemErrorMessage(ENOSPC));
  return done;
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
  if (count < 0) RaiseStreamReadError(SystemErrorMessage(EINVAL));
  auto* bytes = static_cast<uint8_t*>(buffer);
  // The position never moves past the largest stream size; Size() raises for a longer file.
  const auto allowed = static_cast<int32_t>(std::min<int64_t>(count, kMaxStreamSize - position_));
  // Example: position_ at kMaxStreamSize - 10 and count 100 give allowed 10. Size() raises EFBIG
  // if the file really extends past the limit; otherwise the short read stands.
  if (allowed < count) Size();
  const int32_t done =
      MoveBytes(allowed, RaiseStreamReadError, [&](int32_t at, int32_t n) { return ::read(handle_, bytes + at, n); });
  if (done < count && ExactTransfer()) RaiseReadLessThanExpected();
  return done;
}

void TFileStream::Flush() {
  // EINVAL, returned for descriptors such as pipes that cannot be synchronised, is ignored.
  if (::fsync(handle_) < 0 && errno != EINVAL) RaiseInOut("IO-error: %s", errno);
}

int32_t TFileStream::Position() const {
  if (handle_ < 0) RaiseInOut("IO-error: %s", EBADF);
  if (position_ > kMaxStreamSize) RaiseInOut("IO-error: %s", EFBIG);  // a handle taken over there
  return static_cast<int32_t>(position_);
}

int32_t TFileStream::Size() const {
  struct stat info;
  if (::fstat(handle_, &info) < 0) RaiseInOut("IO-error: %s", errno);
  if (info.st_size > kMaxStreamSize) RaiseInOut("IO-error: %s", EFBIG);
  return static_cast<int32_t>(info.st_size);
}

void TFileStream::Seek(int32_t position) {
  if (position < 0) RaiseInOut("Error moving file pointer - %s", EINVAL);
  if (::lseek(handle_, position, SEEK_SET) < 0) RaiseInOut("Error moving file pointer - %s", errno);
  position_ = position;
}

void TFileStream::Truncate() {
  if (::ftruncate(handle_, position_) < 0) RaiseInOut("Error truncating file \"%s\" - %s", fileName_, errno);
}

void TFileStream::Delete() {
  const int fd = handle_;
  // The handle is cleared before closing, so a close that fails and raises is not repeated by the
  // destructor. Only after a good close is the file unlinked by name.
  handle_ = -1;
  if (fd >= 0 && ::close(fd) < 0) RaiseInOut("Error closing \"%s\" - %s", fileName_, errno);
  if (::unlink(fileName_.c_str()) < 0) RaiseInOut("Error deleting \"%s\" - %s", fileName_, errno);
}

}  // namespace pixtrel
