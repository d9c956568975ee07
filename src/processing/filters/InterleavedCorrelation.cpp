#include "processing/filters/InterleavedCorrelation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/RowProgress.h"
#include "processing/filters/CorrelationRows.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

struct TElement {
  int32_t kx;
  int32_t ky;
  int32_t coefficient;
};

// One tap of the row kernel: an element, or two elements mirrored through the kernel's centre
// with the same coefficient (every blur is made of those), added before the multiply.
struct TElementTap {
  TElement first;
  TElement second;
  bool paired;
};

// A kernel laid over images of one size: its taps, the interior columns whose window lies
// inside the row, and where border columns read under the mirror.
class TInterleavedKernel {
public:
  TInterleavedKernel(const TIntegerKernel& kernel, int32_t width, int32_t height, int32_t pixelSize, int32_t offset,
                     double scale)
      : kernel_(kernel),
        width_(width),
        height_(height),
        pixelSize_(pixelSize),
        interiorFirst_(std::max(0, kernel.OriginX)),
        interiorLast_(std::min(width - 1, width - kernel.Width + kernel.OriginX)),
        rounding_(MakeSumRounding(scale, offset, KernelSumBound(kernel))) {
    const int32_t count = kernel.Width * kernel.Height;
    for (int32_t e = 0; e < count; ++e) {
      const int32_t k = kernel.Coefficients[e];
      if (k == 0) continue;
      const TElement element{e % kernel.Width, e / kernel.Width, k};
      elements_.push_back(element);
      const int32_t mirror = count - 1 - e;
      const bool paired = mirror != e && kernel.Coefficients[mirror] == k;
      if (paired && mirror < e) continue;  // taken with its mirror
      taps_.push_back({element, {mirror % kernel.Width, mirror / kernel.Width, k}, paired});
    }
    mirroredColumns_.resize(static_cast<size_t>(width) + kernel.Width - 1);
    for (size_t i = 0; i < mirroredColumns_.size(); ++i)
      mirroredColumns_[i] = MirrorCoordinate(static_cast<int64_t>(i) - kernel.OriginX, width);
  }

  int32_t Height() const { return kernel_.Height; }

  // Output row Y into Out; RowOf(r) gives input row r (0 <= r < the image height).
  template <typename TRowOf>
  void Row(TRowOf&& rowOf, int32_t y, uint8_t* out) const {
    std::vector<const uint8_t*> rows(kernel_.Height);
    for (int32_t ky = 0; ky < kernel_.Height; ++ky)
      rows[ky] = rowOf(MirrorCoordinate(static_cast<int64_t>(y) + ky - kernel_.OriginY, height_));
    if (interiorFirst_ <= interiorLast_) {
      // Pointers start at the interior's first output, so that none points before its row.
      auto sample = [&](const TElement& e) {
        return rows[e.ky] + static_cast<ptrdiff_t>(interiorFirst_ + e.kx - kernel_.OriginX) * pixelSize_;
      };
      std::vector<TRowTap> taps;
      taps.reserve(taps_.size());
      for (const TElementTap& tap : taps_)
        taps.push_back({sample(tap.first), tap.paired ? sample(tap.second) : nullptr, tap.first.coefficient});
      CorrelateSpan(taps, 0, (interiorLast_ - interiorFirst_ + 1) * pixelSize_, rounding_,
                    out + static_cast<ptrdiff_t>(interiorFirst_) * pixelSize_);
    }
    for (int32_t x = 0; x < std::min(width_, interiorFirst_); ++x) BorderPixel(rows, x, out);
    for (int32_t x = std::max(interiorLast_ + 1, interiorFirst_); x < width_; ++x) BorderPixel(rows, x, out);
  }

private:
  void BorderPixel(const std::vector<const uint8_t*>& rows, int32_t x, uint8_t* out) const {
    for (int32_t c = 0; c < pixelSize_; ++c) {
      int32_t sum = 0;
      for (const TElement& e : elements_)
        sum += e.coefficient * rows[e.ky][static_cast<ptrdiff_t>(mirroredColumns_[x + e.kx]) * pixelSize_ + c];
      out[static_cast<ptrdiff_t>(x) * pixelSize_ + c] = RoundSum(sum, rounding_);
    }
  }

