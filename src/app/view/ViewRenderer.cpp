#include "app/view/ViewRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "app/view/LinearLightTable.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

constexpr int32_t kChannels = 3;
constexpr int32_t kMaxReduction = -kMinZoom;

// Exact division with halves to even by a divisor fixed for the whole render (k x k), through
// a multiplication: floor(a / n) = (a x ceil(2^40 / n)) >> 40 for every a below 2^24 and n up
// to 256, which covers the block sums of both averaging modes.
class TBlockDivider {
public:
  explicit TBlockDivider(uint32_t divisor)
      : divisor_(divisor), multiplier_(((uint64_t{1} << 40) + divisor - 1) / divisor) {}

  uint32_t RoundedQuotient(uint32_t sum) const {
    const auto quotient = static_cast<uint32_t>((uint64_t{sum} * multiplier_) >> 40);
    const uint32_t twiceRemainder = 2 * (sum - quotient * divisor_);
    if (twiceRemainder > divisor_ || (twiceRemainder == divisor_ && (quotient & 1) != 0)) return quotient + 1;
    return quotient;
  }

private:
  uint32_t divisor_;
  uint64_t multiplier_;
};

// Sums[i] += Bytes[i]. Written with vectors of 16 bytes: the build's optimisation level does not
// vectorise loops by itself, and this loop is most of the work of an averaged reduction.
void AddBytes(uint16_t* sums, const uint8_t* bytes, size_t count) {
  using TByteVector = uint8_t __attribute__((vector_size(16)));
  using TWordVector = uint16_t __attribute__((vector_size(32)));
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    TByteVector part;
    TWordVector total;
    std::memcpy(&part, bytes + i, sizeof(part));
    std::memcpy(&total, sums + i, sizeof(total));
    total += __builtin_convertvector(part, TWordVector);
    std::memcpy(sums + i, &total, sizeof(total));
  }
  for (; i < count; ++i) sums[i] = static_cast<uint16_t>(sums[i] + bytes[i]);
}

void FillPattern(uint8_t* out, int32_t viewX, int32_t viewY, int32_t count) {
  std::memset(out, 0, static_cast<size_t>(count) * kChannels);
  if ((viewY & 1) == 0) return;
  for (int32_t i = (viewX & 1) == 0 ? 1 : 0; i < count; i += 2) out[i * kChannels] = kPatternBlue;
}

// Renders single view rows; rows are independent, so any number of threads may share one.
class TViewRowRenderer {
public:
  TViewRowRenderer(const TLinearBitmap& image, const TViewGeometry& view, const TRenderSettings& settings,
                   TLinearBitmap& backBuffer)
      : image_(image),
        view_(view),
        settings_(settings),
        backBuffer_(backBuffer),
        drawable_(image.HasImage() &&
                  (image.PixelFormat() == TPixelFormat::Indexed8 || image.PixelFormat() == TPixelFormat::Bgr24)),
        divider_(static_cast<uint32_t>(view.Reduction() * view.Reduction())) {}

  struct TScratch {
    // Indexed8 rows turned into Bgr24, one buffer per row of a block.
    std::array<std::vector<uint8_t>, kMaxReduction> expanded;
    std::vector<uint16_t> sums;  // byte sums of the rows of one block row (at most 16 x 255)
  };

