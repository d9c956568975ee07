#pragma once
// A seekable stream over an operating-system file.
#include <memory>
#include <string>
#include <string_view>

#include "streams/Streams.h"

namespace pixtrel {

// Open-mode bits of TFileStream. The sharing bits are accepted for compatibility; files on this
// platform are not locked against other openers.
enum FileOpenMode : int32_t {
  OpenRead = 1,    // read access; sets CanRead
  OpenWrite = 2,   // write access; sets CanWrite
  OpenCreate = 4,  // create or truncate the file (otherwise the file must exist)
  ShareRead = 8,   // other openers may read
  ShareWrite = 16  // other openers may write
};

class TFileStream : public TSeekableStream {
public:
  // Opens FileName with the mode bits above. Raises EInOutError "Error opening ..." on failure.
  TFileStream(const std::string& fileName, int32_t mode);
  // Takes over an open file descriptor (readable and writable); it is closed with the stream.
  explicit TFileStream(int handle);
  // Creates a new, empty file with a unique name in Directory, readable and writable by the
  // owner only (mode 0600). The caller removes it with Delete() when done.
  static std::unique_ptr<TFileStream> CreateTemporary(const std::string& directory);
  ~TFileStream() override;

  int Handle() const noexcept { return handle_; }
  const std::string& FileName() const noexcept { return fileName_; }

  int32_t Write(const void* buffer, int32_t count) override;
  int32_t Read(void* buffer, int32_t count) override;
  // Flushes the operating system's file buffers to the device.
  void Flush() override;
  int32_t Position() const override;
  int32_t Size() const override;
  void Seek(int32_t position) override;
  void Truncate() override;
  // Closes the handle and deletes the file. The object stays alive, closed, for its owner to free.
  virtual void Delete();
  const char* ClassName() const noexcept override { return "TFileStream"; }

protected:
  // Takes over an open descriptor of the file FileName (readable and writable).
  TFileStream(int handle, std::string fileName);
  // Closes the descriptor early; later operations fail as on any closed file.
  void CloseHandle() noexcept;

private:
  // The error of one direction (RaiseStreamWriteError or RaiseStreamReadError), given the
  // system's text.
  using TRaise = void (*)(std::string_view);
  void CheckRoomFor(int64_t count, TRaise raise) const;
  // Repeats a system read or write until count bytes moved or it moves none; advances the
  // position by what moved and calls raise with the system text on failure.
  template <class Transfer>
  int32_t MoveBytes(int32_t count, TRaise raise, Transfer transfer);

  int handle_ = -1;
  std::string fileName_;
  int64_t position_ = 0;  // kept here so that reads and writes need no extra system call
};

}  // namespace pixtrel
