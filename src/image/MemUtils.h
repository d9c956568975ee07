#pragma once
// Memory blocks of the image model: large, uncleared, cache-line aligned buffers.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pixtrel {

struct TAlignedFree {
  // False for a borrowed block (a file mapping's view): it is not freed here.
  bool owned = true;
  void operator()(uint8_t* block) const noexcept;
};
using TAlignedBlock = std::unique_ptr<uint8_t[], TAlignedFree>;

// A block that someone else frees (a file mapping's view), held as a TAlignedBlock.
inline TAlignedBlock BorrowedBlock(uint8_t* block) noexcept { return TAlignedBlock(block, TAlignedFree{false}); }

// A block of Size bytes, aligned to 64 bytes, content undefined. Raises ELinearBitmap
// "Out of memory" when the system cannot provide it.
TAlignedBlock AllocateBlock(size_t size);

}  // namespace pixtrel
