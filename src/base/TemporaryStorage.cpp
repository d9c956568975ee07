/*
 * Creates every temporary file of the process inside one folder, which is made with mkdtemp on the
 * first call and removed by an atexit handler. Named files get random numeric stems that are
 * retried on a collision. Unnamed files use O_TMPFILE, or an exclusive file unlinked at once where
 * the file system lacks it. TTemporaryStorageFile keeps a reference to the caller's unique_ptr, so
 * Restore refills that same variable. AvailableMemory weighs the heap that malloc reports against
 * free physical pages.
 */
#include "base/TemporaryStorage.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>

#include "base/Exceptions.h"
#include "base/FileDescriptor.h"
#include "base/PathUtils.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

std::string SystemTemporaryRoot() {
  const char* root = std::getenv("TMPDIR");
  // An empty or relative TMPDIR fails the '/' test and falls back to "/tmp".
  if (root != nullptr && root[0] == '/') return root;
  return "/tmp";
}

// rmdir removes only an empty folder, so the folder stays if any file is still left in it at exit.
void RemoveProcessTemporaryFolder() { rmdir(ProcessTemporaryFolder().c_str()); }

std::string RandomNameStem() {
  static std::atomic<uint64_t> counter{0};
  thread_local std::mt19937_64 random(
      std::random_device{}() ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // The counter changes the value between calls even if two generators were seeded alike; the stem
  // is a decimal from 0 to 2147483646.
  return IntToStr(static_cast<int64_t>((random() ^ ++counter) % 2147483647));
}

}  // namespace

const std::string& ProcessTemporaryFolder() {
  // Never destroyed, so that the exit handler that removes the folder can still read it.
  static const std::string& folder = *[] {
    // Runs once: a function-local static is initialised a single time, even with concurrent
    // callers; if mkdtemp throws, the next call tries again.
    std::string pattern = SystemTemporaryRoot() + "/pixtrel-XXXXXX";
    // mkdtemp fills in the X's inside pattern's own buffer, so pattern then holds the created
    // name.
    if (mkdtemp(pattern.data()) == nullptr) RaiseLastOSError();  // mode 0700
    auto* created = new std::string(pattern);
    // Registered only after the folder exists, so the handler never runs for a folder that was
    // never made.
    std::atexit(RemoveProcessTemporaryFolder);
    return created;
  }();
  return folder;
}

TNamedTemporaryFile CreateNamedTemporaryFile(std::string_view ext) {
  const std::string suffix = SanitizedExtension(ext);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ProcessTemporaryFolder() + "/" + RandomNameStem();
    if (!suffix.empty()) name += "." + suffix;
    const int handle = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle >= 0) return {handle, name};
    // EEXIST is a name collision and leads to a new stem; any other error raises at once, and 100
    // collisions raise EEXIST.
    if (errno != EEXIST) RaiseLastOSError();
  }
  errno = EEXIST;
  RaiseLastOSError();
}

TNamedTemporaryFileGuard::~TNamedTemporaryFileGuard() {
  if (file_.handle >= 0) close(file_.handle);
  // A handle given away by TakeHandle is -1 here and is not closed, but the name is still
  // unlinked.
  if (!file_.name.empty()) unlink(file_.name.c_str());
}

int TNamedTemporaryFileGuard::TakeHandle() {
  const int handle = file_.handle;
  file_.handle = -1;
  return handle;
}

int CreateUnnamedTemporaryFile() {
  const std::string& folder = ProcessTemporaryFolder();
  // O_EXCL with O_TMPFILE keeps the file from ever being linked into the file system.
  int handle = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (handle >= 0) return handle;
  // File systems without O_TMPFILE: an exclusive file that is unlinked at once.
  std::string pattern = folder + "/RodivuXXXXXX";
  handle = mkostemp(pattern.data(), O_CLOEXEC);
  if (handle < 0) RaiseLastOSError();
  // Unlinked right after opening: the data stay reachable through the handle until it is closed.
  unlink(pattern.c_str());
  return handle;
}

TTemporaryStorageFile::TTemporaryStorageFile(std::unique_ptr<uint8_t[]>& buffer, size_t count)
    : owner_(buffer), count_(count) {
  TFileDescriptor file(CreateUnnamedTemporaryFile());
  // On a write failure the TFileDescriptor closes the file and the caller's buffer is left as it
  // was.
  if (!WriteAllBytes(file.Get(), buffer.get(), count)) RaiseLastOSError();
  handle_ = file.Release();
  // Freed only after every byte is in the file and the descriptor has moved to handle_.
  buffer.reset();
}

TTemporaryStorageFile::~TTemporaryStorageFile() {
  if (handle_ >= 0) close(handle_);
}

void TTemporaryStorageFile::Restore() {
  auto block = std::make_unique_for_overwrite<uint8_t[]>(count_);
  // Cleared first, so a short read with no system error (end of file) raises its own error rather
  // than a stale errno.
  errno = 0;
  if (!ReadAllBytesAt(handle_, block.get(), count_, 0)) {
    if (errno == 0) RaiseReadLessThanExpected();
    RaiseLastOSError();
  }
  // owner_ is replaced only after a full read; the file stays open, so Restore can run again.
  owner_ = std::move(block);
}

int64_t AvailableMemory() {
  constexpr int64_t kTwoGiB = 2 * int64_t{0x40000000};
  const struct mallinfo2 heap = mallinfo2();
  const int64_t heapBytes = static_cast<int64_t>(heap.uordblks + heap.hblkhd);
  if (heapBytes > kTwoGiB) return 0;
  const int64_t physical = static_cast<int64_t>(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  // Example: a heap of 0.5 GiB and 8 GiB of free pages give 2 − 0.5 = 1.5 GiB.
  return std::min(kTwoGiB - heapBytes, physical);
}

}  // namespace pixtrel
