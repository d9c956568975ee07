/*
 * Transforms every column of a complex map in contiguous blocks of columns, one block per thread,
 * with the calling thread taking block 0. A block copies up to kColumnLanes neighbouring columns
 * into a buffer at bit-reversed row positions, runs the shared TFFTPlan over them as lanes and
 * writes them back. Blocks therefore touch disjoint columns and only read the plan. A failure in
 * any block is rethrown once all threads have finished.
 */
#include "maps/FourierColumns.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "base/multicore/SimpleThread.h"
#include "image/ProgressUpdate.h"
#include "maps/ComplexMap.h"
#include "maps/Fourier.h"

namespace pixtrel {

namespace {

std::atomic<fourier_detail::TColumnBlockHook> columnBlockHook{nullptr};

// Neighbouring columns transformed side by side: 8 complex values are two cache lines.
constexpr int32_t kColumnLanes = 8;

struct TColumnBlock {
  TComplexMap* map;
  const TFFTPlan* plan;
  int32_t firstColumn;
  int32_t lastColumn;  // exclusive
  int32_t index;
};

void TransformColumnBlock(const TColumnBlock& block) {
  if (auto hook = columnBlockHook.load()) hook(block.index);
  TComplexMap& map = *block.map;
  const int32_t height = map.Height();
  std::vector<TComplex> buffer(static_cast<size_t>(height) * kColumnLanes);
  const int32_t columns = block.lastColumn - block.firstColumn;
  for (int32_t first = block.firstColumn; first < block.lastColumn; first += kColumnLanes) {
    // The last group of a block can be narrower: 20 columns give groups of 8, 8 and 4.
    const int32_t lanes = std::min(kColumnLanes, block.lastColumn - first);
    for (int32_t j = 0; j < height; ++j) {
      const TComplex* source = map.RowAt(j) + first;
      TComplex* dest = buffer.data() + static_cast<size_t>(block.plan->Reversed(j)) * lanes;
      std::copy_n(source, lanes, dest);
    }
    block.plan->Execute(buffer.data(), lanes);
    for (int32_t j = 0; j < height; ++j)
      std::copy_n(buffer.data() + static_cast<size_t>(j) * lanes, lanes, map.RowAt(j) + first);
    // Only block 0 reports, covering 50 ... 100. Example: a 32-column block reports 50 + 8 * 50 /
    // 32 = 62 after its first group.
    if (block.index == 0 && columns > 0) ProgressUpdate(50 + (first + lanes - block.firstColumn) * 50 / columns);
  }
}

}  // namespace

namespace fourier_detail {
void SetColumnBlockHook(TColumnBlockHook hook) noexcept { columnBlockHook.store(hook); }
}  // namespace fourier_detail

int32_t FourierColumnBlockCount(int32_t width, int32_t processors) noexcept {
  // Blocks are at least 16 columns wide. Example: width 100 on 3 processors gives a block width of
  // 33 and 3 blocks, the last of which takes columns 66 ... 99.
  const int32_t blockWidth = std::max(16, width / std::max(1, processors));
  return std::max(1, width / blockWidth);
}

void FFTColumns(TComplexMap& map, double angle) {
  const int32_t width = map.Width();
  const int32_t processors = ProcessorCount();
  const int32_t blockWidth = std::max(16, width / std::max(1, processors));
  const int32_t blockCount = FourierColumnBlockCount(width, processors);
  const TFFTPlan plan(map.Height(), angle);

  std::vector<TColumnBlock> blocks;
  for (int32_t i = 0; i < blockCount; ++i) {
    const int32_t last = i == blockCount - 1 ? width : (i + 1) * blockWidth;
    // The vector is complete before any thread starts, so the block pointers handed out below stay
    // valid.
    blocks.push_back({&map, &plan, i * blockWidth, last, i});
  }

  std::vector<std::unique_ptr<TSimpleThread>> threads;
  std::exception_ptr firstFailure;
  try {
    // If starting a thread throws, the remaining blocks are skipped, block 0 included, but the
    // threads already started are still joined below.
    for (int32_t i = 1; i < blockCount; ++i) {
      threads.push_back(std::make_unique<TSimpleThread>(
          [](TSimpleThread&, void* data) { TransformColumnBlock(*static_cast<TColumnBlock*>(data)); },
          &blocks[static_cast<size_t>(i)]));
    }
    TransformColumnBlock(blocks[0]);
  } catch (...) {
    firstFailure = std::current_exception();
  }
  // Join every started thread before anything is raised; the first failure in block order wins.
  for (auto& thread : threads) {
    try {
      thread->WaitForAndCheck();
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  threads.clear();
  if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace pixtrel