  void RenderRow(int32_t row, TScratch& scratch) const {
    uint8_t* out = backBuffer_.RowAddress(row);
    const int32_t viewY = row + view_.ScrollY();
    const int32_t columns = ImageColumns(viewY);
    if (columns > 0) {
      if (view_.Zoom() >= 1)
        RenderMagnified(out, viewY, columns, scratch);
      else if (settings_.fastZoom)
        RenderSampled(out, viewY, columns, scratch);
      else
        RenderAveraged(out, viewY, columns, scratch);
    }
    FillPattern(out + static_cast<ptrdiff_t>(columns) * kChannels, view_.ScrollX() + columns, viewY,
                view_.ClientWidth() - columns);
  }

private:
  // Bgr24 bytes of Count image pixels from (X, Y): the row itself, or its palette colours
  // (expanded into buffer Slot of the scratch space).
  const uint8_t* SourcePixels(int32_t x, int32_t y, int32_t count, TScratch& scratch, int32_t slot = 0) const {
    const uint8_t* row = image_.RowAddress(y);
    if (image_.PixelFormat() == TPixelFormat::Bgr24) return row + static_cast<ptrdiff_t>(x) * kChannels;
    std::vector<uint8_t>& expanded = scratch.expanded[static_cast<size_t>(slot)];
    expanded.resize(static_cast<size_t>(count) * kChannels);
    const TPaletteEntry* palette = image_.Palette();
    uint8_t* out = expanded.data();
    for (int32_t i = 0; i < count; ++i, out += kChannels) {
      const TPaletteEntry& entry = palette[row[x + i]];
      out[0] = entry.Blue;
      out[1] = entry.Green;
      out[2] = entry.Red;
    }
    return expanded.data();
  }

  // View columns of this render that show image pixels (the rest is pattern).
  int32_t ImageColumns(int32_t viewY) const {
    if (!drawable_ || viewY > view_.DisplayBottom()) return 0;
    return std::clamp(view_.DisplayRight() + 1 - view_.ScrollX(), 0, view_.ClientWidth());
  }

  void RenderMagnified(uint8_t* out, int32_t viewY, int32_t columns, TScratch& scratch) const {
    const int32_t zoom = view_.Zoom();
    const int32_t firstView = view_.ScrollX();
    const int32_t firstPixel = firstView / zoom;
    const int32_t pixelCount = (firstView + columns - 1) / zoom - firstPixel + 1;
    const uint8_t* source = SourcePixels(firstPixel, viewY / zoom, pixelCount, scratch);
    if (zoom == 1) {
      std::memcpy(out, source, static_cast<size_t>(columns) * kChannels);
      return;
    }
    for (int32_t i = 0; i < columns; ++i, out += kChannels) {
      const uint8_t* pixel = source + static_cast<ptrdiff_t>((firstView + i) / zoom - firstPixel) * kChannels;
      out[0] = pixel[0];
      out[1] = pixel[1];
      out[2] = pixel[2];
    }
  }

  void RenderSampled(uint8_t* out, int32_t viewY, int32_t columns, TScratch& scratch) const {
    const int32_t k = view_.Reduction();
    const int32_t firstPixel = view_.ScrollX() * k;
    const int32_t y = viewY * k;
    if (image_.PixelFormat() == TPixelFormat::Indexed8) {
      const uint8_t* row = image_.RowAddress(y);
      for (int32_t i = 0; i < columns; ++i, out += kChannels) {
        const TPaletteEntry& entry = image_.Palette()[row[firstPixel + i * k]];
        out[0] = entry.Blue;
        out[1] = entry.Green;
        out[2] = entry.Red;
      }
      return;
    }
    const uint8_t* source = SourcePixels(firstPixel, y, 1, scratch);
    const ptrdiff_t step = static_cast<ptrdiff_t>(k) * kChannels;
    for (int32_t i = 0; i < columns; ++i, out += kChannels, source += step) {
      out[0] = source[0];
      out[1] = source[1];
      out[2] = source[2];
    }
  }

  // The k x k block averages of one view row: the k source rows are gathered (palette images
  // expanded), then averaged plainly or in linear light.
  void RenderAveraged(uint8_t* out, int32_t viewY, int32_t columns, TScratch& scratch) const {
    const int32_t k = view_.Reduction();
    const int32_t firstPixel = view_.ScrollX() * k;
    std::array<const uint8_t*, kMaxReduction> rows{};
    for (int32_t r = 0; r < k; ++r) rows[r] = SourcePixels(firstPixel, viewY * k + r, columns * k, scratch, r);
    if (settings_.linearLight != nullptr)
      AverageLinearLight(out, columns, rows, *settings_.linearLight);
    else
      AveragePlain(out, columns, rows, scratch);
  }

