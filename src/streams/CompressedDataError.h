#pragma once
// The one message of every fault found in compressed data (deflate, Huffman codes).
namespace pixtrel {
inline constexpr const char* kCompressedDataError = "Error in compressed data";
}  // namespace pixtrel
