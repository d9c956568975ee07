/*
 * Keeps per-user settings in a text file under the user's config folder, found from a backslash
 * key path. The file is a header line followed by "T:Name=Value" lines, where T is the ValueType
 * character. Lines are loaded into entries_ in decoded form: unescaped strings, raw binary bytes
 * and canonical decimal integers. A read succeeds only when the entry's type matches the reader.
 * Floats are kept as 8 little-endian bytes in a Binary entry, and bools as Integer 0 or 1. Put
 * replaces type and value in place, and Flush writes the file atomically unless the store is
 * read-only or unchanged.
 */
#include "app/settings/ProgramSetupRegistry.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/settings/SettingName.h"
#include "app/settings/SettingValueText.h"
#include "app/settings/SettingsFile.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

constexpr std::string_view kHeader = "PixtrelSettings 1";
constexpr size_t kFloatSize = sizeof(double);

std::string ConfigHome() {
  // XDG_CONFIG_HOME is used only when it is an absolute path; an unset HOME gives "/.config".
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config";
}

void MakeFolders(const std::string& fileName) {
  // The search starts at 1 so the root slash is skipped. For "/home/u/.config/P/S" the folders
  // /home, /home/u, /home/u/.config and /home/u/.config/P are made, all but the last component.
  // Folders that already exist are accepted.
  for (size_t slash = fileName.find('/', 1); slash != std::string::npos; slash = fileName.find('/', slash + 1)) {
    const std::string folder = fileName.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) RaiseLastOSError();
  }
}

// Only lowercase digits are accepted, matching what ToHex writes.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

bool FromHex(std::string_view hex, std::string& bytes) {
  // An odd length fails. On failure bytes may be partly filled, and LoadFromText then drops the
  // entry.
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

bool ParseInt32(std::string_view text, int32_t& value) {
  int64_t number = 0;
  if (!TryStrToInt(text, number)) return false;
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(number);
  return true;
}

}  // namespace

std::string TProgramSetupRegistry::FileForKey(std::string_view keyPath) {
  std::string relative;
  size_t start = 0;
  // Using <= also processes the part after the last backslash. Empty parts, "." and ".." are
  // skipped so the path cannot climb, and a leading "Software" is dropped: "Software\Pixtrel\Main"
  // gives ConfigHome() + "/Pixtrel/Main".
  while (start <= keyPath.size()) {
    size_t end = keyPath.find('\\', start);
    if (end == std::string_view::npos) end = keyPath.size();
    const std::string_view part = keyPath.substr(start, end - start);
    const bool skip =
        part.empty() || part == "." || part == ".." || (relative.empty() && SameSettingName(part, "Software"));
    if (!skip) relative += "/" + std::string(part);
    start = end + 1;
  }
  return ConfigHome() + relative;
}

TProgramSetupRegistry::TProgramSetupRegistry(std::string_view keyPath, bool readOnly)
    : fileName_(FileForKey(keyPath)), readOnly_(readOnly) {
  // Folders are created only for a writable store; a read-only store with no file simply stays
  // empty.
  if (!readOnly_) MakeFolders(fileName_);
  std::string text;
  if (ReadFileBounded(fileName_, kMaxFileSize, text)) LoadFromText(text);
}

TProgramSetupRegistry::~TProgramSetupRegistry() {
  try {
    Flush();
  } catch (...) {
    // As with the INI store, a failure to save at exit is not reported.
  }
}

void TProgramSetupRegistry::LoadFromText(std::string_view text) {
  entries_.clear();
  modified_ = false;
  size_t start = 0;
  bool headerSeen = false;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!headerSeen) {
      // The first line must be exactly the header, or the whole file yields no values.
      if (line != kHeader) return;  // not our file: no values
      headerSeen = true;
      continue;
    }
    // A line needs a type character followed by a colon.
    if (line.size() < 2 || line[1] != ':') continue;
    const size_t equals = line.find('=', 2);
    if (equals == std::string_view::npos) continue;
    const std::string_view name = line.substr(2, equals - 2);
    const std::string_view raw = line.substr(equals + 1);
    // Every stored entry has one of these three types, so a name seen before always matches one
    // Find; the first occurrence wins and later duplicates are skipped.
    if (!IsValidSettingName(name) || Find(name, ValueType::String) || Find(name, ValueType::Integer) ||
        Find(name, ValueType::Binary))
      continue;
    // An unknown type character reaches the default case, and the line is skipped.
    Entry entry{static_cast<ValueType>(line[0]), std::string(name), {}};
    int32_t number = 0;
    switch (entry.type) {
      case ValueType::String: entry.value = UnescapeStringValue(raw); break;
      case ValueType::Integer:
        if (!ParseInt32(raw, number)) continue;
        // Reformatting keeps the stored integer text canonical.
        entry.value = IntToStr(number);
        break;
      case ValueType::Binary:
        if (!FromHex(raw, entry.value)) continue;
        break;
      default: continue;
    }
    entries_.push_back(std::move(entry));
  }
}

