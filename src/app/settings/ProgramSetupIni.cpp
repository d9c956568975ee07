/*
 * Keeps the file in memory as "Name=Value" lines in file order. Reads and writes find the first
 * line whose part before '=' matches by SameSettingName. Writes replace that line in place or
 * append one, and set modified_. Flush writes the whole text back only when modified_ is set, and
 * the destructor calls it. Values are stored as text: escaped strings, decimal integers,
 * round-trip floats, bools as 0 or 1, and escaped binary.
 */
#include "app/settings/ProgramSetupIni.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "app/settings/SettingName.h"
#include "app/settings/SettingValueText.h"
#include "app/settings/SettingsFile.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {
std::string_view LineName(std::string_view line) {
  const size_t equals = line.find('=');
  // A line without '=' is all name, so ValueExists finds it while ReadRaw returns false for it.
  return equals == std::string_view::npos ? line : line.substr(0, equals);
}
}  // namespace

TProgramSetupIni::TProgramSetupIni(std::string fileName) : fileName_(std::move(fileName)) {
  std::string text;
  // When the file cannot be read, the store stays empty.
  if (ReadFileBounded(fileName_, kMaxFileSize, text)) LoadFromText(text);
}

TProgramSetupIni::~TProgramSetupIni() {
  try {
    Flush();
  } catch (...) {
    // Settings that cannot be saved are lost; the program still ends normally.
  }
}

void TProgramSetupIni::LoadFromText(std::string_view text) {
  lines_.clear();
  // Blank lines are dropped. modified_ is reset so that loading alone never causes a write.
  for (std::string_view line : SplitLines(text))
    if (!line.empty()) lines_.emplace_back(line);
  modified_ = false;
}

std::string TProgramSetupIni::SaveToText() const {
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

void TProgramSetupIni::Flush() {
  if (!modified_) return;
  // If the write throws, modified_ stays set and the next Flush tries again.
  WriteFileAtomically(fileName_, SaveToText());
  modified_ = false;
}

std::ptrdiff_t TProgramSetupIni::FindLine(std::string_view name) const {
  // The first match wins, so a later duplicate in a hand-edited file is never read; DeleteValue
  // removes only the first, which exposes the next.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (SameSettingName(LineName(lines_[i]), name)) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

bool TProgramSetupIni::ReadRaw(std::string_view name, std::string& raw) const {
  const auto index = FindLine(name);
  if (index < 0) return false;
  const std::string& line = lines_[static_cast<size_t>(index)];
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  // Only the first '=' splits, so a value may itself contain '='.
  raw = line.substr(equals + 1);
  return true;
}

void TProgramSetupIni::WriteRaw(std::string_view name, std::string_view raw) {
  CheckSettingName(name);
  // The name is stored as written now, so rewriting it in another case replaces the line's
  // spelling as well.
  std::string line = std::string(name) + "=" + std::string(raw);
  const auto index = FindLine(name);
  if (index >= 0)
    lines_[static_cast<size_t>(index)] = std::move(line);
  else
    lines_.push_back(std::move(line));
  modified_ = true;
}

bool TProgramSetupIni::ValueExists(std::string_view name) const { return FindLine(name) >= 0; }

void TProgramSetupIni::DeleteValue(std::string_view name) {
  const auto index = FindLine(name);
  if (index < 0) return;
  lines_.erase(lines_.begin() + index);
  modified_ = true;
}

void TProgramSetupIni::WriteString(std::string_view name, std::string_view value) {
  // An empty string removes the line, so reading it back returns false rather than "".
  if (value.empty())
    DeleteValue(name);
  else
    WriteRaw(name, EscapeStringValue(value));
}

void TProgramSetupIni::WriteInteger(std::string_view name, int32_t value) { WriteRaw(name, IntToStr(value)); }

// The shortest decimal text that reads back to the same double, without locale.
void TProgramSetupIni::WriteFloat(std::string_view name, double value) { WriteRaw(name, FloatToStr(value)); }

void TProgramSetupIni::WriteBool(std::string_view name, bool value) { WriteRaw(name, value ? "1" : "0"); }

void TProgramSetupIni::WriteBinary(std::string_view name, const void* buffer, size_t count) {
  WriteRaw(name, EscapeBinaryValue(buffer, count));
}

bool TProgramSetupIni::ReadString(std::string_view name, std::string& value) const {
  std::string raw;
  if (!ReadRaw(name, raw)) return false;
  value = UnescapeStringValue(raw);
  return true;
}

bool TProgramSetupIni::ReadInteger(std::string_view name, int32_t& value) const {
  std::string raw;
  int64_t number = 0;
  // Parsing into int64 and then checking the range rejects values such as 3000000000 instead of
  // letting them wrap.
  if (!ReadRaw(name, raw) || !TryStrToInt(raw, number)) return false;
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(number);
  return true;
}

bool TProgramSetupIni::ReadFloat(std::string_view name, double& value) const {
  std::string raw;
  double number = 0;
  // Leading blanks are tolerated as older files wrote them; the rest must parse completely.
  if (!ReadRaw(name, raw)) return false;
  // "  1.5" parses as 1.5; a value of only blanks or an empty value fails.
  const size_t first = raw.find_first_not_of(' ');
  if (first == std::string::npos || !TryStrToFloat(std::string_view(raw).substr(first), number)) return false;
  // Infinite and NaN text is rejected.
  if (!std::isfinite(number)) return false;
  value = number;
  return true;
}

// Any text other than "0" reads as true, as files written by hand may say "yes" or "True".
bool TProgramSetupIni::ReadBool(std::string_view name, bool& value) const {
  std::string raw;
  if (!ReadRaw(name, raw)) return false;
  // An empty value, as in "Name=", reads as true.
  value = raw != "0";
  return true;
}

int32_t TProgramSetupIni::ReadBinary(std::string_view name, void* buffer, size_t count) const {
  std::string raw;
  std::string bytes;
  // count is passed on as the limit for decoding; any failure delivers 0 bytes.
  if (!ReadRaw(name, raw) || !UnescapeBinaryValue(raw, count, bytes)) return 0;
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  return static_cast<int32_t>(bytes.size());
}

}  // namespace pixtrel
