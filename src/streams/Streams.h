#pragma once
// The program's own byte streams: the abstract root, the filter branch (streams that transform
// the bytes of another stream) and the seekable branch (streams with a position and a size).
//
// Sizes and positions are signed 32-bit in the interface: no stream of the family holds more
// than 2 GiB - 1 bytes, and stored formats keep such values in 32 bits. The concrete streams
// track positions in 64 bits and raise EInOutError rather than wrap past that limit.
//
// Writing filters keep data in memory until Finish(): Finish() pushes the trailing data (buffer
// contents, final blocks, checksums) into the inner stream and raises on failure. Destructors only
// release memory; a chain that was written must be finished (FinishStreamChain/FreeStreamChain in
// StreamUtils.h) or its pending bytes are lost.
#include <cstdint>

namespace pixtrel {

class TBaseStream {
public:
  TBaseStream() = default;
  TBaseStream(const TBaseStream&) = delete;
  TBaseStream& operator=(const TBaseStream&) = delete;
  virtual ~TBaseStream() = default;

  bool CanRead() const noexcept { return canRead_; }
  bool CanWrite() const noexcept { return canWrite_; }
  // While true, a read or write that moves fewer bytes than asked is an error (the streams
  // say which of them check it). True after construction.
  bool ExactTransfer() const noexcept { return exactTransfer_; }

  virtual void SetExactTransfer(bool value);
  // Return the number of bytes moved. Count must not be negative.
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  // True when Available() is 0.
  virtual bool EndOfStream();
  // Bytes that can still be read.
  virtual int32_t Available() = 0;
  // Pushes data held by this stream onward; does nothing in the root.
  virtual void Flush();
  // Reads Source to its end in 4096-byte blocks and writes every block here. Source's
  // ExactTransfer is off meanwhile and restored afterwards; a 0-byte read ends the copy.
  virtual void CopyFrom(TBaseStream& source);
  // Writes trailing data into the inner stream and raises on failure. Called once, when writing
  // is done; the chain helpers call it outermost first. The root does nothing.
  virtual void Finish();
  // The class's own name, used in messages such as "Error reading from stream - TMemStream".
  virtual const char* ClassName() const noexcept { return "TBaseStream"; }

  // Reads up to MaxCount bytes in blocks of at most 4096 and writes each block to Dest (or drops
  // it when Dest is null). Stops early at the end of this stream or on a 0-byte read. Returns the
  // number of bytes read.
  int64_t CopyTo(TBaseStream* dest, int64_t maxCount);

protected:
  void SetCanRead(bool value) noexcept { canRead_ = value; }
  void SetCanWrite(bool value) noexcept { canWrite_ = value; }

private:
  bool canWrite_ = false;
  bool canRead_ = false;
  bool exactTransfer_ = true;
};

// A stream that transforms the bytes of Next, which it reads from and writes to but does not own.
// CanRead and CanWrite start false; every subclass sets them in its constructor.
// Contract for subclasses: use Next only through Read, Write and Available; Flush pushes what the
// filter holds into Next without flushing Next; Finish (default: Flush) writes trailing data.
class TFilterStream : public TBaseStream {
public:
  explicit TFilterStream(TBaseStream& next) : next_(next) {}

  TBaseStream& Next() const noexcept { return next_; }

  // Sets its own flag and the same value on Next.
  void SetExactTransfer(bool value) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Available() override;
  void Finish() override;

private:
  TBaseStream& next_;
};

// A stream with an absolute position and a size.
class TSeekableStream : public TBaseStream {
public:
  virtual int32_t Position() const = 0;
  virtual int32_t Size() const = 0;
  // Absolute position from the start.
  virtual void Seek(int32_t position) = 0;
  // The stream ends at the current position.
  virtual void Truncate() = 0;
  // Size() - Position().
  int32_t Available() override;
};

// Switches a stream's ExactTransfer off for the guard's lifetime and back on if it was on, so a
// reader can look at short reads itself. Restoring only sets flags down the chain: it cannot fail.
class TExactTransferOff {
public:
  explicit TExactTransferOff(TBaseStream& stream) : stream_(stream), was_(stream.ExactTransfer()) {
    if (was_) stream_.SetExactTransfer(false);
  }
  ~TExactTransferOff() {
    if (was_) stream_.SetExactTransfer(true);
  }
  TExactTransferOff(const TExactTransferOff&) = delete;
  TExactTransferOff& operator=(const TExactTransferOff&) = delete;

private:
  TBaseStream& stream_;
  bool was_;
};

// Largest size or position of any stream: 2 GiB - 1.
inline constexpr int64_t kMaxStreamSize = INT32_MAX;

}  // namespace pixtrel
