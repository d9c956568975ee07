// Huffman codes and bit streams: the worked tie-break example, length-limited codes over many
// random frequency vectors, and the table-driven decoder against the bit-by-bit tree walk.
#include <gtest/gtest.h>

#include <queue>
#include <random>

#include "base/Exceptions.h"
#include "streams/BitStream.h"
#include "streams/DeflateBitReader.h"
#include "streams/DeflateTestHelpers.h"
#include "streams/Huffman.h"

namespace pixtrel::test {
namespace {

TEST(HuffmanTest, BitStreamPacksLeastSignificantBitFirst) {
  TMemStream out;
  TBitStream bits(out);
  bits.WriteBits(5, 3);
  bits.WriteBits(0x3F, 6);
  EXPECT_EQ(ReadAll(out), Bytes{0xFD});
  bits.Flush();
  EXPECT_EQ(ReadAll(out), (Bytes{0xFD, 0x01}));

  const Bytes input = {0xB5, 0xFF, 0x0F, 0x80};
  TMemBlockStream block(input.data(), 4);
  TBitStream reader(block);
  uint8_t field[2] = {};
  EXPECT_EQ(reader.ReadBits(field, 13), 13);
  EXPECT_EQ(field[0], 0xB5);
  EXPECT_EQ(field[1], 0x1F);
  EXPECT_EQ(reader.ReadBit(), 1);  // bit 5 of 0xFF
  reader.Flush();                  // the rest of that byte is dropped
  EXPECT_EQ(reader.ReadBit(), 1);  // bit 0 of 0x0F
  reader.Flush();
  uint8_t eight = 0;
  reader.ReadBits(&eight, 8);
  EXPECT_EQ(eight, 0x80);
  EXPECT_THROW(reader.ReadBit(), Exception);
}

TEST(HuffmanTest, EqualFrequenciesFollowTheTieRule) {
  THuffmanCodeTable table;
  InitCodeTable(table, 3);
  uint32_t frequencies[3] = {1, 1, 1};
  BuildCodeLengths(table, frequencies, 15);
  // Symbol 0: length 1, code 0; symbols 1 and 2: codes 10 and 11, stored reversed.
  EXPECT_EQ(table.Entries[0].Length, 1u);
  EXPECT_EQ(table.Entries[0].Code, 0u);
  EXPECT_EQ(table.Entries[1].Length, 2u);
  EXPECT_EQ(table.Entries[1].Code, 0b01u);
  EXPECT_EQ(table.Entries[2].Length, 2u);
  EXPECT_EQ(table.Entries[2].Code, 0b11u);

  uint32_t one[4] = {0, 0, 7, 0};
  InitCodeTable(table, 4);
  BuildCodeLengths(table, one, 7);
  EXPECT_EQ(table.Entries[2].Length, 1u);
  uint32_t none[4] = {};
  BuildCodeLengths(table, none, 7);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table.Entries[i].Length, 0u);
}

// Cost of an optimal (unlimited) prefix code: the sum of all merged weights.
uint64_t OptimalCost(const std::vector<uint32_t>& frequencies) {
  std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<>> queue;
  for (uint32_t f : frequencies)
    if (f > 0) queue.push(f);
  if (queue.size() == 1) return queue.top();
  uint64_t cost = 0;
  while (queue.size() > 1) {
    const uint64_t a = queue.top();
    queue.pop();
    const uint64_t b = queue.top();
    queue.pop();
    cost += a + b;
    queue.push(a + b);
  }
  return cost;
}

TEST(HuffmanTest, LengthLimitedCodesOverRandomFrequencies) {
  std::mt19937 random(12345);
  int limited = 0;
  int unlimited = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const int symbols = trial % 3 == 0 ? 19 : 2 + static_cast<int>(random() % 288);
    const int maxLength = symbols == 19 ? 7 : 15;
    std::vector<uint32_t> frequencies(static_cast<size_t>(symbols));
    const int shape = static_cast<int>(random() % 3);
    for (auto& f : frequencies) {
      if (random() % 4 == 0) continue;  // unused symbol
      // Skewed (steep) distributions force the limit; flat ones do not.
      f = shape == 0 ? 1 + random() % 1000 : shape == 1 ? 1u << (random() % 20) : 1 + random() % 3;
    }
    std::vector<uint32_t> consumed = frequencies;
    THuffmanCodeTable table;
    InitCodeTable(table, symbols);
    BuildCodeLengths(table, consumed.data(), maxLength);

    int used = 0;
    int longest = 0;
    uint64_t kraft = 0;  // in units of 2^-maxLength
    uint64_t cost = 0;
    uint8_t lengths[kHuffmanMaxSymbols] = {};
    for (int s = 0; s < symbols; ++s) {
      const int length = static_cast<int>(table.Entries[s].Length);
      ASSERT_EQ(length > 0, frequencies[static_cast<size_t>(s)] > 0) << trial;
      ASSERT_LE(length, maxLength) << trial;
      lengths[s] = static_cast<uint8_t>(length);
      if (length == 0) continue;
      ++used;
      longest = std::max(longest, length);
      kraft += uint64_t{1} << (maxLength - length);
      cost += uint64_t{frequencies[static_cast<size_t>(s)]} * static_cast<uint64_t>(length);
    }
    if (used >= 2) {
      ASSERT_EQ(kraft, uint64_t{1} << maxLength) << trial;
    }
    if (used >= 1) {
      if (longest < maxLength) {
        ++unlimited;
        ASSERT_EQ(cost, OptimalCost(frequencies)) << trial;
      } else {
        ++limited;
        ASSERT_GE(cost, OptimalCost(frequencies)) << trial;
      }
    }
    // The codes are the canonical codes of the lengths.
    THuffmanCodeTable canonical;
    InitCodeTable(canonical, symbols);
    CodesFromLengths(canonical, lengths, maxLength);
    for (int s = 0; s < symbols; ++s) ASSERT_EQ(table.Entries[s].Code, canonical.Entries[s].Code) << trial;
  }
  EXPECT_GT(limited, 100);
  EXPECT_GT(unlimited, 100);
}