  const TIntegerKernel& kernel_;
  int32_t width_;
  int32_t height_;
  int32_t pixelSize_;
  int32_t interiorFirst_;
  int32_t interiorLast_;
  TSumRounding rounding_;
  std::vector<TElement> elements_;
  std::vector<TElementTap> taps_;
  std::vector<int32_t> mirroredColumns_;
};

}  // namespace

double KernelSumBound(const TIntegerKernel& kernel) {
  double bound = 0;
  for (const int32_t k : kernel.Coefficients) bound += std::fabs(static_cast<double>(k)) * 255.0;
  return bound;
}

bool InterleavedCorrelationFits(const TIntegerKernel& kernel, double scale) {
  const double bound = KernelSumBound(kernel);
  if (bound > static_cast<double>(std::numeric_limits<int32_t>::max()) || !(std::fabs(scale) * bound < 0x1p51))
    return false;
  return std::all_of(kernel.Coefficients.begin(), kernel.Coefficients.end(), [](int32_t k) {
    return k >= std::numeric_limits<int16_t>::min() && k <= std::numeric_limits<int16_t>::max();
  });
}

void CorrelateInterleaved(const TLinearBitmap& source, TLinearBitmap& result, const TIntegerKernel& kernel,
                          int32_t offset, double scale) {
  AllocateLike(source, result, source.Width(), source.Height());
  const TInterleavedKernel laid(kernel, source.Width(), source.Height(), source.PixelSize(), offset, scale);
  auto rowOf = [&](int32_t r) { return source.Row(r); };
  TRowProgress progress(source.Height());
  ParallelFor(
      0, source.Height() - 1,
      [&](int32_t y) {
        laid.Row(rowOf, y, result.Row(y));
        progress.StepDone();
      },
      4);
}

void CorrelateSeparable(const TLinearBitmap& source, TLinearBitmap& result, const TIntegerKernel& rowKernel,
                        const TIntegerKernel& columnKernel, int32_t offset, double scale) {
  AllocateLike(source, result, source.Width(), source.Height());
  const int32_t width = source.Width(), height = source.Height(), pixelSize = source.PixelSize();
  const TInterleavedKernel rowPass(rowKernel, width, height, pixelSize, offset, scale);
  const TInterleavedKernel columnPass(columnKernel, width, height, pixelSize, offset, scale);
  const size_t rowBytes = static_cast<size_t>(width) * pixelSize;
  // The rows one output row of the column pass reads span at most its kernel's height (the
  // mirror folds the window back into the image), so a ring of that many rows, slot r mod
  // size, holds all of them at once.
  const int32_t ringRows = columnPass.Height();
  // Every band recomputes the rows of the row pass its window reaches beyond the band: bands of
  // several kernel heights keep that small, and a few bands per thread keep the threads busy.
  const int32_t threads = WorkerThreadCount(1, 16);
  const int32_t bandRows = std::max({4 * ringRows, 16, height / std::max(1, 4 * threads)});
  const int32_t bands = (height + bandRows - 1) / bandRows;
  TRowProgress progress(height);
  ParallelFor(0, bands - 1, [&](int32_t band) {
    std::vector<uint8_t> ring(rowBytes * ringRows);
    std::vector<int32_t> held(ringRows, -1);
    auto rowPassRow = [&](int32_t r) {
      uint8_t* slot = ring.data() + rowBytes * static_cast<size_t>(r % ringRows);
      if (held[r % ringRows] != r) {
        rowPass.Row([&](int32_t sourceRow) { return source.Row(sourceRow); }, r, slot);
        held[r % ringRows] = r;
      }
      return static_cast<const uint8_t*>(slot);
    };
    const int32_t last = std::min(height, (band + 1) * bandRows) - 1;
    for (int32_t y = band * bandRows; y <= last; ++y) {
      columnPass.Row(rowPassRow, y, result.Row(y));
      progress.StepDone();
    }
  });
}

}  // namespace pixtrel
