/*
 * Holds deflate's constant tables: the order in which code-length code lengths are sent, base
 * values with extra-bit counts for length and distance symbols, and the fixed literal/length code
 * lengths.
 */
#include "streams/DeflateCodes.h"

namespace pixtrel {

const uint8_t kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Entry i belongs to length symbol 257+i. For example, symbol 266 is {13, 1}, which gives lengths
// 13 or 14 from one extra bit, and symbol 285 is the single length 258.
const TBaseWithExtra kLengthBase[29] = {{3, 0},   {4, 0},   {5, 0},   {6, 0},   {7, 0},  {8, 0},  {9, 0},  {10, 0},
                                        {11, 1},  {13, 1},  {15, 1},  {17, 1},  {19, 2}, {23, 2}, {27, 2}, {31, 2},
                                        {35, 3},  {43, 3},  {51, 3},  {59, 3},  {67, 4}, {83, 4}, {99, 4}, {115, 4},
                                        {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0}};

// Entry i is distance code i; for example, code 4 is {5, 1}, which covers distances 5 and 6.
const TBaseWithExtra kDistanceBase[30] = {{1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},
                                          {9, 2},     {13, 2},    {17, 3},    {25, 3},     {33, 4},     {49, 4},
                                          {65, 5},    {97, 5},    {129, 6},   {193, 6},    {257, 7},    {385, 7},
                                          {513, 8},   {769, 8},   {1025, 9},  {1537, 9},   {2049, 10},  {3073, 10},
                                          {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13}};

// Symbols 0–143 get 8 bits, 144–255 get 9, 256–279 get 7 and the rest get 8.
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
