#pragma once
// The single-instance hand-over: a second Pixtrel sends the first one its files over a local
// socket. A request is an identifier and a text: identifier 1 carries one file name, identifier 2
// a list of names, each ended by a NUL. The answer is -1 when the running instance opened every
// file, 0 otherwise. Every field is checked strictly: the peer is
// another process and its data are untrusted.
//
// Request bytes: int32 identifier, uint32 text length, text (UTF-8, no NUL); little-endian.
// Answer bytes: int32.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

constexpr int32_t kHandOverFileId = 1;
constexpr int32_t kHandOverFileListId = 2;
constexpr uint32_t kMaxHandOverText = 64 * 1024;
constexpr size_t kHandOverHeaderSize = 8;
constexpr int32_t kHandOverAccepted = -1;
constexpr int32_t kHandOverDeclined = 0;

struct THandOverRequest {
  int32_t id = 0;
  std::string text;
};

std::string EncodeHandOverRequest(const THandOverRequest& request);

enum class THandOverDecode { Complete, NeedMore, Invalid };
// Decodes a whole request from bytes. NeedMore while the bytes are a proper prefix of a valid
// request; Invalid for an oversized length, a NUL in the text of any request but a file list, or
// bytes beyond the request.
THandOverDecode DecodeHandOverRequest(std::string_view bytes, THandOverRequest& request);

// The text of a file-list request, and back. Decoding refuses an empty name and a text that
// does not end with a NUL.
std::string EncodeFileList(const std::vector<std::string>& names);
std::optional<std::vector<std::string>> DecodeFileList(std::string_view text);
// The file names a request carries; nullopt for an unknown identifier or a bad list.
std::optional<std::vector<std::string>> RequestedFiles(const THandOverRequest& request);

std::string EncodeHandOverAnswer(int32_t answer);
std::optional<int32_t> DecodeHandOverAnswer(std::string_view bytes);

}  // namespace pixtrel
