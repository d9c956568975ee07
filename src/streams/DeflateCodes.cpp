#include "streams/DeflateCodes.h"

#include <bit>

namespace pixtrel {

const uint8_t kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

const TBaseWithExtra kLengthBase[29] = {{3, 0},   {4, 0},   {5, 0},   {6, 0},   {7, 0},  {8, 0},  {9, 0},  {10, 0},
                                        {11, 1},  {13, 1},  {15, 1},  {17, 1},  {19, 2}, {23, 2}, {27, 2}, {31, 2},
                                        {35, 3},  {43, 3},  {51, 3},  {59, 3},  {67, 4}, {83, 4}, {99, 4}, {115, 4},
                                        {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0}};

const TBaseWithExtra kDistanceBase[30] = {{1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},
                                          {9, 2},     {13, 2},    {17, 3},    {25, 3},     {33, 4},     {49, 4},
                                          {65, 5},    {97, 5},    {129, 6},   {193, 6},    {257, 7},    {385, 7},
                                          {513, 8},   {769, 8},   {1025, 9},  {1537, 9},   {2049, 10},  {3073, 10},
                                          {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13}};

TSymbolWithExtra LengthSymbol(int length) {
  if (length <= 10) return {254 + length, 0, 0};
  if (length == kMaxMatch) return {285, 0, 0};
  // 1 extra bit for 11-18, 2 for 19-34, ... 5 for 131-257.
  const int extraBits = std::bit_width(static_cast<unsigned>(length - 3)) - 3;
  const int e = length - ((4 << extraBits) | 3);
  return {261 + 4 * extraBits + (e >> extraBits), static_cast<uint32_t>(e & ((1 << extraBits) - 1)), extraBits};
}

TSymbolWithExtra DistanceSymbol(int distance) {
  if (distance <= 4) return {distance - 1, 0, 0};
  const unsigned d = static_cast<unsigned>(distance - 1);
  const int extraBits = std::bit_width(d) - 2;  // halvings of d / 4 until 0
  return {2 * (extraBits + 1) + static_cast<int>((d >> extraBits) & 1), d & ((1u << extraBits) - 1), extraBits};
}

void FixedLiteralLengths(uint8_t* lengths) {
  for (int i = 0; i < kLiteralSymbols; ++i) {
    if (i < 144)
      lengths[i] = 8;
    else if (i < 256)
      lengths[i] = 9;
    else if (i < 280)
      lengths[i] = 7;
    else
      lengths[i] = 8;
  }
}

}  // namespace pixtrel
