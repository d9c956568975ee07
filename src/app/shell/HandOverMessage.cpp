/*
 * Encodes and decodes the bytes of the single-instance hand-over: a request made of identifier,
 * length and text; an answer of one 32-bit value; and the NUL-ended name list that a file-list
 * request carries. Integers are written and read one byte at a time, lowest byte first, so the
 * format is little-endian whatever the host's byte order. DecodeHandOverRequest takes all the
 * bytes received so far. RequestedFiles turns a complete request into file names.
 */
#include "app/shell/HandOverMessage.h"

namespace pixtrel {

namespace {
// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void PutUint32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Shifts in bytes from offset+3 down to offset; the caller must guarantee four bytes at offset.
uint32_t GetUint32(std::string_view bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
  return value;
}
}  // namespace

std::string EncodeHandOverRequest(const THandOverRequest& request) {
  std::string out;
  PutUint32(out, static_cast<uint32_t>(request.id));
  PutUint32(out, static_cast<uint32_t>(request.text.size()));
  out += request.text;
  return out;
}

THandOverDecode DecodeHandOverRequest(std::string_view bytes, THandOverRequest& request) {
  // Until the 8-byte header is complete, the length cannot be read.
  if (bytes.size() < kHandOverHeaderSize) return THandOverDecode::NeedMore;
  const uint32_t length = GetUint32(bytes, 4);
  // An oversized length is refused at once instead of waiting for more than 64 KiB of text.
  if (length > kMaxHandOverText) return THandOverDecode::Invalid;
  const size_t total = kHandOverHeaderSize + length;
  // Bytes past the declared length are refused, not cut off.
  if (bytes.size() > total) return THandOverDecode::Invalid;
  if (bytes.size() < total) return THandOverDecode::NeedMore;
  const std::string_view text = bytes.substr(kHandOverHeaderSize);
  const auto id = static_cast<int32_t>(GetUint32(bytes, 0));
  // Only a file list may hold NULs, as its separators; an unknown identifier still decodes, and
  // RequestedFiles refuses it.
  if (id != kHandOverFileListId && text.find('\0') != std::string_view::npos) return THandOverDecode::Invalid;
  request.id = id;
  request.text = std::string(text);
  return THandOverDecode::Complete;
}

std::string EncodeHandOverAnswer(int32_t answer) {
  std::string out;
  PutUint32(out, static_cast<uint32_t>(answer));
  return out;
}

std::optional<int32_t> DecodeHandOverAnswer(std::string_view bytes) {
  // Anything but exactly four bytes is not an answer.
  if (bytes.size() != 4) return std::nullopt;
  return static_cast<int32_t>(GetUint32(bytes, 0));
}

std::string EncodeFileList(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += name;
    text += '\0';
  }
  return text;
}

std::optional<std::vector<std::string>> DecodeFileList(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const size_t end = text.find('\0');
    // end 0 is an empty name and npos is a last name without its NUL: "a\0b" gives nullopt,
    // "a\0b\0" gives {"a", "b"}.
    if (end == 0 || end == std::string_view::npos) return std::nullopt;
    names.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // An empty text yields no names and is refused as well.
  if (names.empty()) return std::nullopt;
  return names;
}

std::optional<std::vector<std::string>> RequestedFiles(const THandOverRequest& request) {
  if (request.id == kHandOverFileId) {
    // A single-file request with an empty name carries no file.
    if (request.text.empty()) return std::nullopt;
    return std::vector<std::string>{request.text};
  }
  if (request.id == kHandOverFileListId) return DecodeFileList(request.text);
  return std::nullopt;
}

}  // namespace pixtrel
