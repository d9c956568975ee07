/*
 * Builds deflate-style Huffman codes. HuffmanDepths forms an unlimited tree from frequencies,
 * LimitDepthCounts caps it at maxLength, and BuildCodeLengths hands the lengths out by depth so
 * CodesFromLengths can assign canonical codes stored bit-reversed. BuildDecoderTree turns a code
 * table into a tree walked from bit 0 and rejects colliding codes, and ClassifyCodeLengths checks
 * lengths against the Kraft inequality. InitCodeTable or InitDecoderTree must set MaxSymbol first,
 * because the other calls take the symbol count from it.
 */
#include "streams/Huffman.h"

#include <algorithm>
#include <cstring>

#include "base/Exceptions.h"
#include "streams/CompressedDataError.h"

namespace pixtrel {

namespace {

// The deepest a Huffman tree over kHuffmanMaxSymbols symbols can grow.
constexpr int kMaxTreeDepth = kHuffmanMaxSymbols;

// Merges the two rarest groups until one remains (ties go to the later symbol) and returns the
// depth of every symbol in the unlimited Huffman tree.
void HuffmanDepths(uint32_t* frequencies, int symbolCount, int* depth) {
  // Each group is a linked list of symbols. nextInGroup links the members and lastInGroup gives
  // the tail of the list a symbol heads, so two groups join in constant time.
  int nextInGroup[kHuffmanMaxSymbols];
  int lastInGroup[kHuffmanMaxSymbols];
  for (int i = 0; i < symbolCount; ++i) {
    depth[i] = 0;
    nextInGroup[i] = -1;
    lastInGroup[i] = i;
  }
  for (;;) {
    int smallest = -1;
    int second = -1;
    for (int i = 0; i < symbolCount; ++i) {
      if (frequencies[i] == 0) continue;
      if (smallest < 0 || frequencies[i] <= frequencies[smallest]) {
        second = smallest;
        smallest = i;
      } else if (second < 0 || frequencies[i] <= frequencies[second]) {
        second = i;
      }
    }
    if (smallest < 0) return;
    if (second < 0) {
      if (depth[smallest] == 0) depth[smallest] = 1;  // a lone symbol still needs one bit
      return;
    }
    // The merged group lives on under smallest, and second drops out by taking frequency zero;
    // this is how the frequencies are consumed. Example: frequencies {5, 1, 1} first merge symbols
    // 2 and 1 into frequency 2, then symbol 2 with symbol 0, giving depths {1, 2, 2}.
    frequencies[smallest] += frequencies[second];
    frequencies[second] = 0;
    for (int i = smallest; i >= 0; i = nextInGroup[i]) ++depth[i];
    for (int i = second; i >= 0; i = nextInGroup[i]) ++depth[i];
    nextInGroup[lastInGroup[smallest]] = second;
    lastInGroup[smallest] = lastInGroup[second];
  }
}

// Moves codes deeper than maxLength up the tree, keeping the Kraft sum (ITU-T T.81 K.3).
// Returns whether anything moved.
bool LimitDepthCounts(int* count, int deepest, int maxLength) {
  bool changed = false;
  for (int length = deepest; length > maxLength; --length) {
    while (count[length] > 0) {
      int j = length - 2;
      while (j > 1 && count[j] == 0) --j;
      // Two codes of the too-long length go. One moves up a level, and a code at length j splits
      // into two at j + 1. The Kraft sum is kept, since 2^-(length-1) equals 2 * 2^-length and 2 *
      // 2^-(j+1) equals 2^-j.
      count[length] -= 2;
      count[length - 1] += 1;
      count[j + 1] += 2;
      count[j] -= 1;
      changed = true;
    }
  }
  return changed;
}

}  // namespace

uint32_t ReverseBits(uint32_t code, int length) {
  uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) {
    reversed = (reversed << 1) | (code & 1);
    code >>= 1;
  }
  return reversed;
}

void InitCodeTable(THuffmanCodeTable& table, int symbolCount) { table.MaxSymbol = symbolCount - 1; }

void BuildCodeLengths(THuffmanCodeTable& table, uint32_t* frequencies, int maxLength) {
  const int symbolCount = table.MaxSymbol + 1;
  // Every entry is cleared first, so symbols without frequency keep Length 0 and an all-zero input
  // leaves the table empty.
  for (auto& entry : table.Entries) entry = THuffmanCode{};
  int depth[kHuffmanMaxSymbols];
  HuffmanDepths(frequencies, symbolCount, depth);

  int count[kMaxTreeDepth + 2] = {};
  int deepest = 0;
  for (int i = 0; i < symbolCount; ++i) {
    if (depth[i] == 0) continue;
    ++count[depth[i]];
    deepest = std::max(deepest, depth[i]);
  }
  if (deepest == 0) return;
  LimitDepthCounts(count, deepest, maxLength);

  // Hand out the limited lengths along the symbols ordered by depth, ties by symbol.
  int order[kHuffmanMaxSymbols];
  int listed = 0;
  for (int d = 1; d <= deepest; ++d)
    for (int i = 0; i < symbolCount; ++i)
      if (depth[i] == d) order[listed++] = i;
  uint8_t lengths[kHuffmanMaxSymbols] = {};
  int position = 0;
  for (int length = 1; length <= maxLength; ++length)
    for (int k = 0; k < count[length]; ++k) lengths[order[position++]] = static_cast<uint8_t>(length);
  // Codes handed out along the list and then made canonical within each length are exactly the
  // canonical codes of these lengths.
  CodesFromLengths(table, lengths, maxLength);
}

