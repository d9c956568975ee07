// Builds a Huffman code from fuzzed code lengths and decodes fuzzed bits with both the
// bit-by-bit tree walk and the look-up table: they must give the same symbols and fail at the
// same symbol.
#include <cstdint>
#include <cstdlib>

#include "base/Exceptions.h"
#include "streams/BitStream.h"
#include "streams/DeflateBitReader.h"
#include "streams/Huffman.h"
#include "streams/HuffmanLookup.h"
#include "streams/MemBlockStream.h"

using namespace pixtrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int symbolCount = 2 + data[0] % (kHuffmanMaxSymbols - 1);
  if (size < 1 + static_cast<size_t>(symbolCount)) return 0;
  uint8_t lengths[kHuffmanMaxSymbols] = {};
  for (int s = 0; s < symbolCount; ++s) lengths[s] = data[1 + s] % 16;
  const TCodeLengthSet set = ClassifyCodeLengths(lengths, symbolCount, 15);

  THuffmanDecoderTree tree;
  InitDecoderTree(tree, symbolCount);
  try {
    DecoderTreeFromLengths(tree, lengths, 15);
  } catch (const Exception&) {
    // Only colliding codes are refused, and those always are.
    if (set != TCodeLengthSet::OverSubscribed) std::abort();
    return 0;
  }
  if (set == TCodeLengthSet::OverSubscribed) std::abort();
  THuffmanLookup lookup;
  lookup.Build(lengths, symbolCount, 1 + data[0] % 12);

  const uint8_t* bits = data + 1 + symbolCount;
  const auto bitBytes = static_cast<int32_t>(size - 1 - static_cast<size_t>(symbolCount));
  TMemBlockStream treeInput(static_cast<const void*>(bits), bitBytes);
  THuffmanBitStream walker(treeInput);
  TMemBlockStream tableInput(static_cast<const void*>(bits), bitBytes);
  TDeflateBitReader reader(tableInput);
  for (;;) {
    int fromTree = -1;
    int fromTable = -1;
    try {
      fromTree = walker.ReadSymbol(tree);
    } catch (const Exception&) {
    }
    try {
      reader.Refill();
      fromTable = reader.DecodeSymbol(lookup);
    } catch (const Exception&) {
    }
    if (fromTree != fromTable) std::abort();
    if (fromTree < 0) return 0;
  }
}
