/*
 * Implements a file of a set size that is mapped shared and read-write, either whole or one view
 * at a time. The constructor takes over a descriptor from memfd_create or an unnamed temporary
 * file and sizes it with ftruncate. When asked, it also maps the whole file. MapView replaces any
 * earlier view and starts it at the page boundary at or below the requested offset. AddressOf
 * turns a file offset into an address inside the current view. The destructor unmaps the view and
 * closes the descriptor.
 */
#include "image/MemoryMappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "base/Exceptions.h"
#include "base/FileDescriptor.h"
#include "base/TemporaryStorage.h"

namespace pixtrel {

int64_t TMemoryMappedFile::Granularity() noexcept { return sysconf(_SC_PAGESIZE); }

TMemoryMappedFile::TMemoryMappedFile(int fileHandle, bool mapWhole, int64_t size) : fileSize_(size) {
  // Owned from here on: every failure below closes it.
  TFileDescriptor file(fileHandle);
  if (ftruncate(file.Get(), size) != 0) RaiseLastOSError();
  handle_ = file.Get();
  if (mapWhole) MapView(size, 0);
  // The descriptor is released only after sizing and the optional mapping have succeeded; from
  // then on the destructor closes it through handle_.
  file.Release();
}

std::unique_ptr<TMemoryMappedFile> TMemoryMappedFile::CreateInPagingFile(int64_t size, bool mapWhole) {
  const int handle = memfd_create("pixtrel-bitmap", MFD_CLOEXEC);
  if (handle < 0) RaiseLastOSError();
  return std::make_unique<TMemoryMappedFile>(handle, mapWhole, size);
}

std::unique_ptr<TMemoryMappedFile> TMemoryMappedFile::CreateInTemporaryFile(int64_t size, bool mapWhole) {
  return std::make_unique<TMemoryMappedFile>(CreateUnnamedTemporaryFile(), mapWhole, size);
}

TMemoryMappedFile::~TMemoryMappedFile() {
  Unmap();
  close(handle_);
}

uint8_t* TMemoryMappedFile::MapView(int64_t length, int64_t offset) {
  Unmap();
  // Example with 4096-byte pages: offset 10000 and length 500 give start 8192 and mappedLength
  // 2308. The caller receives view_ + 1808.
  const int64_t start = offset - offset % Granularity();
  const int64_t mappedLength = length + (offset - start);
  if (mappedLength > int64_t{0xFFFFFFFF}) throw Exception("TMemoryMappedFile: Range overflow");
  void* view = mmap(nullptr, static_cast<size_t>(mappedLength), PROT_READ | PROT_WRITE, MAP_SHARED, handle_,
                    static_cast<off_t>(start));
  if (view == MAP_FAILED) RaiseLastOSError();
  view_ = static_cast<uint8_t*>(view);
  viewOffset_ = start;
  viewEnd_ = start + mappedLength;
  return view_ + (offset - start);
}

void TMemoryMappedFile::Unmap() noexcept {
  // munmap needs the length that was actually mapped, so the rounded view bounds are kept rather
  // than the caller's length.
  if (view_ != nullptr) munmap(view_, static_cast<size_t>(viewEnd_ - viewOffset_));
  view_ = nullptr;
  viewOffset_ = viewEnd_ = 0;
}

uint8_t* TMemoryMappedFile::AddressOf(int64_t offset, int64_t length) const noexcept {
  // A range that runs past viewEnd_ by even one byte gives null, even when its start lies inside
  // the view.
  if (view_ == nullptr || offset < viewOffset_ || offset + length > viewEnd_) return nullptr;
  return view_ + (offset - viewOffset_);
}

}  // namespace pixtrel
