/*
 * Test helpers that take an in-memory PNG or MNG file apart into chunks and join chunks back into
 * a file, so a test can edit, drop or corrupt single chunks before loading it.
 */
#pragma once
// Helpers of the PNG tests: chunk-level editing of PNG files held in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/png/PNGChunk.h"
#include "streams/CRC32.h"

namespace pixtrel::png::testing {

struct Chunk {
  std::string type;
  std::vector<uint8_t> data;
  bool bad_crc = false;
};

inline std::vector<Chunk> SplitChunks(const std::vector<uint8_t>& file) {
  std::vector<Chunk> chunks;
  // Skips the 8-byte signature; each chunk adds 12 bytes of length, type and CRC to its data, so a
  // chunk with 13 data bytes at offset 8 moves pos to 33. Stored CRCs are not checked.
  for (size_t pos = 8; pos + 12 <= file.size();) {
    const uint32_t length = ReadBE32(&file[pos]);
    Chunk chunk{std::string(file.begin() + static_cast<long>(pos) + 4, file.begin() + static_cast<long>(pos) + 8),
                std::vector<uint8_t>(file.begin() + static_cast<long>(pos) + 8,
                                     file.begin() + static_cast<long>(pos + 8 + length))};
    chunks.push_back(chunk);
    pos += 12 + length;
  }
  return chunks;
}

// The length field is written as given, so it may differ from the data; the CRC covers type and
// data, and bad_crc flips its lowest bit.
inline void AppendChunk(std::vector<uint8_t>& file, const Chunk& chunk, uint32_t lengthField) {
  uint8_t field[4];
  WriteBE32(field, lengthField);
  file.insert(file.end(), field, field + 4);
  const size_t typeAt = file.size();
  file.insert(file.end(), chunk.type.begin(), chunk.type.end());
  file.insert(file.end(), chunk.data.begin(), chunk.data.end());
  uint32_t crc = CRC32Of(&file[typeAt], 4 + chunk.data.size());
  if (chunk.bad_crc) crc ^= 1;
  WriteBE32(field, crc);
  file.insert(file.end(), field, field + 4);
}

inline std::vector<uint8_t> JoinChunks(const std::vector<Chunk>& chunks, bool mng = false) {
  const uint8_t* signature = mng ? kMNGSignature : kPNGSignature;
  std::vector<uint8_t> file(signature, signature + 8);
  for (const Chunk& chunk : chunks) AppendChunk(file, chunk, static_cast<uint32_t>(chunk.data.size()));
  return file;
}

// Returns chunks.size() when no chunk has the type.
inline size_t FindChunk(const std::vector<Chunk>& chunks, const std::string& type) {
  for (size_t i = 0; i < chunks.size(); ++i)
    if (chunks[i].type == type) return i;
  return chunks.size();
}

}  // namespace pixtrel::png::testing