std::string TProgramSetupRegistry::SaveToText() const {
  std::string text(kHeader);
  text += '\n';
  for (const auto& entry : entries_) {
    text += static_cast<char>(entry.type);
    text += ':';
    text += entry.name;
    text += '=';
    text += entry.type == ValueType::String   ? EscapeStringValue(entry.value)
            : entry.type == ValueType::Binary ? ToHex(entry.value)
                                              : entry.value;
    text += '\n';
  }
  return text;
}

void TProgramSetupRegistry::Flush() {
  // Changes to a read-only store stay in memory only.
  if (readOnly_ || !modified_) return;
  WriteFileAtomically(fileName_, SaveToText());
  modified_ = false;
}

const TProgramSetupRegistry::Entry* TProgramSetupRegistry::Find(std::string_view name, ValueType type) const {
  for (const auto& entry : entries_) {
    // The first entry with the name decides, so a value of another type reads as absent:
    // ReadInteger on a String entry returns false.
    if (SameSettingName(entry.name, name)) return entry.type == type ? &entry : nullptr;
  }
  return nullptr;
}

void TProgramSetupRegistry::Put(std::string_view name, ValueType type, std::string value) {
  CheckSettingName(name);
  // modified_ is set even when the value is unchanged. The name keeps its first spelling, and the
  // type may change.
  modified_ = true;
  for (auto& entry : entries_) {
    if (SameSettingName(entry.name, name)) {
      entry.type = type;
      entry.value = std::move(value);
      return;
    }
  }
  entries_.push_back(Entry{type, std::string(name), std::move(value)});
}

bool TProgramSetupRegistry::ValueExists(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameSettingName(e.name, name); });
}

void TProgramSetupRegistry::DeleteValue(std::string_view name) {
  // Every entry with a matching name is removed.
  const auto removed = std::erase_if(entries_, [&](const Entry& e) { return SameSettingName(e.name, name); });
  if (removed) modified_ = true;
}

void TProgramSetupRegistry::WriteString(std::string_view name, std::string_view value) {
  Put(name, ValueType::String, std::string(value));
}

void TProgramSetupRegistry::WriteInteger(std::string_view name, int32_t value) {
  Put(name, ValueType::Integer, IntToStr(value));
}

void TProgramSetupRegistry::WriteFloat(std::string_view name, double value) {
  static_assert(std::endian::native == std::endian::little, "stored doubles are little-endian");
  char bytes[kFloatSize];
  std::memcpy(bytes, &value, kFloatSize);
  // ReadBinary on this name returns the same 8 bytes.
  Put(name, ValueType::Binary, std::string(bytes, kFloatSize));
}

// ReadBool treats any nonzero integer as true.
void TProgramSetupRegistry::WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TProgramSetupRegistry::WriteBinary(std::string_view name, const void* buffer, size_t count) {
  Put(name, ValueType::Binary, std::string(static_cast<const char*>(buffer), count));
}

bool TProgramSetupRegistry::ReadString(std::string_view name, std::string& value) const {
  const Entry* entry = Find(name, ValueType::String);
  if (!entry) return false;
  value = entry->value;
  return true;
}

bool TProgramSetupRegistry::ReadInteger(std::string_view name, int32_t& value) const {
  const Entry* entry = Find(name, ValueType::Integer);
  return entry && ParseInt32(entry->value, value);
}

bool TProgramSetupRegistry::ReadFloat(std::string_view name, double& value) const {
  const Entry* entry = Find(name, ValueType::Binary);
  // Anything other than exactly 8 bytes is not a float.
  if (!entry || entry->value.size() != kFloatSize) return false;
  double number = 0;
  std::memcpy(&number, entry->value.data(), kFloatSize);
  if (!std::isfinite(number)) return false;
  value = number;
  return true;
}

bool TProgramSetupRegistry::ReadBool(std::string_view name, bool& value) const {
  int32_t number = 0;
  if (!ReadInteger(name, number)) return false;
  value = number != 0;
  return true;
}

int32_t TProgramSetupRegistry::ReadBinary(std::string_view name, void* buffer, size_t count) const {
  const Entry* entry = Find(name, ValueType::Binary);
  // When the buffer is too small, nothing is copied and 0 is returned, rather than a partial
  // value.
  if (!entry || entry->value.size() > count) return 0;
  if (!entry->value.empty()) std::memcpy(buffer, entry->value.data(), entry->value.size());
  return static_cast<int32_t>(entry->value.size());
}

}  // namespace pixtrel
