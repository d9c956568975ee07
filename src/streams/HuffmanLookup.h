#pragma once
// Table-driven Huffman decoding: one look-up of the next RootBits input bits gives the symbol
// and its code length, or points into a second-level table for longer codes. It decodes
// exactly what walking a THuffmanDecoderTree decodes, bit patterns without a code included.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel {

class THuffmanLookup {
public:
  // Entry layout: symbol (or sub-table number) in bits 0-15, code length in bits 16-20,
  // sub-table index width in bits 21-25, and the two flags.
  static constexpr uint32_t kSubTable = 1u << 30;
  static constexpr uint32_t kNoCode = 1u << 31;

  // Fills the tables from one code length per symbol. The lengths must not be over-subscribed;
  // bit patterns of an incomplete set decode as kNoCode.
  void Build(const uint8_t* lengths, int symbolCount, int rootBits);

  // Looks up the code that starts at bit 0 of Bits (bits beyond the input may be 0).
  uint32_t Find(uint64_t bits) const {
    uint32_t entry = entries_[bits & rootMask_];
    if (entry & kSubTable) {
      const uint32_t width = (entry >> 21) & 0x1F;
      const size_t base = (size_t{1} << rootBits_) + (size_t{entry & 0xFFFF} << width);
      entry = entries_[base + ((bits >> rootBits_) & ((1u << width) - 1))];
    }
    return entry;
  }

  static int Symbol(uint32_t entry) { return static_cast<int>(entry & 0xFFFF); }
  static int Length(uint32_t entry) { return static_cast<int>((entry >> 16) & 0x1F); }

  // The longest code; a kNoCode entry with this many bits at hand is a real fault.
  int MaxLength() const { return maxLength_; }

private:
  std::vector<uint32_t> entries_;
  uint32_t rootMask_ = 0;
  int rootBits_ = 0;
  int maxLength_ = 0;
};

}  // namespace pixtrel