  // Sums the bytes of the k rows first (contiguous 16-bit adds, which vectorise), then the k
  // pixels of each block.
  void AveragePlain(uint8_t* out, int32_t columns, const std::array<const uint8_t*, kMaxReduction>& rows,
                    TScratch& scratch) const {
    const int32_t k = view_.Reduction();
    const size_t byteCount = static_cast<size_t>(columns) * k * kChannels;
    scratch.sums.assign(byteCount, 0);
    uint16_t* sums = scratch.sums.data();
    for (int32_t r = 0; r < k; ++r) AddBytes(sums, rows[r], byteCount);
    for (int32_t i = 0; i < columns; ++i, out += kChannels) {
      const uint16_t* block = sums + static_cast<ptrdiff_t>(i) * k * kChannels;
      uint32_t blue = 0, green = 0, red = 0;
      for (int32_t j = 0; j < k; ++j, block += kChannels) {
        blue += block[0];
        green += block[1];
        red += block[2];
      }
      out[0] = static_cast<uint8_t>(divider_.RoundedQuotient(blue));
      out[1] = static_cast<uint8_t>(divider_.RoundedQuotient(green));
      out[2] = static_cast<uint8_t>(divider_.RoundedQuotient(red));
    }
  }

  // Block by block, every sample through the table into linear light; the sums stay in
  // registers.
  void AverageLinearLight(uint8_t* out, int32_t columns, const std::array<const uint8_t*, kMaxReduction>& rows,
                          const TLinearLightTable& table) const {
    const int32_t k = view_.Reduction();
    const ptrdiff_t blockBytes = static_cast<ptrdiff_t>(k) * kChannels;
    for (int32_t i = 0; i < columns; ++i, out += kChannels) {
      uint32_t blue = 0, green = 0, red = 0;
      for (int32_t r = 0; r < k; ++r) {
        const uint8_t* pixel = rows[r] + i * blockBytes;
        for (int32_t j = 0; j < k; ++j, pixel += kChannels) {
          blue += table.ToLinear(pixel[0]);
          green += table.ToLinear(pixel[1]);
          red += table.ToLinear(pixel[2]);
        }
      }
      out[0] = table.FromLinear(divider_.RoundedQuotient(blue));
      out[1] = table.FromLinear(divider_.RoundedQuotient(green));
      out[2] = table.FromLinear(divider_.RoundedQuotient(red));
    }
  }

  const TLinearBitmap& image_;
  const TViewGeometry& view_;
  const TRenderSettings& settings_;
  TLinearBitmap& backBuffer_;
  bool drawable_;
  TBlockDivider divider_;
};

// At least this many view rows go to one thread: splitting a tiny view costs more than it saves.
constexpr int32_t kMinRowsPerBlock = 16;

}  // namespace

void PrepareBackBuffer(TLinearBitmap& backBuffer, const TViewGeometry& view) {
  const int32_t width = view.ClientWidth();
  const int32_t alignedStride = (width * kChannels + 3) & ~3;
  if (backBuffer.Width() != width || backBuffer.Height() != view.ClientHeight() ||
      backBuffer.PixelFormat() != TPixelFormat::Bgr24 || backBuffer.BytesPerLine() != alignedStride)
    backBuffer.Release();
  backBuffer.Allocate(width, view.ClientHeight(), TPixelFormat::Bgr24, alignedStride);
}

void RenderView(const TLinearBitmap& image, const TViewGeometry& view, const TRenderSettings& settings,
                TLinearBitmap& backBuffer) {
  PrepareBackBuffer(backBuffer, view);
  const TViewRowRenderer renderer(image, view, settings, backBuffer);
  // Threads take chunks of rows in turn, so one slowed down by other work renders fewer.
  ParallelFor(
      0, view.ClientHeight() - 1,
      [&renderer](int32_t row) {
        TViewRowRenderer::TScratch scratch;
        renderer.RenderRow(row, scratch);
      },
      kMinRowsPerBlock);
}

}  // namespace pixtrel
