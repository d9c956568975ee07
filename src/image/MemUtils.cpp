#include "image/MemUtils.h"

#include <sys/mman.h>

#include <cstdlib>

#include "base/Exceptions.h"

namespace pixtrel {

namespace {
constexpr size_t kBlockAlignment = 64;
// Blocks from this size on are placed on huge-page boundaries and offered huge pages: the
// first write to a fresh image then faults once per 2 MiB instead of once per 4 KiB.
constexpr size_t kHugePageSize = size_t{2} << 20;
constexpr size_t kHugeBlockThreshold = 4 * kHugePageSize;
}  // namespace

void TAlignedFree::operator()(uint8_t* block) const noexcept {
  if (owned) std::free(block);
}

TAlignedBlock AllocateBlock(size_t size) {
  void* block = nullptr;
  if (size == 0) size = 1;
  const bool huge = size >= kHugeBlockThreshold;
  if (posix_memalign(&block, huge ? kHugePageSize : kBlockAlignment, size) != 0) {
    RaiseOutOfMemory();
  }
  // Only advice: the block works the same when the system declines it.
  if (huge) madvise(block, size, MADV_HUGEPAGE);
  return TAlignedBlock(static_cast<uint8_t*>(block));
}

}  // namespace pixtrel
