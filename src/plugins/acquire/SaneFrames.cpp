#include "plugins/acquire/SaneFrames.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "image/LoadLimits.h"

namespace pixtrel {

namespace {

// Rows beyond what a row needs are padding some devices send; more than this is not believable.
constexpr int64_t kMaxRowPadding = 65536;
// How much is asked of the device per read.
constexpr SANE_Int kReadChunk = 64 * 1024;
// Memory taken for the result before its rows arrive: enough for a page at usual resolutions,
// little next to what a device may claim to send.
constexpr int64_t kMaxReservedBytes = 64 << 20;

int ChannelsOf(SANE_Frame frame) { return frame == SANE_FRAME_RGB ? 3 : 1; }
bool IsSinglePlane(SANE_Frame frame) {
  return frame == SANE_FRAME_RED || frame == SANE_FRAME_GREEN || frame == SANE_FRAME_BLUE;
}

// Byte of a Bgr24 pixel that a single-plane frame fills.
int PlaneOffset(SANE_Frame frame) { return frame == SANE_FRAME_RED ? 2 : frame == SANE_FRAME_GREEN ? 1 : 0; }

// One frame's layout, checked.
struct TFrameLayout {
  SANE_Frame Format;
  int Depth;
  int64_t Width;
  int64_t RowBytes;  // as the device sends them, padding included
  int64_t Lines;     // -1: unknown until the frame ends
};

// The frame type as the device wrote it. The device's side is C, where the field may hold any
// int (a frame type of a later version, or garbage); here it is read as a number, since an
// enumeration holding a value outside its own is undefined.
int FrameTypeOf(const SANE_Parameters& p) {
  static_assert(sizeof p.format == sizeof(int));
  int type = 0;
  std::memcpy(&type, &p.format, sizeof type);
  return type;
}

TFrameLayout CheckedLayout(const SANE_Parameters& p) {
  const int type = FrameTypeOf(p);
  if (type < SANE_FRAME_GRAY || type > SANE_FRAME_BLUE) throw ELinearBitmap("Unsupported pixel format");
  const auto format = static_cast<SANE_Frame>(type);
  const bool grey = format == SANE_FRAME_GRAY;
  const bool depthFits = grey ? (p.depth == 1 || p.depth == 8 || p.depth == 16) : (p.depth == 8 || p.depth == 16);
  if (!depthFits) throw ELinearBitmap("Unsupported pixel format");
  if (p.pixels_per_line <= 0 || p.lines == 0 || p.lines < -1) throw ELinearBitmap("Invalid bitmap size");
  const TFrameLayout layout{format, p.depth, p.pixels_per_line, p.bytes_per_line, p.lines};
  // One row is allocated before any data arrives, also when the height is not known.
  CheckPixelLimit(layout.Width);
  const int64_t needed = (layout.Width * ChannelsOf(format) * p.depth + 7) / 8;
  if (layout.RowBytes < needed || layout.RowBytes > needed + kMaxRowPadding)
    throw Exception(FormatText("The scanner reported an invalid line length (%s bytes for %s pixels)",
                               {IntToStr(layout.RowBytes), IntToStr(layout.Width)}));
  if (layout.Lines > 0) CheckPixelLimit(layout.Width * layout.Lines);
  return layout;
}

TPixelFormat ResultFormat(const TFrameLayout& layout) {
  if (layout.Format != SANE_FRAME_GRAY) return TPixelFormat::Bgr24;
  return layout.Depth == 16 ? TPixelFormat::Gray16 : TPixelFormat::Indexed8;
}

uint16_t Sample16(const uint8_t* at) {
  uint16_t value;  // the device's samples are in the machine's byte order
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Converts one device row into one row of the result.
void ConvertRow(const TFrameLayout& layout, const uint8_t* in, uint8_t* out) {
  const int64_t width = layout.Width;
  if (layout.Format == SANE_FRAME_GRAY) {
    if (layout.Depth == 1) {
      for (int64_t x = 0; x < width; ++x) out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;
    } else if (layout.Depth == 8) {
      std::memcpy(out, in, static_cast<size_t>(width));
    } else {
      for (int64_t x = 0; x < width; ++x) {
        const uint16_t v = Sample16(in + 2 * x);
        out[2 * x] = static_cast<uint8_t>(v);
        out[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      }
    }
    return;
  }
  const int bytesPerSample = layout.Depth / 8;
  const auto sample = [&](int64_t index) -> uint8_t {
    return bytesPerSample == 1 ? in[index] : static_cast<uint8_t>(Sample16(in + 2 * index) >> 8);
  };
  if (layout.Format == SANE_FRAME_RGB) {
    for (int64_t x = 0; x < width; ++x) {
      out[3 * x] = sample(3 * x + 2);
      out[3 * x + 1] = sample(3 * x + 1);
      out[3 * x + 2] = sample(3 * x);
    }
  } else {
    const int offset = PlaneOffset(layout.Format);
    for (int64_t x = 0; x < width; ++x) out[3 * x + offset] = sample(x);
  }
}

// The result's rows, grown as frames arrive.
class TImageRows {
public:
  void Begin(const TFrameLayout& layout) {
    if (rowBytes_ == 0) {
      format_ = ResultFormat(layout);
      width_ = layout.Width;
      rowBytes_ = width_ * PixelSizeOf(format_);
      // The declared height is only a claim: the rest grows with the data that really comes.
      if (layout.Lines > 0) pixels_.reserve(static_cast<size_t>(std::min(rowBytes_ * layout.Lines, kMaxReservedBytes)));
    } else if (layout.Width != width_ || !IsSinglePlane(layout.Format)) {
      throw Exception("The scanner changed the image size between colour frames");
    }
  }

  // The row y of the result; a first frame adds it.
  uint8_t* Row(int64_t y, bool firstFrame) {
    if (firstFrame) {
      CheckPixelLimit(width_ * (y + 1));
      if (rowBytes_ * (y + 1) > kMaxBitmapBytes) RaiseOutOfMemory();
      pixels_.resize(static_cast<size_t>(rowBytes_ * (y + 1)), 0);
    } else if (y >= Rows()) {
      throw Exception("The scanner changed the image size between colour frames");
    }
    return pixels_.data() + rowBytes_ * y;
  }

  int64_t Rows() const { return rowBytes_ == 0 ? 0 : static_cast<int64_t>(pixels_.size()) / rowBytes_; }

  TLinearBitmap Finish() const {
    if (Rows() == 0) throw Exception("The scanner sent no image data");
    TLinearBitmap bitmap(static_cast<int32_t>(width_), static_cast<int32_t>(Rows()), format_);
    for (int64_t y = 0; y < Rows(); ++y)
      std::memcpy(bitmap.RowAddress(static_cast<int32_t>(y)), pixels_.data() + rowBytes_ * y,
                  static_cast<size_t>(rowBytes_));
    return bitmap;
  }

private:
  TPixelFormat format_ = TPixelFormat::NoFormat;
  int64_t width_ = 0;
  int64_t rowBytes_ = 0;
  std::vector<uint8_t> pixels_;
};

// Tells the caller how far the scan has come after each read, and stops it when asked to.
class TScanMeter {
public:
  explicit TScanMeter(const TScanProgress& progress) : progress_(progress) {}

  // Frame (counted from 0) begins; a colour scan sent as single planes has three.
  void BeginFrame(const TFrameLayout& layout, int frame) {
    frame_ = frame;
    frames_ = IsSinglePlane(layout.Format) ? 3 : 1;
    frameBytes_ = layout.Lines > 0 ? layout.RowBytes * layout.Lines : 0;
    bytes_ = 0;
  }

  // After each read: bytes more of the frame have arrived, rows of it are complete. Raises
  // EAbort when the caller stops the scan.
  void Read(int64_t bytes, int64_t rows) {
    bytes_ += bytes;
    if (progress_ && !progress_(Progress(rows))) throw EAbort();
  }

private:
  int32_t Progress(int64_t rows) const {
    if (frameBytes_ == 0) return -static_cast<int32_t>(std::clamp<int64_t>(rows, 1, INT32_MAX));
    const int64_t framePercent = std::min(bytes_, frameBytes_) * 100 / frameBytes_;
    return static_cast<int32_t>(std::min<int64_t>((frame_ * 100 + framePercent) / frames_, 100));
  }

  const TScanProgress& progress_;
  int64_t frame_ = 0;
  int64_t frames_ = 1;
  int64_t frameBytes_ = 0;  // 0: the height is not known
  int64_t bytes_ = 0;
};

[[noreturn]] void RaiseDeviceFailure(TSaneBackend& sane, SANE_Status status) {
  throw Exception(FormatText("The scanner reported an error: %s", {sane.StatusText(status)}));
}

// Reads one frame to its end into rows; returns the number of rows it held.
int64_t ReadFrame(TSaneBackend& sane, SANE_Handle handle, const TFrameLayout& layout, TImageRows& rows, bool firstFrame,
                  TScanMeter& meter) {
  std::vector<uint8_t> chunk(kReadChunk);
  std::vector<uint8_t> row(static_cast<size_t>(layout.RowBytes));
  size_t filled = 0;
  int64_t y = 0;
  for (;;) {
    SANE_Int length = 0;
    const SANE_Status status = sane.Read(handle, chunk.data(), kReadChunk, &length);
    if (status == SANE_STATUS_EOF) break;
    if (status != SANE_STATUS_GOOD) RaiseDeviceFailure(sane, status);
    if (length < 0 || length > kReadChunk) throw Exception("The scanner returned an invalid amount of data");
    for (SANE_Int at = 0; at < length;) {
      const size_t take = std::min(row.size() - filled, static_cast<size_t>(length - at));
      std::memcpy(row.data() + filled, chunk.data() + at, take);
      filled += take;
      at += static_cast<SANE_Int>(take);
      if (filled < row.size()) continue;
      if (layout.Lines > 0 && y >= layout.Lines) throw Exception("The scanner sent more data than it announced");
      ConvertRow(layout, row.data(), rows.Row(y, firstFrame));
      ++y;
      filled = 0;
    }
    meter.Read(length, y);
  }
  if (filled != 0 || (layout.Lines > 0 && y != layout.Lines))
    throw Exception("The scan ended before the image was complete");
  return y;
}

TLinearBitmap ReadFrames(TSaneBackend& sane, SANE_Handle handle, const TScanProgress& progress) {
  TImageRows rows;
  TScanMeter meter(progress);
  int planesSeen = 0;  // bits: 1 red, 2 green, 4 blue
  for (int frame = 0;; ++frame) {
    if (frame > 0) {
      const SANE_Status started = sane.Start(handle);
      if (started != SANE_STATUS_GOOD) RaiseDeviceFailure(sane, started);
    }
    SANE_Parameters parameters{};
    const SANE_Status status = sane.GetParameters(handle, &parameters);
    if (status != SANE_STATUS_GOOD) RaiseDeviceFailure(sane, status);
    const TFrameLayout layout = CheckedLayout(parameters);
    if (frame > 0 && !IsSinglePlane(layout.Format)) throw Exception("The scanner sent an unexpected frame");
    rows.Begin(layout);
    meter.BeginFrame(layout, frame);
    const int64_t lines = ReadFrame(sane, handle, layout, rows, frame == 0, meter);
    if (frame > 0 && lines != rows.Rows()) throw Exception("The scanner changed the image size between colour frames");
    if (IsSinglePlane(layout.Format)) {
      const int plane = 1 << (2 - PlaneOffset(layout.Format));
      if (planesSeen & plane) throw Exception("The scanner sent an unexpected frame");
      planesSeen |= plane;
    }
    if (parameters.last_frame) break;
    if (!IsSinglePlane(layout.Format) || planesSeen == 7) throw Exception("The scanner sent an unexpected frame");
  }
  if (planesSeen != 0 && planesSeen != 7) throw Exception("The scanner ended a colour scan before its last frame");
  return rows.Finish();
}

}  // namespace

TLinearBitmap ReadSaneImage(TSaneBackend& sane, SANE_Handle handle, const TScanProgress& progress) {
  try {
    return ReadFrames(sane, handle, progress);
  } catch (...) {
    sane.Cancel(handle);
    throw;
  }
}

}  // namespace pixtrel
