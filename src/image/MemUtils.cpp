#include "image/MemUtils.h"

#include <cstdlib>

#include "image/Exceptions.h"

namespace pixtrel {

namespace {
constexpr size_t kBlockAlignment = 64;
}

void TAlignedFree::operator()(uint8_t* block) const noexcept { std::free(block); }

TAlignedBlock AllocateBlock(size_t size) {
  void* block = nullptr;
  if (size == 0) size = 1;
  if (posix_memalign(&block, kBlockAlignment, size) != 0) throw ELinearBitmap("Out of memory");
  return TAlignedBlock(static_cast<uint8_t*>(block));
}

}  // namespace pixtrel
