#pragma once
// TMemoryMappedFile: a file (or an anonymous memory file standing in for the paging file)
// mapped into memory, whole or through one view at a time.
#include <cstdint>
#include <memory>

namespace pixtrel {

class TMemoryMappedFile {
public:
  // Takes over FileHandle, sizes the file to Size bytes and maps it whole when MapWhole.
  // Raises EOSError when the file cannot be sized or mapped (the handle is closed then).
  TMemoryMappedFile(int fileHandle, bool mapWhole, int64_t size);
  // A mapping backed by an anonymous memory file (memfd) of Size bytes.
  static std::unique_ptr<TMemoryMappedFile> CreateInPagingFile(int64_t size, bool mapWhole);
  // A mapping backed by a new unnamed temporary file of Size bytes.
  static std::unique_ptr<TMemoryMappedFile> CreateInTemporaryFile(int64_t size, bool mapWhole);
  // Unmaps the view and closes the file (an unnamed file disappears with it).
  ~TMemoryMappedFile();
  TMemoryMappedFile(const TMemoryMappedFile&) = delete;
  TMemoryMappedFile& operator=(const TMemoryMappedFile&) = delete;

  // Maps Length bytes from Offset (read-write), replacing the current view; returns the
  // address of byte Offset. An Offset that is not a multiple of Granularity() maps from the
  // rounded-down offset; when that makes the view longer than 32 bits can count, Exception
  // "TMemoryMappedFile: Range overflow" is raised. Other failures raise EOSError and leave no
  // view mapped.
  uint8_t* MapView(int64_t length, int64_t offset);
  void Unmap() noexcept;

  // Address of byte Offset when the Length bytes from it lie in the current view, else null.
  uint8_t* AddressOf(int64_t offset, int64_t length) const noexcept;

  uint8_t* View() const noexcept { return view_; }
  int64_t ViewOffset() const noexcept { return viewOffset_; }
  int64_t ViewEnd() const noexcept { return viewEnd_; }
  int64_t FileSize() const noexcept { return fileSize_; }
  static int64_t Granularity() noexcept;

private:
  int handle_ = -1;
  int64_t fileSize_ = 0;
  uint8_t* view_ = nullptr;  // as mapped: starts at viewOffset_
  int64_t viewOffset_ = 0;
  int64_t viewEnd_ = 0;
};

}  // namespace pixtrel
