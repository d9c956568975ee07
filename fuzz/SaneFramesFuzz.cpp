// Feeds arbitrary frames, as a scanner would send them, to the reader that turns them into an
// image. The scanner layer is a device in memory, so the library itself is never loaded.
//
// Input, all numbers little-endian:
//   u16 bytes per read (0 means 1), u16 reads before the user stops the scan (0: never stops)
//   frames, each: u8 format, u8 depth, u8 flags (1: last frame, 2: an I/O error after the data),
//                 u8 unused, i32 pixels per line, i32 lines, i32 bytes per line,
//                 u32 data length, then the data (cut short where the input ends)
// Every input must end in an image that holds exactly what the frames announced, or in an
// exception after which the scan was cancelled; never in a crash, a hang or an unbounded
// allocation.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"
#include "image/LoadLimits.h"
#include "plugins/acquire/SaneFrames.h"

using namespace pixtrel;

namespace {

// Takes fixed-size fields off the front of the input; missing bytes read as zero.
class TInput {
public:
  TInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  uint32_t Unsigned(size_t bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i, ++at_)
      if (at_ < size_) value |= static_cast<uint32_t>(data_[at_]) << (8 * i);
    return value;
  }
  std::vector<uint8_t> Bytes(uint32_t count) {
    const size_t taken = std::min<size_t>(count, size_ - std::min(at_, size_));
    std::vector<uint8_t> bytes(data_ + std::min(at_, size_), data_ + std::min(at_, size_) + taken);
    at_ += taken;
    return bytes;
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

struct TFrame {
  SANE_Parameters Parameters{};
  std::vector<uint8_t> Data;
  bool FailsAtEnd = false;
};

constexpr size_t kMaxFrames = 8;

std::vector<TFrame> ParseFrames(TInput& input) {
  std::vector<TFrame> frames;
  while (!input.AtEnd() && frames.size() < kMaxFrames) {
    TFrame frame;
    SANE_Parameters& p = frame.Parameters;
    // Any byte, as a device's C code may put there: written as a number, not as the enumeration.
    const int format = static_cast<int>(input.Unsigned(1));
    std::memcpy(&p.format, &format, sizeof format);
    p.depth = static_cast<SANE_Int>(input.Unsigned(1));
    const uint32_t flags = input.Unsigned(1);
    input.Unsigned(1);
    p.last_frame = (flags & 1) != 0 ? SANE_TRUE : SANE_FALSE;
    frame.FailsAtEnd = (flags & 2) != 0;
    p.pixels_per_line = static_cast<SANE_Int>(input.Unsigned(4));
    p.lines = static_cast<SANE_Int>(input.Unsigned(4));
    p.bytes_per_line = static_cast<SANE_Int>(input.Unsigned(4));
    frame.Data = input.Bytes(input.Unsigned(4));
    frames.push_back(std::move(frame));
  }
  return frames;
}

// A started device that sends the frames in turn, ReadSize bytes at most per read.
class TFrameDevice : public TSaneBackend {
public:
  TFrameDevice(std::vector<TFrame> frames, SANE_Int readSize) : frames_(std::move(frames)), readSize_(readSize) {}

  SANE_Status Init() override { return SANE_STATUS_GOOD; }
  void Exit() override {}
  SANE_Status GetDevices(const SANE_Device*** /*list*/) override { return SANE_STATUS_UNSUPPORTED; }
  SANE_Status Open(const char* /*name*/, SANE_Handle* /*handle*/) override { return SANE_STATUS_UNSUPPORTED; }
  void Close(SANE_Handle /*handle*/) override {}
  const SANE_Option_Descriptor* GetOptionDescriptor(SANE_Handle /*handle*/, SANE_Int /*option*/) override {
    return nullptr;
  }
  SANE_Status ControlOption(SANE_Handle /*handle*/, SANE_Int /*option*/, SANE_Action /*action*/, void* /*value*/,
                            SANE_Int* /*info*/) override {
    return SANE_STATUS_UNSUPPORTED;
  }
  SANE_Status GetParameters(SANE_Handle /*handle*/, SANE_Parameters* parameters) override {
    if (Current() == nullptr) return SANE_STATUS_INVAL;
    *parameters = Current()->Parameters;
    return SANE_STATUS_GOOD;
  }
  SANE_Status Start(SANE_Handle /*handle*/) override {
    ++frame_;
    readAt_ = 0;
    return Current() != nullptr ? SANE_STATUS_GOOD : SANE_STATUS_NO_DOCS;
  }
  SANE_Status Read(SANE_Handle /*handle*/, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) override {
    *length = 0;
    const TFrame* frame = Current();
    if (frame == nullptr || cancelled_) return SANE_STATUS_CANCELLED;
    if (readAt_ >= frame->Data.size()) return frame->FailsAtEnd ? SANE_STATUS_IO_ERROR : SANE_STATUS_EOF;
    const size_t take =
        std::min({frame->Data.size() - readAt_, static_cast<size_t>(maxLength), static_cast<size_t>(readSize_)});
    std::memcpy(data, frame->Data.data() + readAt_, take);
    readAt_ += take;
    *length = static_cast<SANE_Int>(take);
    return SANE_STATUS_GOOD;
  }
  void Cancel(SANE_Handle /*handle*/) override { cancelled_ = true; }
  std::string StatusText(SANE_Status status) override { return "status " + std::to_string(status); }

  bool Cancelled() const { return cancelled_; }
  // The frames the reader started, the first included.
  size_t FramesStarted() const { return frame_ + 1; }

private:
  const TFrame* Current() const { return frame_ < frames_.size() ? &frames_[frame_] : nullptr; }

  std::vector<TFrame> frames_;
  SANE_Int readSize_;
  size_t frame_ = 0;
  size_t readAt_ = 0;
  bool cancelled_ = false;
};

int ChannelsOf(SANE_Frame format) { return format == SANE_FRAME_RGB ? 3 : 1; }

// What a finished image must be: the size and format the first frame announced, and every
// frame read held exactly its rows.
void CheckImage(const TLinearBitmap& image, const std::vector<TFrame>& frames, size_t framesRead) {
  const SANE_Parameters& first = frames[0].Parameters;
  if (image.Width() != first.pixels_per_line) std::abort();
  if (first.lines > 0 && image.Height() != first.lines) std::abort();
  const bool grey = first.format == SANE_FRAME_GRAY;
  const TPixelFormat format = !grey               ? TPixelFormat::Bgr24
                              : first.depth == 16 ? TPixelFormat::Gray16
                                                  : TPixelFormat::Indexed8;
  if (image.PixelFormat() != format) std::abort();
  if (!grey && first.format != SANE_FRAME_RGB && framesRead != 3) std::abort();
  for (size_t i = 0; i < framesRead; ++i)
    if (frames[i].Data.size() != static_cast<size_t>(frames[i].Parameters.bytes_per_line) * image.Height())
      std::abort();
  if (ChannelsOf(first.format) * first.depth * int64_t{image.Width()} > int64_t{first.bytes_per_line} * 8) std::abort();
  // Touch every byte, so that a row left outside the buffer shows up under the sanitizers.
  uint8_t sum = 0;
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t i = 0; i < image.Width() * image.PixelSize(); ++i) sum ^= image.Row(y)[i];
  volatile uint8_t sink = sum;
  (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // Images of up to 4 megapixels, as for the file readers: every path is reachable, and what a
  // device announces beyond that is refused before it costs memory.
  SetLoadLimits({int64_t{1} << 22, kDefaultLoadLimits.MaxPixelsPerInputByte});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  TInput input(data, size);
  const SANE_Int readSize = std::max<SANE_Int>(1, static_cast<SANE_Int>(input.Unsigned(2)));
  const uint32_t stopAfter = input.Unsigned(2);
  const std::vector<TFrame> frames = ParseFrames(input);
  if (frames.empty()) return 0;
  TFrameDevice device(frames, readSize);
  uint32_t reports = 0;
  int32_t lastPercent = 0;
  const TScanProgress progress = [&](int32_t value) {
    // Percentages never go back; a scan of unknown height counts its rows instead.
    if (value > 100 || (value >= 0 && value < lastPercent)) std::abort();
    if (value >= 0) lastPercent = value;
    return stopAfter == 0 || ++reports < stopAfter;
  };
  SANE_Handle handle = &device;
  try {
    const TLinearBitmap image = ReadSaneImage(device, handle, progress);
    if (device.Cancelled()) std::abort();
    CheckImage(image, frames, device.FramesStarted());
    // A last frame of known height ends at 100%.
    if (frames[device.FramesStarted() - 1].Parameters.lines > 0 && lastPercent != 100) std::abort();
  } catch (const EAbort&) {
    if (stopAfter == 0 || !device.Cancelled()) std::abort();
  } catch (const Exception&) {
    if (!device.Cancelled()) std::abort();
  }
  return 0;
}