void CodesFromLengths(THuffmanCodeTable& table, const uint8_t* lengths, int maxLength) {
  const int symbolCount = table.MaxSymbol + 1;
  uint32_t count[17] = {};
  for (int i = 0; i < symbolCount; ++i) {
    if (lengths[i] > maxLength) throw Exception(kCompressedDataError);
    ++count[lengths[i]];
  }
  // Symbols of length 0 were counted here; clearing the count keeps them from shifting the codes.
  count[0] = 0;
  uint32_t nextCode[17] = {};
  // nextCode[bits] is the first canonical code of that length. Example: lengths {2, 1, 3, 3} give
  // nextCode[1..3] = 0, 2, 6. Symbol 1 gets 0, symbol 0 gets 10 (stored 01), and symbols 2 and 3
  // get 110 and 111 (stored 011 and 111).
  for (int bits = 1; bits < maxLength; ++bits) nextCode[bits + 1] = (nextCode[bits] + count[bits]) << 1;
  for (int i = 0; i < symbolCount; ++i) {
    const int length = lengths[i];
    if (length == 0) {
      table.Entries[i] = THuffmanCode{};
      continue;
    }
    table.Entries[i].Code = ReverseBits(nextCode[length]++, length);
    table.Entries[i].Length = static_cast<uint32_t>(length);
  }
}

void FixedLengthCodes(THuffmanCodeTable& table, int length) {
  for (int i = 0; i <= table.MaxSymbol; ++i) {
    table.Entries[i].Code = ReverseBits(static_cast<uint32_t>(i), length);
    table.Entries[i].Length = static_cast<uint32_t>(length);
  }
}

void InitDecoderTree(THuffmanDecoderTree& tree, int symbolCount) { tree.MaxSymbol = symbolCount - 1; }

void BuildDecoderTree(THuffmanDecoderTree& tree, const THuffmanCodeTable& table) {
  constexpr int kNodeCount = 2 * kHuffmanMaxSymbols;
  for (auto& node : tree.Nodes) node = THuffmanNode{};
  // Indices up to MaxSymbol are leaves, so the root is the first index after them and new internal
  // nodes follow it.
  tree.LastNode = tree.MaxSymbol + 1;
  tree.Root = tree.LastNode;
  for (int symbol = 0; symbol <= tree.MaxSymbol; ++symbol) {
    const uint32_t length = table.Entries[symbol].Length;
    if (length == 0) continue;
    const uint32_t code = table.Entries[symbol].Code;
    int node = tree.Root;
    // Follows every code bit but the last, low bit first, and creates internal nodes as needed;
    // the last bit then takes the leaf slot.
    for (uint32_t i = 0; i + 1 < length; ++i) {
      uint16_t& child = ((code >> i) & 1) ? tree.Nodes[node].One : tree.Nodes[node].Zero;
      if (child == kNoNode) {
        if (tree.LastNode + 1 >= kNodeCount) throw Exception(kCompressedDataError);
        child = static_cast<uint16_t>(++tree.LastNode);
        tree.Nodes[child].Parent = static_cast<uint16_t>(node);
      } else if (child <= tree.MaxSymbol) {
        throw Exception(kCompressedDataError);  // a shorter code is a prefix of this one
      }
      node = child;
    }
    uint16_t& leaf = ((code >> (length - 1)) & 1) ? tree.Nodes[node].One : tree.Nodes[node].Zero;
    if (leaf != kNoNode) throw Exception(kCompressedDataError);  // over-subscribed code
    leaf = static_cast<uint16_t>(symbol);
    tree.Nodes[symbol].Parent = static_cast<uint16_t>(node);
  }
}

void DecoderTreeFromLengths(THuffmanDecoderTree& tree, const uint8_t* lengths, int maxLength) {
  THuffmanCodeTable table;
  // Reads the tree's MaxSymbol, so InitDecoderTree must have run first.
  InitCodeTable(table, tree.MaxSymbol + 1);
  CodesFromLengths(table, lengths, maxLength);
  BuildDecoderTree(tree, table);
}

TCodeLengthSet ClassifyCodeLengths(const uint8_t* lengths, int symbolCount, int maxLength) {
  int count[17] = {};
  int codes = 0;
  for (int i = 0; i < symbolCount; ++i) {
    if (lengths[i] > maxLength) return TCodeLengthSet::OverSubscribed;
    if (lengths[i] == 0) continue;
    ++count[lengths[i]];
    ++codes;
  }
  if (codes == 0) return TCodeLengthSet::Empty;
  int64_t left = 1;  // unused code space, in units of 2^-length
  for (int length = 1; length <= maxLength; ++length) {
    // Each level doubles the free space and spends one unit per code of that length. Example:
    // lengths {1, 2, 2} leave 1 after length 1 and 0 after length 2, which is Complete. A lone
    // length-1 code leaves space and is reported as SingleOneBit.
    left = 2 * left - count[length];
    if (left < 0) return TCodeLengthSet::OverSubscribed;
  }
  if (left == 0) return TCodeLengthSet::Complete;
  if (codes == 1 && count[1] == 1) return TCodeLengthSet::SingleOneBit;
  return TCodeLengthSet::Incomplete;
}

}  // namespace pixtrel