TEST(HuffmanTest, OverSubscribedCodesAreRefusedByTheTree) {
  THuffmanDecoderTree tree;
  InitDecoderTree(tree, 4);
  const uint8_t lengths[4] = {1, 1, 1, 0};
  EXPECT_THROW(DecoderTreeFromLengths(tree, lengths, 15), Exception);
  const uint8_t prefix[4] = {1, 2, 1, 0};  // symbol 2's code 1 after 1x codes
  EXPECT_THROW(DecoderTreeFromLengths(tree, prefix, 15), Exception);
}

// Decodes symbols with the tree walk and with the look-up table from the same bits; both must
// give the same symbols and fail at the same symbol.
void CompareDecoders(const std::vector<uint8_t>& lengths, const Bytes& bits, int rootBits = 9) {
  const int symbolCount = static_cast<int>(lengths.size());
  THuffmanDecoderTree tree;
  InitDecoderTree(tree, symbolCount);
  DecoderTreeFromLengths(tree, lengths.data(), 15);
  THuffmanLookup lookup;
  lookup.Build(lengths.data(), symbolCount, rootBits);

  TMemBlockStream treeInput(bits.data(), static_cast<int32_t>(bits.size()));
  THuffmanBitStream walker(treeInput);
  TMemBlockStream tableInput(bits.data(), static_cast<int32_t>(bits.size()));
  TDeflateBitReader reader(tableInput);
  for (int i = 0;; ++i) {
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
    ASSERT_EQ(fromTree, fromTable) << "symbol " << i;
    if (fromTree < 0) return;
  }
}

TEST(HuffmanTest, TableDecoderAgreesWithTreeWalk) {
  std::mt19937 random(99);
  for (int trial = 0; trial < 300; ++trial) {
    const int symbols = 2 + static_cast<int>(random() % 287);
    std::vector<uint32_t> frequencies(static_cast<size_t>(symbols));
    for (auto& f : frequencies) f = random() % 3 == 0 ? 0 : 1u << (random() % 16);
    THuffmanCodeTable table;
    InitCodeTable(table, symbols);
    BuildCodeLengths(table, frequencies.data(), 15);
    std::vector<uint8_t> lengths(static_cast<size_t>(symbols));
    for (int s = 0; s < symbols; ++s) lengths[static_cast<size_t>(s)] = static_cast<uint8_t>(table.Entries[s].Length);
    if (trial % 4 == 1) {
      // Drop one code: an incomplete set with bit patterns that lead nowhere.
      for (auto& l : lengths)
        if (l > 0) {
          l = 0;
          break;
        }
    }
    Bytes bits(1 + random() % 64);
    for (auto& b : bits) b = static_cast<uint8_t>(random());
    // Root tables from 1 to 12 bits: long codes go through second-level tables of every width.
    CompareDecoders(lengths, bits, 1 + trial % 12);
  }
  CompareDecoders({1, 0, 0}, {0x00, 0xFE});  // a single one-bit code: '1' leads nowhere
}

}  // namespace
}  // namespace pixtrel::test
