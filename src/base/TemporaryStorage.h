#pragma once
// Temporary files of the process. They all live in one private folder per process (mode 0700,
// created on first use under $TMPDIR or /tmp and removed at exit), are created exclusively with
// mode 0600, and are removed by whoever created them on every path. Files that need no name
// are unnamed (O_TMPFILE), so nothing stays behind even after a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pixtrel {

// The private temporary folder of this process. Raises EOSError when it cannot be created.
const std::string& ProcessTemporaryFolder();

// A named temporary file "<folder>/<random>.<ext>" created exclusively with mode 0600; Ext is
// reduced to A-Z, a-z, 0-9 and "_" first. The caller closes Handle and removes Name.
struct TNamedTemporaryFile {
  int handle = -1;
  std::string name;
};
TNamedTemporaryFile CreateNamedTemporaryFile(std::string_view ext);

// Removes a named temporary file and closes its handle when it is open; never raises.
class TNamedTemporaryFileGuard {
public:
  explicit TNamedTemporaryFileGuard(TNamedTemporaryFile file) : file_(std::move(file)) {}
  ~TNamedTemporaryFileGuard();
  TNamedTemporaryFileGuard(const TNamedTemporaryFileGuard&) = delete;
  TNamedTemporaryFileGuard& operator=(const TNamedTemporaryFileGuard&) = delete;
  const std::string& Name() const { return file_.name; }
  // Hands the handle over (to a stream that will close it).
  int TakeHandle();

private:
  TNamedTemporaryFile file_;
};

// An unnamed read-write temporary file in the private folder; the data disappear with the last
// handle. Raises EOSError when it cannot be created.
int CreateUnnamedTemporaryFile();

// Parks a memory block in an unnamed temporary file: the constructor writes Count bytes of
// Buffer to the file, frees the block and empties the caller's variable; Restore reads the
// file back into a new block and stores it there again. Restore can raise (EOSError,
// EInOutError); the destructor only closes the file and never restores.
class TTemporaryStorageFile {
public:
  TTemporaryStorageFile(std::unique_ptr<uint8_t[]>& buffer, size_t count);
  ~TTemporaryStorageFile();
  TTemporaryStorageFile(const TTemporaryStorageFile&) = delete;
  TTemporaryStorageFile& operator=(const TTemporaryStorageFile&) = delete;

  void Restore();
  size_t Count() const { return count_; }

private:
  std::unique_ptr<uint8_t[]>& owner_;
  size_t count_;
  int handle_ = -1;
};

// Bytes the program may still use before it should move images out of memory:
// min(2 GiB - bytes the heap currently holds, available physical memory); 0 when the heap
// holds more than 2 GiB.
int64_t AvailableMemory();

}  // namespace pixtrel
