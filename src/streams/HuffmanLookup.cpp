/*
 * Fills a two-level decoding table. Canonical codes are stored bit-reversed, so a code's first
 * bits are its low bits and index the root table directly. Codes longer than rootBits_ continue in
 * a sub-table reached through the root slot of their first bits.
 */
#include "streams/HuffmanLookup.h"

#include <algorithm>

#include "streams/Huffman.h"

namespace pixtrel {

void THuffmanLookup::Build(const uint8_t* lengths, int symbolCount, int rootBits) {
  THuffmanCodeTable codes;
  InitCodeTable(codes, symbolCount);
  CodesFromLengths(codes, lengths, 15);

  maxLength_ = 0;
  int longCodes = 0;
  for (int i = 0; i < symbolCount; ++i) {
    maxLength_ = std::max(maxLength_, static_cast<int>(lengths[i]));
    if (lengths[i] > rootBits) ++longCodes;
  }
  // The root never exceeds the longest code. For example, codes of at most 7 bits with rootBits 9
  // give a 7-bit root and no sub-tables.
  rootBits_ = std::min(rootBits, std::max(maxLength_, 1));
  rootMask_ = (1u << rootBits_) - 1;
  const int subWidth = std::max(maxLength_ - rootBits_, 0);
  const size_t rootSize = size_t{1} << rootBits_;
  // One sub-table per long code is enough room, since codes sharing a root slot share one
  // sub-table.
  entries_.assign(rootSize + (static_cast<size_t>(longCodes) << subWidth), kNoCode);
  uint32_t nextSubTable = 0;

  for (int symbol = 0; symbol < symbolCount; ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    const uint32_t code = codes.Entries[symbol].Code;
    const uint32_t entry = static_cast<uint32_t>(symbol) | (static_cast<uint32_t>(length) << 16);
    if (length <= rootBits_) {
      // A code shorter than the root fills every slot whose low length bits equal it, stepping by
      // 2^length.
      for (uint32_t index = code; index <= rootMask_; index += 1u << length) entries_[index] = entry;
      continue;
    }
    uint32_t& pointer = entries_[code & rootMask_];
    if (!(pointer & kSubTable)) pointer = kSubTable | nextSubTable++ | (static_cast<uint32_t>(subWidth) << 21);
    const size_t base = rootSize + (size_t{pointer & 0xFFFF} << subWidth);
    for (uint32_t index = code >> rootBits_; index < (1u << subWidth); index += 1u << (length - rootBits_))
      entries_[base + index] = entry;
  }
}

}  // namespace pixtrel
