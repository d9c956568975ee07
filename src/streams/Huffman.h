#pragma once
// Huffman code tables and decoder trees of the deflate format: canonical codes (RFC 1951
// 3.2.2) stored bit-reversed so that bit 0 is sent first, length-limited codes built from
// symbol frequencies, and the bit-by-bit decoder tree.
#include <cstdint>

namespace pixtrel {

constexpr int kHuffmanMaxSymbols = 289;

struct THuffmanCode {
  uint32_t Code = 0;    // code bits in sending order (canonical code reversed over Length)
  uint32_t Length = 0;  // 0: the symbol has no code
};

struct THuffmanCodeTable {
  int32_t MaxSymbol = -1;
  THuffmanCode Entries[kHuffmanMaxSymbols];
};

constexpr uint16_t kNoNode = 0xFFFF;

struct THuffmanNode {
  uint16_t One = kNoNode;   // child reached by a 1 bit
  uint16_t Zero = kNoNode;  // child reached by a 0 bit
  uint16_t Parent = kNoNode;
};

// Nodes 0..MaxSymbol are leaves (the index is the symbol); higher indices are internal nodes.
struct THuffmanDecoderTree {
  THuffmanNode Nodes[2 * kHuffmanMaxSymbols];
  int32_t MaxSymbol = -1;
  int32_t LastNode = -1;
  int32_t Root = 0;
};

void InitCodeTable(THuffmanCodeTable& table, int symbolCount);

// Length-limited Huffman code for symbols 0..MaxSymbol; Frequencies (MaxSymbol + 1 entries) are
// consumed. The codes equal those CodesFromLengths gives for the resulting lengths.
void BuildCodeLengths(THuffmanCodeTable& table, uint32_t* frequencies, int maxLength);

// Canonical codes from one code length per symbol (0: no code).
void CodesFromLengths(THuffmanCodeTable& table, const uint8_t* lengths, int maxLength);

// Every symbol gets a Length-bit code equal to its value.
void FixedLengthCodes(THuffmanCodeTable& table, int length);

// Reverses the low Length bits of Code.
uint32_t ReverseBits(uint32_t code, int length);

void InitDecoderTree(THuffmanDecoderTree& tree, int symbolCount);

// Builds the tree of a table's codes. Codes that collide (an over-subscribed set) raise
// "Error in compressed data"; the tree never grows past its node array.
void BuildDecoderTree(THuffmanDecoderTree& tree, const THuffmanCodeTable& table);

void DecoderTreeFromLengths(THuffmanDecoderTree& tree, const uint8_t* lengths, int maxLength);

// Result of checking a set of code lengths against the Kraft inequality.
enum class TCodeLengthSet { Empty, Complete, SingleOneBit, Incomplete, OverSubscribed };
TCodeLengthSet ClassifyCodeLengths(const uint8_t* lengths, int symbolCount, int maxLength);

}  // namespace pixtrel
